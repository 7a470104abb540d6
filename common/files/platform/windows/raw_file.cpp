#include "files/platform/raw_file.hpp"

#include <windows.h>

#include <algorithm>
#include <string>

#include "files/platform/windows/console_text.hpp"
#include "files/platform/windows/wait.hpp"
#include "files/platform/windows/windows_error_codes.hpp"

namespace duke::platform {

using win32::codeForSystemError;
using win32::systemText;

namespace win32 {

std::string systemText(unsigned long error) {
  // Taken as wide text, whatever the language of the system's messages,
  // and given in UTF-8 as every other text of a message is.
  wchar_t* text = nullptr;
  const DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring_view wide = size > 0 && text != nullptr ? std::wstring_view(text, size) : L"";
  // The line's end, and the full stop of the sentence: the message goes on.
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ' ||
                           wide.back() == L'.' || wide.back() == L'\x3002')) {
    wide.remove_suffix(1);
  }
  std::string message = utf8Of(wide);
  if (text != nullptr) LocalFree(text);
  return message.empty() ? "error " + std::to_string(error) : message;
}

std::string utf8Of(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
  }
  return text;
}

// On false the reason is in GetLastError, which the callers read. A length of -1 makes the count
// include the terminating zero: "ab" gives 3, and the string is cut back to 2 afterwards.
bool wideName(const char* name, std::wstring& wide) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
  if (size <= 0) return false;
  wide.resize(static_cast<std::size_t>(size));
  if (MultiByteToWideChar(CP_UTF8, 0, name, -1, wide.data(), size) != size) return false;
  wide.pop_back();  // the terminating zero stays in the string's own storage
  return true;
}

}  // namespace win32

using win32::wideName;

namespace {

HANDLE handleOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// Sets file only on success. The operation does not change how the file is opened; it only goes
// into the choice of the error code. Without FILE_FLAG_BACKUP_SEMANTICS a folder fails to open
// here, unlike in openAnything.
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

IoResult openFileKeepingBytes(const char* name, bool& holdsBytes) {
  FileHandle opened = kNoFile;
  const IoResult result = openHandle(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                     OPEN_ALWAYS, FileOperation::create, opened);
  if (result != kOk) return result;
  LARGE_INTEGER size{};
  holdsBytes = GetFileSizeEx(handleOf(opened), &size) != 0 && size.QuadPart > 0;
  CloseHandle(handleOf(opened));  // nothing written: nothing a close could lose
  return kOk;
}

// The file and mayWait are set only with kOk; mayWait is meant to be handed on to readFile.
IoResult openFileForReading(const char* name, FileHandle& file, bool& mayWait) {
  FileHandle opened = kNoFile;
  const IoResult result =
      openHandle(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                 OPEN_EXISTING, FileOperation::openForReading, opened);
  if (result != kOk) return result;
  // Only a file on disk is read without a wait; a pipe or a device may
  // have to wait for its writer.
  const DWORD type = GetFileType(handleOf(opened));
  // FILE_TYPE_UNKNOWN is also a valid answer, so only the last error tells a failure from it.
  if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
    // Kept before CloseHandle, which may set an error of its own.
    const DWORD error = GetLastError();
    CloseHandle(handleOf(opened));
    return codeForSystemError(error, FileOperation::openForReading);
  }
  file = opened;
  mayWait = type != FILE_TYPE_DISK;
  return kOk;
}

// The end of the data is kOk with got at 0. One call may give fewer bytes than asked for:
// readHandle takes at most 1 MiB at a time when the read may wait, and 1 GiB otherwise.
IoResult readFile(FileHandle file, std::span<std::uint8_t> into, bool mayWait, std::size_t& got) {
  const win32::WaitingRead read =
      win32::readHandle(handleOf(file), into.data(), into.size(), mayWait, got);
  if (read == win32::WaitingRead::interrupted) return kInterrupted;
  if (read == win32::WaitingRead::failed) {
    // The last error belongs to a thread; readHandle sets it again on this one when the read ran
    // on another.
    const DWORD error = GetLastError();
    // A pipe whose writer is gone has reached the end of its data.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return kOk;
    return codeForSystemError(error, FileOperation::read);
  }
  return kOk;
}

IoResult writeFile(FileHandle file, std::span<const std::uint8_t> bytes) {
  DWORD written = 0;
  // The cast keeps the low 32 bits: 2^32 + 5 bytes become 5, and the comparison with bytes.size()
  // below then reports an error although those 5 were written.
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

// Does nothing for kNoFile, so it may follow closeFile or be called twice.
void discardFile(FileHandle& file) noexcept {
  if (file != kNoFile) CloseHandle(handleOf(file));
  file = kNoFile;
}

namespace {

// Opens whatever the path names (a folder too) for reading, never waiting.
HANDLE openAnything(const std::string& path) {
  std::wstring wide;
  if (!wideName(path.c_str(), wide)) return INVALID_HANDLE_VALUE;
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder; without it kindOf would
  // never see one.
  return CreateFileW(wide.c_str(), GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

PathKind kindOf(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return PathKind::other;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) == 0) return PathKind::other;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::folder;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) return PathKind::other;
  return PathKind::plain;
}

// A name Windows does not allow, such as one with a question mark, cannot exist and so counts as
// missing.
bool isMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME;
}

