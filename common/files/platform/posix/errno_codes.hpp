// The POSIX table from errno to the failure codes the programs report. The
// codes themselves, and which file operation failed, are in
// files/error_codes.hpp; each system has its own table.
#pragma once

#include "files/error_codes.hpp"

namespace duke::platform::posix {

// Maps errno after a failed system call to the code the program reports.
[[nodiscard]] IoResult codeForErrno(int error, FileOperation operation);

}  // namespace duke::platform::posix
