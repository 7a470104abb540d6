// A path cut at its last separator, as this system writes paths: '/' on
// POSIX; on Windows '\' too, and the ':' after a drive ("C:GLOB.DAT").
// Text only: nothing is asked of the system.
#pragma once

#include <string>
#include <string_view>

namespace duke::platform {

#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "/\\:";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif

[[nodiscard]] inline bool isPathSeparator(char c) {
  return kPathSeparators.find(c) != std::string_view::npos;
}

struct PathParts {
  std::string folder;  // up to and with the last separator; empty for none
  std::string name;    // what follows it, perhaps empty ("dir/")
};

[[nodiscard]] inline PathParts splitPath(std::string_view path) {
  const std::size_t cut = path.find_last_of(kPathSeparators);
  if (cut == std::string_view::npos) return {{}, std::string(path)};
  return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

}  // namespace duke::platform
