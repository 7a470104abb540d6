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

// The length of the well-formed UTF-8 sequence at the start of bytes (a
// character from U+0080 on), or 0.
[[nodiscard]] inline std::size_t utf8SequenceAt(std::string_view bytes) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const auto continues = [&](std::size_t i) { return i < bytes.size() && (b(i) & 0xC0) == 0x80; };
  if (bytes.empty()) return 0;
  const unsigned char lead = b(0);
  std::size_t length = 0;
  unsigned char low = 0x80;  // the second byte's range, narrowed for overlong and surrogate forms
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || b(1) < low || b(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!continues(i)) return 0;
  }
  return length;
}

// A path the user gave, in a message line: its bytes as the system has them
// (a UTF-8 name stays readable), but a control as '?': a C0 byte, DEL, a C1
// control written in UTF-8 (U+0080 to U+009F: U+009B starts a terminal
// command as ESC [ does) and a byte 0x80 to 0x9F outside any UTF-8
// character, which an 8-bit terminal takes as that C1 control.
[[nodiscard]] inline std::string shownPath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size();) {
    const auto b = static_cast<unsigned char>(path[i]);
    const std::size_t length = b < 0x80 ? 1 : utf8SequenceAt(path.substr(i));
    const bool c1Character =
        length == 2 && b == 0xC2 && static_cast<unsigned char>(path[i + 1]) < 0xA0;
    if (b < 0x20 || b == 0x7F || c1Character || (length == 0 && b < 0xA0)) {
      out += '?';
      i += length == 0 ? 1 : length;
      continue;
    }
    const std::size_t taken = length == 0 ? 1 : length;
    out.append(path.substr(i, taken));
    i += taken;
  }
  return out;
}

}  // namespace duke::view
