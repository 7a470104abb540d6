// The Windows table from the system's error codes (GetLastError) to the
// failure codes the programs report. The codes themselves, and which file
// operation failed, are in files/error_codes.hpp; each system has its own
// table.
#pragma once

#include "files/error_codes.hpp"

namespace duke::platform::win32 {

// Maps the error code of a failed call to the code the program reports.
[[nodiscard]] IoResult codeForSystemError(unsigned long error, FileOperation operation);

}  // namespace duke::platform::win32
