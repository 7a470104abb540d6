#define _CRT_RAND_S  // rand_s, the C run-time's door to the system's random source
#include "files/platform/whole_file.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "files/platform/path_parts.hpp"
#include "files/platform/windows/wait.hpp"

namespace duke::platform {

using win32::systemText;
using win32::wideName;

namespace {

// The temporary file the stops remove. The console's events come on a
// thread of their own: the lock keeps the move into place and a stop
// apart, so a stop either removes the temporary file before the move or
// finds the new file in place and lets the program end as it would.
CRITICAL_SECTION temporaryLock;
std::wstring temporaryName;   // set and cleared under the lock
std::string temporaryShown;   // as the user gave the folder, control bytes escaped
bool temporaryArmed = false;  // under the lock
bool moveDone = false;        // under the lock
WholeFileWriter writer{};     // as armWholeFileStops named it

WholeFileResult failedWith(DWORD error) { return {WholeFile::failed, systemText(error), {}}; }

void sayLeftover(DWORD error) {
  const std::string line = std::string(writer.program) + ": cannot remove the temporary file " +
                           temporaryShown + ": " + systemText(error) + "\r\n";
  win32::writeFully(GetStdHandle(STD_ERROR_HANDLE), line);
}

// The temporary file removed; it may have been made read-only to take the
// place of a read-only file. false with the reason in GetLastError.
bool deleteTemporary() {
  (void)SetFileAttributesW(temporaryName.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileW(temporaryName.c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

BOOL WINAPI onConsoleControl(DWORD /*event*/) {
  EnterCriticalSection(&temporaryLock);
  if (moveDone) {
    // The new file is in place: the program ends as it would have.
    LeaveCriticalSection(&temporaryLock);
    return TRUE;
  }
  // The temporary file was opened to be deleted while open, so this
  // takes it away even while a write to it is under way.
  if (temporaryArmed && !deleteTemporary()) sayLeftover(GetLastError());
  TerminateProcess(GetCurrentProcess(), 255);
  return TRUE;
}

enum class Found { absent, plain, other, failed };

// What stands at the name, the name itself and not where a link leads.
Found lookAt(const std::wstring& name, DWORD& error, DWORD& attributes) {
  const HANDLE handle = CreateFileW(
      name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? Found::absent : Found::failed;
  }
  Found found = Found::plain;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    found = Found::other;
  } else if (GetFileInformationByHandle(handle, &info) == 0) {
    error = GetLastError();
    found = Found::failed;
  } else if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                       FILE_ATTRIBUTE_DEVICE)) != 0) {
    found = Found::other;
  } else {
    attributes = info.dwFileAttributes;
  }
  CloseHandle(handle);
  return found;
}

void removeTemporary(WholeFileResult& result) {
  EnterCriticalSection(&temporaryLock);
  if (temporaryArmed && !deleteTemporary())
    result.leftover = temporaryShown + ": " + systemText(GetLastError());
  temporaryArmed = false;
  LeaveCriticalSection(&temporaryLock);
}

WholeFileResult abandon(HANDLE handle, WholeFileResult result) {
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  removeTemporary(result);
  return result;
}

// Creates the temporary file under the next free name, only where nothing
// is (CREATE_NEW neither follows nor truncates what stands there), and
// arms it for the stops. INVALID_HANDLE_VALUE with the error, which is
// ERROR_FILE_EXISTS when every name was taken; stem is the names' stem.
HANDLE createTemporary(const PathParts& parts, std::string& stem, DWORD& error) {
  // A name is at most 255 UTF-16 units.
  std::wstring wideBase;
  if (!wideName(parts.name.c_str(), wideBase)) {
    error = GetLastError();
    return INVALID_HANDLE_VALUE;
  }
  stem = "." + std::string(writer.stem);
  if (wideBase.size() + writer.stem.size() + kTemporaryNameAdded <= 255)
    stem = "." + parts.name + stem;
  for (unsigned n = 0; n < 1000; ++n) {
    const std::string name = parts.folder + stem + "-" + std::to_string(n);
    std::wstring wide;
    if (!wideName(name.c_str(), wide)) {
      error = GetLastError();
      return INVALID_HANDLE_VALUE;
    }
    EnterCriticalSection(&temporaryLock);
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    error = GetLastError();
    if (handle != INVALID_HANDLE_VALUE) {
      temporaryName = wide;
      temporaryShown = writer.shown(name);
      temporaryArmed = true;
    }
    LeaveCriticalSection(&temporaryLock);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return INVALID_HANDLE_VALUE;
  }
  error = ERROR_FILE_EXISTS;
  return INVALID_HANDLE_VALUE;
}

// True when the file holds exactly these bytes, read just before the
// move; false with the error 0 when it differs or is gone, else with the
// reason of the failed call.
bool stillHolds(const std::wstring& file, std::string_view expected, DWORD& error) {
  error = 0;
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD failed = GetLastError();
    if (failed != ERROR_FILE_NOT_FOUND) error = failed;
    return false;
  }
  // One byte more than expected tells a longer file.
  std::string got(expected.size() + 1, '\0');
  std::size_t have = 0;
  bool same = true;
  while (have < got.size()) {
    DWORD n = 0;
    if (ReadFile(handle, got.data() + have, static_cast<DWORD>(got.size() - have), &n, nullptr) ==
        0) {
      error = GetLastError();
      same = false;
      break;
    }
    if (n == 0) break;
    have += n;
  }
  CloseHandle(handle);
  return same && std::string_view(got.data(), have) == expected;
}

