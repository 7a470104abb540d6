// Start-up of the run-time services and the one way out of a program.
//
// Signals: the interrupt key (Ctrl-C, SIGINT) only raises a request, noticed
// right after the next screen output or at the next key read, and a file
// operation it cuts short ends the program at once. A read that may have to
// wait without end (a FIFO nobody writes to) waits in waitForInput,
// which also sees a request made just before the wait began. SIGTERM and
// SIGHUP end the program with 255 straight from their handler; a fatal
// signal puts the terminal back before it takes its course. Every exit restores the
// terminal settings as found, without moving the cursor or clearing.
#pragma once

#include <csignal>
#include <string_view>

#include "files/error_codes.hpp"

namespace duke {

class Screen;
class Terminal;

// Arms the signals, takes the terminal (or plain standard error when there
// is none) and makes the program's screen. Call once, first.
Screen& startProgram();

// The controlling terminal, or nullptr in a run without one.
const Terminal* programTerminal();

void flushScreen();

// True when the locale's character set is UTF-8 (decided at start-up).
[[nodiscard]] bool localeIsUtf8();

// True once the interrupt key was pressed.
// Set by the SIGINT handler; read through the two functions below, which
// run after every screen output and key, so they are inline.
extern volatile std::sig_atomic_t interruptFlag;

[[nodiscard]] inline bool interruptRequested() { return interruptFlag != 0; }
// Acts on a pending interrupt: the interrupt stop.
inline void pollInterrupt();

enum class InputWait { readable, timedOut, interrupted, failed };

// Waits until fd has bytes to read (or no writer left), at most timeoutMs
// (no limit when negative). The interrupt is blocked while its request is
// checked and let through only inside ppoll, so one made just before the
// wait is not missed: interrupted. A request with bytes already waiting
// gives readable, and the caller decides when to act on it. failed leaves
// the reason in errno.
[[nodiscard]] InputWait waitForInput(int fd, int timeoutMs);

// The interrupt stop: type-ahead dropped, "^C" and a line end shown, exit 255.
[[noreturn]] void interruptStop();
// Ends like the interrupt stop, but says why on standard error instead.
[[noreturn]] void quietStop(std::string_view message);
// The one way out: the screen flushed, the terminal restored, the status.
[[noreturn]] void endProgram(int status);

inline void pollInterrupt() {
  if (interruptRequested()) interruptStop();
}

}  // namespace duke
