// The failure codes of file operations. Each system turns its own error
// numbers into them in one table behind the platform seam.
#pragma once

namespace duke {

// The result of a file operation: 0 when it succeeded, else a failure code.
using IoResult = int;

inline constexpr IoResult kOk = 0;
inline constexpr IoResult kFileNotFound = 2;
inline constexpr IoResult kPathNotFound = 3;
inline constexpr IoResult kTooManyOpenFiles = 4;
inline constexpr IoResult kAccessDenied = 5;
inline constexpr IoResult kInvalidHandle = 6;
inline constexpr IoResult kDiskWriteError = 101;
inline constexpr IoResult kFileNotOpen = 103;
inline constexpr IoResult kNotOpenForReading = 104;
inline constexpr IoResult kNotOpenForWriting = 105;
inline constexpr IoResult kDeviceErrorBase = 150;  // 150..162: 150 + the device's error
inline constexpr IoResult kGeneralFailure = 162;
// Not a code of the report: a signal cut the operation short, and the
// program ends through the interrupt stop instead of an error report.
inline constexpr IoResult kInterrupted = -1;

// A system error number that its table does not name: passed on as the
// system gave it, unless that number already means something else here or
// does not fit the report's three digits and an exit status.
constexpr IoResult passedOnCode(long error) {
  const bool taken = (error >= kFileNotFound && error <= kInvalidHandle) ||
                     error == kDiskWriteError ||
                     (error >= kFileNotOpen && error <= kNotOpenForWriting) ||
                     (error >= kDeviceErrorBase && error <= kGeneralFailure);
  return error <= 0 || error > 255 || taken ? kGeneralFailure : static_cast<IoResult>(error);
}

// Which call failed: the same error number can mean different codes.
enum class FileOperation { create, openForReading, read, write, close };

}  // namespace duke
