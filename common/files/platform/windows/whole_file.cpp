#define _CRT_RAND_S  // rand_s, the C run-time's door to the system's random source
#include "files/platform/whole_file.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "files/platform/windows/wait.hpp"
#include "files/shown_name.hpp"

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

WholeFileResult failedWith(DWORD error) { return {WholeFile::failed, systemText(error), {}}; }

void sayLeftover(DWORD error) {
  const std::string line = "dukemap: cannot remove the temporary file " + temporaryShown + ": " +
                           systemText(error) + "\r\n";
  win32::writeFully(GetStdHandle(STD_ERROR_HANDLE), line);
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
  if (temporaryArmed && DeleteFileW(temporaryName.c_str()) == 0 &&
      GetLastError() != ERROR_FILE_NOT_FOUND) {
    sayLeftover(GetLastError());
  }
  TerminateProcess(GetCurrentProcess(), 255);
  return TRUE;
}

enum class Found { absent, plain, other, failed };

// What stands at the name, the name itself and not where a link leads.
Found lookAt(const std::wstring& name, DWORD& error) {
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
  }
  CloseHandle(handle);
  return found;
}

void removeTemporary(WholeFileResult& result) {
  EnterCriticalSection(&temporaryLock);
  if (temporaryArmed && DeleteFileW(temporaryName.c_str()) == 0 &&
      GetLastError() != ERROR_FILE_NOT_FOUND) {
    result.leftover = temporaryShown + ": " + systemText(GetLastError());
  }
  temporaryArmed = false;
  LeaveCriticalSection(&temporaryLock);
}

WholeFileResult abandon(HANDLE handle, WholeFileResult result) {
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  removeTemporary(result);
  return result;
}

}  // namespace

void armWholeFileStops() {
  InitializeCriticalSection(&temporaryLock);
  // Device errors fail the call instead of asking the operator.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // A Ctrl-C that the parent had ignored stays ignored: the handler then
  // sees only the other events.
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

WholeFileResult writeWholeFile(const std::string& path, std::string_view bytes, bool replace) {
  const std::size_t slash = path.find_last_of("/\\:");
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string shownFolder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::wstring file;
  if (!wideName(path.c_str(), file)) return failedWith(GetLastError());
  DWORD error = 0;
  const Found found = lookAt(file, error);
  if (found == Found::failed) return failedWith(error);
  if (base.empty() || base == "." || base == "..") {
    // A name that can only be a folder; absent, the path to it is.
    if (found == Found::absent) return failedWith(ERROR_PATH_NOT_FOUND);
    return {WholeFile::notRegular, {}, {}};
  }
  // Something --force would refuse is said to be so with or without it.
  if (found == Found::other) return {WholeFile::notRegular, {}, {}};
  if (found != Found::absent && !replace) return {WholeFile::exists, {}, {}};

  // A name too long to take the prefix and suffix (a name is at most 255
  // UTF-16 units) falls back to a short one.
  std::wstring wideBase;
  if (!wideName(base.c_str(), wideBase)) return failedWith(GetLastError());
  const std::string stem =
      wideBase.size() + 16 > 255 ? std::string(".dukemap") : "." + base + ".dukemap";

  // The next free name, created only where nothing is: CREATE_NEW neither
  // follows nor truncates what stands there.
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (unsigned n = 0; n < 1000; ++n) {
    const std::string shown = shownFolder + stem + "-" + std::to_string(n);
    std::wstring wide;
    if (!wideName(shown.c_str(), wide)) return failedWith(GetLastError());
    EnterCriticalSection(&temporaryLock);
    handle = CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    error = GetLastError();
    if (handle != INVALID_HANDLE_VALUE) {
      temporaryName = wide;
      temporaryShown = duke::shownName(shown);
      temporaryArmed = true;
    }
    LeaveCriticalSection(&temporaryLock);
    if (handle != INVALID_HANDLE_VALUE) break;
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return failedWith(error);
  }
  if (handle == INVALID_HANDLE_VALUE) {
    return {WholeFile::failed,
            "no free temporary name (" + stem + "-0 to " + stem + "-999 are taken)",
            {}};
  }
  if (!win32::writeAll(handle, bytes) || FlushFileBuffers(handle) == 0)
    return abandon(handle, failedWith(GetLastError()));
  if (CloseHandle(handle) == 0) return abandon(INVALID_HANDLE_VALUE, failedWith(GetLastError()));

  // One step, which without replace refuses a file that came meanwhile;
  // written through, so the new name is on disk when it returns.
  EnterCriticalSection(&temporaryLock);
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  const bool moved = MoveFileExW(temporaryName.c_str(), file.c_str(), flags) != 0;
  error = GetLastError();
  if (moved) {
    moveDone = true;
    temporaryArmed = false;
  }
  LeaveCriticalSection(&temporaryLock);
  if (moved) return {};
  if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
    return abandon(INVALID_HANDLE_VALUE, {WholeFile::exists, {}, {}});
  return abandon(INVALID_HANDLE_VALUE, failedWith(error));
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
