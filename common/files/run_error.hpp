// The one error path: every file operation is checked at once, and the first
// failure ends the program with "Runtime error NNN at XXXX:XXXX." on
// standard output and the code as the exit status.
#pragma once

#include <cstdint>
#include <string>

#include "files/error_codes.hpp"
#include "files/program.hpp"

namespace duke {

// Where a failing operation was called from, in the report's two halves:
// the source file's tag and the line. Distinct call sites give distinct
// locations; nothing reads them but a person.
struct Location {
  std::uint16_t fileTag = 0;  // a hash of the source file's name
  std::uint16_t line = 0;
  // file and line of the call site, as __builtin_FILE and __builtin_LINE
  // give them (std::source_location is not there for every compiler we use).
  static Location of(const char* file, unsigned line);
};

// "Runtime error 005 at 1A2B:0042." followed by CR LF.
std::string formatErrorReport(IoResult code, Location where);

// Ends the program: the screen is flushed, the report written, the terminal
// restored, and the exit status is the code.
[[noreturn]] void RunError(IoResult code, Location where);  // NOLINT(readability-identifier-naming)

// The failure check that follows every file operation.
inline void check(IoResult result, const char* file = __builtin_FILE(),
                  unsigned line = __builtin_LINE());

inline void check(IoResult result, const char* file, unsigned line) {
  if (result == kOk) return;
  if (result == kInterrupted) interruptStop();
  RunError(result, Location::of(file, line));
}

}  // namespace duke
