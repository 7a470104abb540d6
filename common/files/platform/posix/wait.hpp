// Inside the POSIX side of the seam: the one wait for input, shared by the
// file reads and the keyboard, and the write of all bytes to a descriptor.
#pragma once

#include <string_view>

namespace duke::platform::posix {

enum class InputWait { readable, timedOut, interrupted, failed };

// Waits until fd has bytes to read (or no writer left), at most timeoutMs
// (no limit when negative). The interrupt is blocked while its request is
// checked and let through only inside ppoll (pselect where there is no
// ppoll), so one made just before the wait is not missed: interrupted. A
// request with bytes already waiting gives readable, and the caller decides
// when to act on it. failed leaves the reason in errno.
[[nodiscard]] InputWait waitForInput(int fd, int timeoutMs);

// True once the interrupt key was pressed (the SIGINT handler's flag).
[[nodiscard]] bool interruptPending() noexcept;

// Writes all of the bytes, going on after a signal cuts a write short; a
// descriptor that takes nothing more is left alone.
void writeFully(int fd, std::string_view bytes) noexcept;

// The same, checked: false with the reason in errno when the descriptor did
// not take all of the bytes (ENOSPC when it took none and gave no reason).
[[nodiscard]] bool writeAll(int fd, std::string_view bytes) noexcept;

}  // namespace duke::platform::posix
