// The one way file text reaches the terminal. Every byte of a game file is
// shown as its code page 437 glyph (an ASCII look-alike where the locale
// cannot show Unicode), so none arrives as a control byte: no ESC, BEL,
// NUL or line end of a file can retitle, clear or break the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/screen/cp437.hpp"

namespace duke::view {

inline void appendShown(std::string& out, std::string_view fileText, bool unicode) {
  for (const char c : fileText) appendGlyph(out, static_cast<std::uint8_t>(c), unicode);
}

[[nodiscard]] inline std::string shownText(std::string_view fileText, bool unicode) {
  std::string out;
  appendShown(out, fileText, unicode);
  return out;
}

// A path the user gave, in a message line: its bytes as the system has them
// (a UTF-8 name stays readable), but a control byte as '?'.
[[nodiscard]] inline std::string shownPath(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return out;
}

}  // namespace duke::view
