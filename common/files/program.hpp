// Start-up of the run-time services and the one way out of a program.
//
// Signals: the interrupt key (Ctrl-C) only raises a request, noticed right
// after the next screen output or at the next key read, and a file
// operation it cuts short ends the program at once. A read that may have to
// wait without end (a FIFO nobody writes to) waits with the interrupt let
// through, so a request made just before the wait began is seen too. A
// terminate or hang-up ends the program with 255 straight from its handler;
// a fatal signal puts the terminal back before it takes its course. Every
// exit restores the terminal settings as found, without moving the cursor
// or clearing. The system's side of all this is behind the platform seam
// (files/platform/).
#pragma once

#include <string_view>

#include "files/platform/system.hpp"

namespace duke {

class Screen;

// Arms the stops, takes the console (or plain standard error when there is
// none) and makes the program's screen. Call once, first.
Screen& startProgram();

// Hands the screen output still pending to the display. Every file
// operation does this first (SystemFile), as do the report and the end.
void flushScreen();

// Acts on a pending interrupt: the interrupt stop. Called after every
// screen output (the screen's output hook) and around every key read.
inline void pollInterrupt();

// The interrupt stop: type-ahead dropped, "^C" and a line end shown, exit 255.
[[noreturn]] void interruptStop();
// Ends like the interrupt stop, but says why on standard error instead.
[[noreturn]] void quietStop(std::string_view message);
// The one way out: the screen flushed, the terminal restored, the status.
[[noreturn]] void endProgram(int status);

inline void pollInterrupt() {
  if (platform::interruptRequested()) interruptStop();
}

}  // namespace duke
