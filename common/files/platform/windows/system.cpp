#include "files/platform/system.hpp"

#include <windows.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <vector>

#include "files/platform/console.hpp"
#include "files/platform/windows/command_line.hpp"
#include "files/platform/windows/wait.hpp"

namespace duke::platform {

namespace {

volatile LONG interruptFlag = 0;
// Set with the flag, so that a wait for input ends when the key is pressed.
HANDLE interruptEvent = nullptr;

// Runs on a thread of its own that the system starts for each event.
BOOL WINAPI onConsoleControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      InterlockedExchange(&interruptFlag, 1);
      if (interruptEvent != nullptr) SetEvent(interruptEvent);
      return TRUE;
    default:
      // The console window closed, the user logs off, the system shuts
      // down: as a hang-up on Linux, the console is put back and the
      // program ends at once with 255.
      restoreConsole();
      TerminateProcess(GetCurrentProcess(), 255);
      return TRUE;
  }
}

LONG WINAPI onCrash(EXCEPTION_POINTERS* /*exception*/) {
  restoreConsole();
  return EXCEPTION_CONTINUE_SEARCH;
}

extern "C" void onAbort(int signal) {
  restoreConsole();
  (void)std::signal(signal, SIG_DFL);
  (void)std::raise(signal);
}

}  // namespace

void openStandardStreams() noexcept {
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    // Inherited by nothing; reads give the end, writes are taken whole.
    const HANDLE null =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (null != INVALID_HANDLE_VALUE) SetStdHandle(which, null);
  }
}

void armStops() {
  // Device errors fail the operation instead of asking the operator.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  interruptEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // A parent that ignored Ctrl-C passes that on; the key must interrupt.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

void armCrashRestore() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_UNDEFINED__)
  SetUnhandledExceptionFilter(onCrash);
  (void)std::signal(SIGABRT, onAbort);
#endif
}

bool interruptRequested() noexcept { return interruptFlag != 0; }

bool localeShowsUnicode() {
  // The ANSI code page is Windows' answer to the locale's character set.
  static const bool unicode = GetACP() == CP_UTF8;
  return unicode;
}

namespace {

std::string utf8OfAnsi(const char* ansi) {
  const int size = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
  if (size <= 1) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide.data(), size);
  wide.pop_back();
  return win32::utf8Of(wide);
}

}  // namespace

std::vector<std::string> programArguments(int argc, char** argv) {
  const wchar_t* line = GetCommandLineW();
  std::vector<std::wstring> wide;
  if (line != nullptr) wide = win32::splitCommandLine(line);
  std::vector<std::string> arguments;
  // The C run-time split the same line by the same rules; should the counts
  // ever differ, its own arguments are taken, from the ANSI code page.
  const bool same = wide.size() == static_cast<std::size_t>(argc);
  for (int i = 0; i < argc; ++i) {
    arguments.push_back(same ? win32::utf8Of(wide[static_cast<std::size_t>(i)])
                             : utf8OfAnsi(argv[i]));
  }
  return arguments;
}

bool usageListsSlashHelp() { return true; }

std::string manualReference(std::string_view program) {
  return "README.md and WINDOWS.txt, beside " + std::string(program) + ".exe in the kit's folder";
}

CalendarDate localDate() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return CalendarDate{now.wYear, now.wMonth, now.wDay};
}

bool standardOutputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool standardOutputShowsUnicode() { return standardOutputIsTerminal() || localeShowsUnicode(); }

namespace win32 {

bool interruptPending() noexcept { return interruptFlag != 0; }

namespace {

// One read on its own thread. The block outlives an abandoned read: the
// thread still owns it, and the program is ending.
struct PendingRead {
  HANDLE handle = nullptr;
  HANDLE done = nullptr;
  std::vector<std::uint8_t> bytes;
  DWORD got = 0;
  DWORD error = 0;
  bool succeeded = false;
};

DWORD WINAPI runRead(void* context) {
  auto* read = static_cast<PendingRead*>(context);
  read->succeeded = ReadFile(read->handle, read->bytes.data(),
                             static_cast<DWORD>(read->bytes.size()), &read->got, nullptr) != 0;
  if (!read->succeeded) read->error = GetLastError();
  SetEvent(read->done);
  return 0;
}

}  // namespace

WaitingRead readHandle(void* handle, void* into, std::size_t size, bool mayWait, std::size_t& got) {
  got = 0;
  if (!mayWait) {
    DWORD n = 0;
    const auto most = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30U));
    if (ReadFile(handle, into, most, &n, nullptr) == 0) return WaitingRead::failed;
    got = n;
    return WaitingRead::done;
  }
  if (interruptPending()) return WaitingRead::interrupted;
  auto* read = new PendingRead;  // NOLINT: freed here, or left to an abandoned thread
  read->handle = handle;
  read->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  read->bytes.resize(std::min<std::size_t>(size, 1U << 20U));
  HANDLE thread =
      read->done != nullptr ? CreateThread(nullptr, 0, runRead, read, 0, nullptr) : nullptr;
  if (thread == nullptr) {
    const DWORD error = GetLastError();
    if (read->done != nullptr) CloseHandle(read->done);
    delete read;  // NOLINT
    SetLastError(error);
    return WaitingRead::failed;
  }
  const HANDLE both[2] = {read->done, interruptEvent};
  const DWORD woken =
      WaitForMultipleObjects(interruptEvent != nullptr ? 2 : 1, both, FALSE, INFINITE);
  if (woken != WAIT_OBJECT_0) {
    CloseHandle(thread);
    return woken == WAIT_OBJECT_0 + 1 ? WaitingRead::interrupted : WaitingRead::failed;
  }
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(read->done);
  const bool succeeded = read->succeeded;
  const DWORD error = read->error;
  if (succeeded) {
    got = read->got;
    std::copy_n(read->bytes.data(), got, static_cast<std::uint8_t*>(into));
  }
  delete read;  // NOLINT
  if (!succeeded) {
    SetLastError(error);
    return WaitingRead::failed;
  }
  return WaitingRead::done;
}

ConsoleWait waitForConsole(void* input, int timeoutMs) {
  const HANDLE both[2] = {input, interruptEvent};
  const DWORD limit = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
  const DWORD woken = WaitForMultipleObjects(interruptEvent != nullptr ? 2 : 1, both, FALSE, limit);
  if (woken == WAIT_OBJECT_0) return ConsoleWait::ready;
  if (woken == WAIT_OBJECT_0 + 1) return ConsoleWait::interrupted;
  if (woken == WAIT_TIMEOUT) return ConsoleWait::timedOut;
  return ConsoleWait::failed;
}

void writeFully(void* handle, std::string_view bytes) noexcept { (void)writeAll(handle, bytes); }

bool writeAll(void* handle, std::string_view bytes) noexcept {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30U));
    if (WriteFile(handle, bytes.data(), size, &written, nullptr) == 0) return false;
    if (written == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace win32

}  // namespace duke::platform
