// A typed argument (UTF-8, as typedArguments gives it) as a path, and a
// path as such text again. On Windows std::filesystem takes a plain string
// in the ANSI code page, which would lose what it cannot hold. Kept apart
// from usage.hpp: std::filesystem would make dukeinit and dukedit, which
// name no path, four times their size.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace duke {

[[nodiscard]] inline std::filesystem::path pathOf(std::string_view typed) {
  return std::filesystem::path(std::u8string(typed.begin(), typed.end()));
}

[[nodiscard]] inline std::string textOf(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace duke
