#include "files/platform/system.hpp"

#include <windows.h>

#include <algorithm>
#include <csignal>

#include "files/platform/console.hpp"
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

CalendarDate localDate() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return CalendarDate{now.wYear, now.wMonth, now.wDay};
}

bool standardOutputIsTerminal() {
  // Only a console that already takes VT sequences can show what a
  // terminal is sent; a classic console would print the escape bytes.
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0 &&
         (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

namespace win32 {

bool interruptPending() noexcept { return interruptFlag != 0; }

namespace {

// How long a pipe is left alone between two looks; the interrupt key ends
// the pause at once.
constexpr DWORD kPipePollMs = 10;

bool isConsoleInput(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// Waits on the handle and the interrupt together.
InputWait waitForHandle(HANDLE handle, int timeoutMs) {
  const HANDLE both[2] = {handle, interruptEvent};
  const DWORD count = interruptEvent != nullptr ? 2 : 1;
  const DWORD limit = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
  const DWORD woken = WaitForMultipleObjects(count, both, FALSE, limit);
  if (woken == WAIT_OBJECT_0) return InputWait::readable;
  if (woken == WAIT_OBJECT_0 + 1) return InputWait::interrupted;
  if (woken == WAIT_TIMEOUT) return InputWait::timedOut;
  return InputWait::failed;
}

// A pipe cannot be waited on: look for bytes, then pause on the interrupt.
InputWait waitForPipe(HANDLE pipe, int timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    DWORD available = 0;
    if (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) == 0) {
      // No writer left: the read tells the end of the data.
      return GetLastError() == ERROR_BROKEN_PIPE ? InputWait::readable : InputWait::failed;
    }
    if (available > 0) return InputWait::readable;
    if (interruptPending()) return InputWait::interrupted;
    DWORD pause = kPipePollMs;
    if (timeoutMs >= 0) {
      const ULONGLONG waited = GetTickCount64() - start;
      if (waited >= static_cast<ULONGLONG>(timeoutMs)) return InputWait::timedOut;
      pause = static_cast<DWORD>(
          std::min<ULONGLONG>(pause, static_cast<ULONGLONG>(timeoutMs) - waited));
    }
    if (interruptEvent != nullptr) {
      (void)WaitForSingleObject(interruptEvent, pause);
    } else {
      Sleep(pause);
    }
  }
}

}  // namespace

InputWait waitForInput(void* handle, int timeoutMs) {
  switch (GetFileType(handle)) {
    case FILE_TYPE_PIPE:
      return waitForPipe(handle, timeoutMs);
    case FILE_TYPE_CHAR:
      // The console's input can be waited on; other devices (NUL) read at once.
      if (isConsoleInput(handle)) return waitForHandle(handle, timeoutMs);
      return InputWait::readable;
    case FILE_TYPE_UNKNOWN:
      if (GetLastError() != NO_ERROR) return InputWait::failed;
      return InputWait::readable;
    default:
      return InputWait::readable;  // a file on disk never waits
  }
}

void writeFully(void* handle, std::string_view bytes) noexcept {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30U));
    if (WriteFile(handle, bytes.data(), size, &written, nullptr) == 0 || written == 0) return;
    bytes.remove_prefix(written);
  }
}

}  // namespace win32

}  // namespace duke::platform
