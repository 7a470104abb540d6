// Inside the Windows side of the seam: the interrupt request raised by the
// console's control handler, the one wait for input shared by the file
// reads, the script and the keyboard, and the write of all bytes to a
// handle. HANDLEs are passed as void* so that this header needs no
// <windows.h>.
#pragma once

#include <string_view>

namespace duke::platform::win32 {

// True once Ctrl-C or Ctrl-Break was pressed.
[[nodiscard]] bool interruptPending() noexcept;

enum class InputWait { readable, timedOut, interrupted, failed };

// Waits until the handle has bytes or keys to read (or no writer left), at
// most timeoutMs (no limit when negative), and ends the wait early when the
// interrupt key is pressed: interrupted. A file on disk is always readable;
// a pipe is watched with PeekNamedPipe, a console input through its handle.
// Bytes already waiting give readable even with a request pending, and the
// caller decides when to act on it. failed leaves the reason in
// GetLastError.
[[nodiscard]] InputWait waitForInput(void* handle, int timeoutMs);

// Writes all of the bytes; a handle that takes nothing more is left alone.
void writeFully(void* handle, std::string_view bytes) noexcept;

}  // namespace duke::platform::win32
