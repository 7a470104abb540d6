// Code page 437 to what a terminal can show.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace duke {

[[nodiscard]] char32_t cp437ToUnicode(std::uint8_t code);
// The nearest one-cell ASCII look-alike, for terminals that cannot show
// Unicode: box corners '+', lines '-' and '|', accented letters bare.
[[nodiscard]] char cp437ToAscii(std::uint8_t code);
// The printable code (0x20-0xFF) of a Unicode character, or -1.
[[nodiscard]] int unicodeToCp437(char32_t character);
void appendUtf8(std::string& out, char32_t character);

// What each code page 437 character looks like on a terminal, worked out
// once: its UTF-8 bytes, or its one-byte ASCII look-alike.
struct GlyphTable {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<std::uint8_t, 256> sizes{};
  [[nodiscard]] std::string_view of(std::uint8_t code) const {
    return {bytes[code].data(), sizes[code]};
  }
};
[[nodiscard]] const GlyphTable& glyphTable(bool unicode);

// Appends a glyph for a code page 437 character as the locale can show it.
void appendGlyph(std::string& out, std::uint8_t code, bool unicode);

}  // namespace duke
