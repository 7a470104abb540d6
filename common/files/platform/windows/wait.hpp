// Inside the Windows side of the seam: the interrupt request raised by the
// console's control handler, the reads that may have to wait (a pipe, a
// device) with the interrupt let through, the wait for the console's keys,
// the write of all bytes to a handle, and an error code's text. HANDLEs are passed as void* so
// that this header needs no <windows.h>.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace duke::platform::win32 {

// True once Ctrl-C or Ctrl-Break was pressed.
[[nodiscard]] bool interruptPending() noexcept;

enum class WaitingRead { done, interrupted, failed };

// One ReadFile of at most size bytes. With mayWait (a pipe, a device: a
// handle that may have to wait for its writer) the read is ended early by
// the interrupt key: interrupted, with nothing read. A pipe cannot be waited
// on (and under Wine a Linux pipe cannot even be looked into), so such a
// read runs on a thread of its own while this one waits for it or for the
// interrupt; an abandoned read dies with the program. failed leaves the
// reason in GetLastError.
[[nodiscard]] WaitingRead readHandle(void* handle, void* into, std::size_t size, bool mayWait,
                                     std::size_t& got);

enum class ConsoleWait { ready, timedOut, interrupted, failed };

// Waits at most timeoutMs (no limit when negative) for an event in the
// console's input, or for the interrupt key.
[[nodiscard]] ConsoleWait waitForConsole(void* input, int timeoutMs);

// Writes all of the bytes; a handle that takes nothing more is left alone.
void writeFully(void* handle, std::string_view bytes) noexcept;

// The same, checked: false with the reason in GetLastError when the handle
// did not take all of the bytes.
[[nodiscard]] bool writeAll(void* handle, std::string_view bytes) noexcept;

// A UTF-8 name (as the arguments are: programArguments) in UTF-16.
[[nodiscard]] bool wideName(const char* name, std::wstring& wide);

// The system's own text for an error code (GetLastError), without its line
// end or full stop: the reason dukeview and dukemap give.
[[nodiscard]] std::string systemText(unsigned long error);

// Wide text in UTF-8.
[[nodiscard]] std::string utf8Of(std::wstring_view wide);

}  // namespace duke::platform::win32
