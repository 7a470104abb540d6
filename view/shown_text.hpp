// The one way file text reaches the terminal. Every byte of a game file is
// shown as its code page 437 glyph (an ASCII look-alike where the locale
// cannot show Unicode), so none arrives as a control byte: no ESC, BEL,
// NUL or line end of a file can retitle, clear or break the terminal.
// A name the user gave (a path in a heading or a message) is shown by the
// programs' one escaping instead, shownName, so it reads as typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/screen/cp437.hpp"
#include "files/shown_name.hpp"

namespace duke::view {

inline void appendShown(std::string& out, std::string_view fileText, bool unicode) {
  for (const char c : fileText) appendGlyph(out, static_cast<std::uint8_t>(c), unicode);
}

[[nodiscard]] inline std::string shownText(std::string_view fileText, bool unicode) {
  std::string out;
  appendShown(out, fileText, unicode);
  return out;
}

}  // namespace duke::view
