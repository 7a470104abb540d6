// The seam's console: the terminal (POSIX) or console window (Windows) that
// a run shows its screen on and reads its keys from. One console per run,
// kept inside the implementation; these calls are its whole surface.
//
// The display is reached at the level of the Screen model's sink: the model
// (cursor, wrap at once, scroll) stays one code above the seam, and the
// console's sink turns each sink operation into what the system draws with
// (VT bytes on a terminal; cursor, write and fill calls on a Windows console).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace duke {
class ScreenSink;
}

namespace duke::platform {

// Takes the run's console and saves its modes as found; false when the run
// has none (no controlling terminal, output to a pipe). Call once.
[[nodiscard]] bool openConsole();

// The console's size as found at openConsole; 80 x 25 when it reports none.
[[nodiscard]] int consoleColumns();
[[nodiscard]] int consoleRows();

// Keys one at a time with no echo by the system, every key of the line
// input arriving as a key; only the interrupt key still interrupts, and
// the console does not echo it.
void enterKeyMode();

// Puts back the console's modes as found, without moving the cursor or
// clearing. Safe in a signal handler; does its work only once however often
// it is called, and nothing without an open console.
void restoreConsole() noexcept;

// Drops the keys typed but not read yet (at the interrupt stop).
void discardTypeAhead() noexcept;

// The console as the Screen model's display, after openConsole. It shows
// code page 437 as the locale can (unicode from localeShowsUnicode) and
// sends nothing the model did not ask for.
[[nodiscard]] std::unique_ptr<ScreenSink> makeConsoleSink(bool unicode);

// True when standard input is the console, so keys are read from it;
// otherwise standard input's bytes are a script.
[[nodiscard]] bool standardInputIsConsole();

// What one read of input gave.
enum class InputRead {
  input,        // bytes, keys or both were delivered
  timedOut,     // nothing came within the time asked
  interrupted,  // an interrupt request is pending after the wait; nothing was read
  retry,        // woken with nothing to take (a signal, a spurious wakeup): ask again
  ended,        // the input is gone: end of a script, the terminal hung up
};

// Waits at most timeoutMs (no limit when negative) for the keyboard, with
// the interrupt let through, then takes what is there: the terminal's raw
// bytes into the front of bytes (got says how many) for the KeyDecoder, or,
// on a console that delivers whole keys, their codes (0x01 to 0xFF)
// appended to keys. Either may be empty with input.
[[nodiscard]] InputRead readKeyboard(std::span<std::uint8_t> bytes, std::size_t& got,
                                     std::vector<int>& keys, int timeoutMs);

// Waits without limit for standard input (a script), with the interrupt let
// through, then reads its bytes as they stand into the front of bytes.
[[nodiscard]] InputRead readStandardInput(std::span<std::uint8_t> bytes, std::size_t& got);

}  // namespace duke::platform
