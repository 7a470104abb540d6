#include "files/platform/raw_file.hpp"

#include <windows.h>

#include <string>

#include "files/platform/windows/wait.hpp"
#include "files/platform/windows/windows_error_codes.hpp"

namespace duke::platform {

using win32::codeForSystemError;

namespace {

HANDLE handleOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// The name in UTF-16, from the ANSI code page the callers' texts are in.
bool wideName(const char* name, std::wstring& wide) {
  const int size = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
  if (size <= 0) return false;
  wide.resize(static_cast<std::size_t>(size));
  if (MultiByteToWideChar(CP_ACP, 0, name, -1, wide.data(), size) != size) return false;
  wide.pop_back();  // the terminating zero stays in the string's own storage
  return true;
}

IoResult openHandle(const char* name, DWORD access, DWORD sharing, DWORD disposition,
                    FileOperation operation, FileHandle& file) {
  std::wstring wide;
  if (!wideName(name, wide)) return codeForSystemError(GetLastError(), operation);
  const HANDLE opened = CreateFileW(wide.c_str(), access, sharing, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return codeForSystemError(GetLastError(), operation);
  file = reinterpret_cast<FileHandle>(opened);
  return kOk;
}

}  // namespace

IoResult createFile(const char* name, FileHandle& file) {
  // CREATE_ALWAYS truncates an existing file in place (the same file, its
  // links and permissions kept) and makes a missing one with ordinary
  // attributes. Others may read it meanwhile, as on Linux.
  return openHandle(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_ALWAYS,
                    FileOperation::create, file);
}

IoResult openFileForReading(const char* name, FileHandle& file, bool& mayWait) {
  FileHandle opened = kNoFile;
  const IoResult result =
      openHandle(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                 OPEN_EXISTING, FileOperation::openForReading, opened);
  if (result != kOk) return result;
  // Only a file on disk is read without a wait; a pipe or a device may
  // have to wait for its writer.
  const DWORD type = GetFileType(handleOf(opened));
  if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
    const DWORD error = GetLastError();
    CloseHandle(handleOf(opened));
    return codeForSystemError(error, FileOperation::openForReading);
  }
  file = opened;
  mayWait = type != FILE_TYPE_DISK;
  return kOk;
}

IoResult readFile(FileHandle file, std::span<std::uint8_t> into, bool mayWait, std::size_t& got) {
  const win32::WaitingRead read =
      win32::readHandle(handleOf(file), into.data(), into.size(), mayWait, got);
  if (read == win32::WaitingRead::interrupted) return kInterrupted;
  if (read == win32::WaitingRead::failed) {
    const DWORD error = GetLastError();
    // A pipe whose writer is gone has reached the end of its data.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return kOk;
    return codeForSystemError(error, FileOperation::read);
  }
  return kOk;
}

IoResult writeFile(FileHandle file, std::span<const std::uint8_t> bytes) {
  DWORD written = 0;
  const auto size = static_cast<DWORD>(bytes.size());
  if (WriteFile(handleOf(file), bytes.data(), size, &written, nullptr) == 0)
    return codeForSystemError(GetLastError(), FileOperation::write);
  // A short write is a full disk: fewer bytes than asked.
  if (written != size || size != bytes.size()) return kDiskWriteError;
  return kOk;
}

IoResult closeFile(FileHandle& file) {
  const BOOL closed = CloseHandle(handleOf(file));
  file = kNoFile;  // closed even when the close reports an error
  if (closed == 0) return codeForSystemError(GetLastError(), FileOperation::close);
  return kOk;
}

void discardFile(FileHandle& file) noexcept {
  if (file != kNoFile) CloseHandle(handleOf(file));
  file = kNoFile;
}

namespace {

// The system's own text for an error code, without the line end.
std::string systemText(DWORD error) {
  char* text = nullptr;
  const DWORD size = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message =
      size > 0 && text != nullptr ? std::string(text, size) : "error " + std::to_string(error);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

// Opens whatever the path names (a folder too) for reading, never waiting.
HANDLE openAnything(const std::string& path) {
  std::wstring wide;
  if (!wideName(path.c_str(), wide)) return INVALID_HANDLE_VALUE;
  return CreateFileW(wide.c_str(), GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

enum class Kind { plain, folder, other };

Kind kindOf(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return Kind::other;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) == 0) return Kind::other;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Kind::folder;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) return Kind::other;
  return Kind::plain;
}

}  // namespace

bool isRegularFile(const std::string& path) {
  const HANDLE handle = openAnything(path);  // follows a symbolic link, as stat does
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool plain = kindOf(handle) == Kind::plain;
  CloseHandle(handle);
  return plain;
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  bytes.clear();
  const HANDLE handle = openAnything(path);
  if (handle == INVALID_HANDLE_VALUE) {
    error = systemText(GetLastError());
    return false;
  }
  const Kind kind = kindOf(handle);
  if (kind != Kind::plain) {
    error = kind == Kind::folder ? "is a directory" : "not a regular file";
    CloseHandle(handle);
    return false;
  }
  std::uint8_t buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (ReadFile(handle, buffer, sizeof buffer, &n, nullptr) == 0) {
      error = systemText(GetLastError());
      CloseHandle(handle);
      return false;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  CloseHandle(handle);
  return true;
}

void writeStream(Stream stream, std::string_view bytes) noexcept {
  win32::writeFully(GetStdHandle(stream == Stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE),
                    bytes);
}

}  // namespace duke::platform