// The move into place in one step, which without replace refuses a file
// that came meanwhile; written through, so the new name is on disk when it
// returns. A read-only file to be replaced (oldAttributes, else 0) loses
// the attribute just before, and gets it back if the move fails.
WholeFileResult moveIntoPlace(const std::wstring& file, bool replace,
                              const std::string_view* unchanged, DWORD oldAttributes) {
  EnterCriticalSection(&temporaryLock);
  DWORD error = 0;
  bool moved = false;
  bool same = unchanged == nullptr || stillHolds(file, *unchanged, error);
  if (same && oldAttributes != 0 &&
      SetFileAttributesW(file.c_str(), oldAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY}) == 0) {
    error = GetLastError();
    same = false;
  }
  if (same) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    moved = MoveFileExW(temporaryName.c_str(), file.c_str(), flags) != 0;
    error = GetLastError();
    if (!moved && oldAttributes != 0) (void)SetFileAttributesW(file.c_str(), oldAttributes);
  }
  if (moved) {
    moveDone = true;
    temporaryArmed = false;
  }
  LeaveCriticalSection(&temporaryLock);
  if (moved) return {};
  if (!same && error == 0) return abandon(INVALID_HANDLE_VALUE, {WholeFile::changed, {}, {}});
  if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
    return abandon(INVALID_HANDLE_VALUE, {WholeFile::exists, {}, {}});
  return abandon(INVALID_HANDLE_VALUE, failedWith(error));
}

}  // namespace

void armWholeFileStops(const WholeFileWriter& named) {
  writer = named;
  InitializeCriticalSection(&temporaryLock);
  // Device errors fail the call instead of asking the operator.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // A Ctrl-C that the parent had ignored stays ignored: the handler then
  // sees only the other events.
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

WholeFileResult writeWholeFile(const std::string& path, std::string_view bytes, bool replace,
                               const std::string_view* unchanged) {
  const PathParts parts = splitPath(path);
  std::wstring file;
  if (!wideName(path.c_str(), file)) return failedWith(GetLastError());
  DWORD error = 0;
  DWORD attributes = 0;
  const Found found = lookAt(file, error, attributes);
  if (found == Found::failed) return failedWith(error);
  if (parts.name.empty() || parts.name == "." || parts.name == "..") {
    // A name that can only be a folder; absent, the path to it is.
    if (found == Found::absent) return failedWith(ERROR_PATH_NOT_FOUND);
    return {WholeFile::notRegular, {}, {}};
  }
  // Something --force would refuse is said to be so with or without it.
  if (found == Found::other) return {WholeFile::notRegular, {}, {}};
  if (found != Found::absent && !replace) return {WholeFile::exists, {}, {}};
  if (found == Found::absent && unchanged != nullptr) return {WholeFile::changed, {}, {}};

  std::string stem;
  const HANDLE handle = createTemporary(parts, stem, error);
  if (handle == INVALID_HANDLE_VALUE && error == ERROR_FILE_EXISTS) {
    return {WholeFile::failed,
            "no free temporary name (" + stem + "-0 to " + stem + "-999 are taken)",
            {}};
  }
  if (handle == INVALID_HANDLE_VALUE) return failedWith(error);
  if (!win32::writeAll(handle, bytes) || FlushFileBuffers(handle) == 0)
    return abandon(handle, failedWith(GetLastError()));
  if (CloseHandle(handle) == 0) return abandon(INVALID_HANDLE_VALUE, failedWith(GetLastError()));
  // A read-only file is replaced by a read-only one, as its mode is kept on
  // POSIX.
  const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (readOnly && SetFileAttributesW(temporaryName.c_str(), FILE_ATTRIBUTE_READONLY) == 0)
    return abandon(INVALID_HANDLE_VALUE, failedWith(GetLastError()));
  return moveIntoPlace(file, replace, unchanged, readOnly ? attributes : 0);
}

bool randomBits(std::uint64_t& value, std::string& reason) {
  unsigned int high = 0;
  unsigned int low = 0;
  if (rand_s(&high) != 0 || rand_s(&low) != 0) {
    reason = "the system's random source failed";
    return false;
  }
  value = static_cast<std::uint64_t>(high) << 32U | low;
  return true;
}

}  // namespace duke::platform