bool failed(DWORD code, std::string& error) {
  error = systemText(code);
  return false;
}

}  // namespace

// A missing path is an answer here, not an error: the result is true. On false, kind is left as it
// was.
bool kindOfPath(const std::string& path, PathKind& kind, std::string& error) {
  const HANDLE handle = openAnything(path);  // follows a symbolic link, as stat does
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (!isMissing(code)) return failed(code, error);
    kind = PathKind::missing;
    return true;
  }
  kind = kindOf(handle);
  CloseHandle(handle);
  return true;
}

// Here a missing path gives false, with kind telling why. Kind and size are taken from the very
// handle that is returned, so a path renamed meanwhile cannot make them differ. On false no handle
// stays open.
bool openPlainFile(const std::string& path, FileHandle& file, PathKind& kind, std::uint64_t& size,
                   std::string& error) {
  const HANDLE handle = openAnything(path);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    kind = isMissing(code) ? PathKind::missing : PathKind::other;
    return failed(code, error);
  }
  kind = kindOf(handle);
  LARGE_INTEGER length{};
  if (kind == PathKind::plain && GetFileSizeEx(handle, &length) == 0) {
    const DWORD code = GetLastError();
    CloseHandle(handle);
    // Plain is thus reported only together with success.
    kind = PathKind::other;
    return failed(code, error);
  }
  if (kind != PathKind::plain) {
    CloseHandle(handle);
    error = kind == PathKind::folder ? "is a directory" : "not a regular file";
    return false;
  }
  file = reinterpret_cast<FileHandle>(handle);
  size = static_cast<std::uint64_t>(length.QuadPart);
  return true;
}

bool readPlainFile(FileHandle file, std::span<std::uint8_t> into, std::size_t& got,
                   std::string& error) {
  DWORD n = 0;
  // The cap of 1 GiB keeps the size within a DWORD; a larger buffer is filled by further calls,
  // until got is 0.
  const auto size = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1U << 30U));
  got = 0;
  if (ReadFile(handleOf(file), into.data(), size, &n, nullptr) == 0) {
    const DWORD code = GetLastError();
    if (code == ERROR_HANDLE_EOF) return true;
    return failed(code, error);
  }
  got = n;
  return true;
}

bool rewindPlainFile(FileHandle file, std::string& error) {
  LARGE_INTEGER start{};
  return SetFilePointerEx(handleOf(file), start, nullptr, FILE_BEGIN) != 0 ||
         failed(GetLastError(), error);
}

void writeStream(Stream stream, std::string_view bytes) noexcept {
  win32::writeFully(GetStdHandle(stream == Stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE),
                    bytes);
}

bool writeStreamChecked(Stream stream, std::string_view bytes, std::string& reason) noexcept {
  const HANDLE handle =
      GetStdHandle(stream == Stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (win32::writeAll(handle, bytes)) return true;
  // systemText allocates, and an exception leaving a noexcept function would end the program.
  try {
    reason = systemText(GetLastError());
  } catch (...) {
    // No memory for the reason: the failure is still told by the result.
  }
  return false;
}

bool writeText(Stream stream, std::string_view text, std::string* reason) noexcept {
  const HANDLE handle =
      GetStdHandle(stream == Stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD error = ERROR_INVALID_HANDLE;
  try {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
      std::string lines;
      lines.reserve(text.size() + text.size() / 8);
      char previous = '\0';
      for (const char c : text) {
        if (c == '\n' && previous != '\r') lines += '\r';
        lines += c;
        previous = c;
      }
      DWORD mode = 0;
      if (GetConsoleMode(handle, &mode) == 0) {
        if (win32::writeAll(handle, lines)) return true;  // a file or a pipe: UTF-8
        error = GetLastError();
      } else {
        const int size = MultiByteToWideChar(CP_UTF8, 0, lines.data(),
                                             static_cast<int>(lines.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
        if (size > 0) {
          MultiByteToWideChar(CP_UTF8, 0, lines.data(), static_cast<int>(lines.size()), wide.data(),
                              size);
        }
        unsigned long failure = NO_ERROR;
        if (win32::writeConsoleText(handle, wide, failure)) return true;
        error = failure;
      }
    }
    if (reason != nullptr) *reason = systemText(error);
  } catch (...) {
    // No memory for the text: it is not shown; the result tells.
  }
  return false;
}

}  // namespace duke::platform
