#include "files/run_error.hpp"

#include <cstdio>
#include <string_view>

#include "files/platform/raw_file.hpp"

namespace duke {

Location Location::of(const char* fileName, unsigned line) {
  // The tag is a small hash of the source file's own name (not its
  // path, so it does not change with the build directory).
  std::string_view file = fileName;
  if (const auto slash = file.rfind('/'); slash != std::string_view::npos)
    file.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261U;
  for (const char c : file) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619U;
  return Location{static_cast<std::uint16_t>(hash ^ (hash >> 16U)),
                  static_cast<std::uint16_t>(line)};
}

std::string formatErrorReport(IoResult code, Location where) {
  char line[64];
  (void)std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", code & 0xFF,
                      static_cast<unsigned>(where.fileTag), static_cast<unsigned>(where.line));
  return line;
}

void RunError(IoResult code, Location where) {  // NOLINT(readability-identifier-naming)
  flushScreen();                                // the report comes after everything shown before it
  platform::writeStream(platform::Stream::output, formatErrorReport(code, where));
  endProgram(code & 0xFF);
}

}  // namespace duke
