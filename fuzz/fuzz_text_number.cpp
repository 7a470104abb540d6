// textToNumber against a model written here from the rule itself, and the
// decimal text of any 32-bit value read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "files/text_number.hpp"

namespace {

struct Expected {
  bool ok;
  std::int32_t value;
  std::size_t failPosition;
};

bool isDecimal(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
unsigned hexValue(char c) {
  if (isDecimal(c)) return static_cast<unsigned>(c - '0');
  return static_cast<unsigned>((c | 0x20) - 'a' + 10);
}

// True when the digits stand for a value past the form's range: more than
// 32 bits for "$", past 2^31 - 1 (2^31 after a minus) for decimal digits.
bool pastRange(std::string_view digits, bool hex, bool negative) {
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  if (hex) return digits.size() > 8;
  const std::string_view limit = negative ? "2147483648" : "2147483647";
  if (digits.size() != limit.size()) return digits.size() > limit.size();
  return digits > limit;
}

// The first character that does not fit (a digit that takes the value past
// its range counts), or one past the end when the text ends too early.
Expected model(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  const std::size_t first = i;
  std::size_t end = first;
  while (end < text.size() && (hex ? isHex(text[end]) : isDecimal(text[end]))) ++end;
  for (std::size_t k = first; k < end; ++k) {
    if (pastRange(text.substr(first, k - first + 1), hex, negative)) return {false, 0, k + 1};
  }
  if (end < text.size() || end == first) return {false, 0, end + 1};
  std::uint32_t pattern = 0;
  for (std::size_t k = first; k < end; ++k) {
    pattern = hex ? pattern * 16U + hexValue(text[k])
                  : pattern * 10U + static_cast<std::uint32_t>(text[k] - '0');
  }
  if (negative) pattern = 0U - pattern;
  std::int32_t value = 0;
  std::memcpy(&value, &pattern, sizeof value);
  return {true, value, 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const duke::NumberParse got = duke::textToNumber(text);
  const Expected want = model(text);
  if (got.ok != want.ok || got.value != want.value || got.failPosition != want.failPosition) {
    std::abort();
  }
  if (size >= 4) {
    std::int32_t number = 0;
    std::memcpy(&number, data, sizeof number);
    const std::string written = duke::decimalText(number);
    if (written != std::to_string(number)) std::abort();
    const duke::NumberParse back = duke::textToNumber(written);
    if (!back.ok || back.value != number) std::abort();
  }
  return 0;
}
