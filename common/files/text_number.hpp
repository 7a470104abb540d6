// Numbers as text: the decimal text of an integer, and the one rule by which
// the game's texts (map characters, typed answers) become numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace duke {

// No plus sign, no leading zeros, no fill: 0, 7, 10, -25.
std::string decimalText(std::int64_t value);

struct NumberParse {
  std::int32_t value = 0;  // 0 whenever ok is false
  bool ok = false;
  std::size_t failPosition = 0;  // 1-based position of the first misfit, 0 when ok
};

// After leading blanks (0x20 only): an optional sign, then decimal digits
// within the signed 32-bit range, or "$" and hexadecimal digits taken as a
// 32-bit two's complement pattern. The whole rest of the text must belong to
// the number. A failure gives the value 0 and the position of the first
// character that does not fit, or one past the end when the text ends early.
NumberParse textToNumber(std::string_view text);

}  // namespace duke
