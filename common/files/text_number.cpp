/*
 * Converts integers to decimal text and text back to 32-bit numbers. Parsing is a single
 * left-to-right pass: blanks, sign, then a hexadecimal or decimal branch, each leaving through
 * failAt at the first misfit.
 */
#include "files/text_number.hpp"

namespace duke {

std::string decimalText(std::int64_t value) {
  if (value == 0) return "0";
  const bool negative = value < 0;
  // Work in unsigned so the most negative value has a magnitude too.
  auto magnitude =
      negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  std::string digits;
  while (magnitude != 0) {
    // Digits come out lowest first, so each goes in front: 25 gives "5", then "25".
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  }
  if (negative) digits.insert(digits.begin(), '-');
  return digits;
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

NumberParse failAt(std::size_t index) { return NumberParse{0, false, index + 1}; }

}  // namespace

NumberParse textToNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::uint64_t magnitude = 0;
  if (i < text.size() && text[i] == '$') {
    ++i;
    const std::size_t first = i;
    for (; i < text.size(); ++i) {
      const int digit = hexDigit(text[i]);
      if (digit < 0) return failAt(i);
      magnitude = magnitude * 16 + static_cast<std::uint64_t>(digit);
      // Tested after every digit, so the 64-bit magnitude never gets near wrapping, however long
      // the text.
      if (magnitude > 0xFFFFFFFFULL) return failAt(i);
    }
    // No digit followed the "$": for "$" alone i is 1, so the reported position is 2.
    if (i == first) return failAt(i);
    // The pattern is a 32-bit two's complement value; a minus sign negates it.
    auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    // Negating in unsigned avoids signed overflow: "-$FFFFFFFF" gives 1, and "-$80000000" stays
    // -2147483648.
    if (negative) value = static_cast<std::int32_t>(0U - static_cast<std::uint32_t>(value));
    return NumberParse{value, true, 0};
  }
  const std::size_t first = i;
  // The negative side reaches one further: "-2147483648" is accepted, while "2147483648" fails at
  // position 10, its last digit.
  const std::uint64_t limit = negative ? 0x80000000ULL : 0x7FFFFFFFULL;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return failAt(i);
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (magnitude > limit) return failAt(i);
  }
  if (i == first) return failAt(i);
  const auto value = negative
                         ? static_cast<std::int32_t>(0U - static_cast<std::uint32_t>(magnitude))
                         : static_cast<std::int32_t>(magnitude);
  return NumberParse{value, true, 0};
}

}  // namespace duke
