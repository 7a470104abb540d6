// Code page 437 to what a terminal can show.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace duke {

[[nodiscard]] char32_t cp437ToUnicode(std::uint8_t code);
// The nearest one-cell ASCII look-alike, for terminals that cannot show
// Unicode: box corners '+', lines '-' and '|', accented letters bare.
[[nodiscard]] char cp437ToAscii(std::uint8_t code);
// The printable code (0x20-0xFF) of a Unicode character, or -1.
[[nodiscard]] int unicodeToCp437(char32_t character);
void appendUtf8(std::string& out, char32_t character);

}  // namespace duke
