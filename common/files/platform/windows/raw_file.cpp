#include "files/platform/raw_file.hpp"

#include <windows.h>

#include <algorithm>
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
  got = 0;
  const HANDLE handle = handleOf(file);
  if (mayWait) {
    const win32::InputWait waited = win32::waitForInput(handle, -1);
    if (waited == win32::InputWait::interrupted) return kInterrupted;
    if (waited == win32::InputWait::failed)
      return codeForSystemError(GetLastError(), FileOperation::read);
  }
  DWORD n = 0;
  const auto size = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1U << 30U));
  if (ReadFile(handle, into.data(), size, &n, nullptr) == 0) {
    const DWORD error = GetLastError();
    // A pipe whose writer is gone has reached the end of its data.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return kOk;
    return codeForSystemError(error, FileOperation::read);
  }
  got = n;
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

void writeStream(Stream stream, std::string_view bytes) noexcept {
  win32::writeFully(GetStdHandle(stream == Stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE),
                    bytes);
}

}  // namespace duke::platform
