// What a terminal may receive from the programs: the items TerminalSink
// sends (common/files/platform/posix/terminal_sink.hpp) and nothing else. Glyphs of code page
// 437 (UTF-8, or printable ASCII look-alikes in another locale), CR, LF, BS,
// BEL, ESC D, and ESC [ H, ESC [ 2 J, ESC [ K, ESC [ row ; column H with a
// position on the screen. Never a raw control byte, a colour, title, mode,
// reset or query sequence. Used by the tests and by a fuzz target, so it
// reports rather than asserts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "files/screen/cp437.hpp"

namespace duke::testing {

// Empty when every byte belongs to an allowed item; else what is wrong and
// where.
inline std::string foreignTerminalBytes(std::string_view out, bool unicode, int columns, int rows) {
  static const std::set<char32_t> glyphs = [] {
    std::set<char32_t> all;
    for (int code = 0x01; code <= 0xFF; ++code) {
      all.insert(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    }
    return all;
  }();
  const auto at = [](std::size_t i) { return " at byte " + std::to_string(i); };
  const auto number = [&out](std::size_t& i) {
    int n = 0;
    std::size_t digits = 0;
    while (i < out.size() && out[i] >= '0' && out[i] <= '9' && digits < 6) {
      n = n * 10 + (out[i++] - '0');
      ++digits;
    }
    return digits == 0 ? -1 : n;
  };
  std::size_t i = 0;
  while (i < out.size()) {
    const std::size_t start = i;
    const auto b = static_cast<std::uint8_t>(out[i]);
    if (b == '\r' || b == '\n' || b == '\b' || b == '\a') {
      ++i;
    } else if (b == 0x1B) {
      if (i + 1 < out.size() && out[i + 1] == 'D') {
        i += 2;
        continue;
      }
      if (i + 1 >= out.size() || out[i + 1] != '[')
        return "an escape sequence not ours" + at(start);
      i += 2;
      const int first = number(i);
      if (i >= out.size()) return "a cut-off sequence" + at(start);
      const char final = out[i++];
      if ((final == 'H' || final == 'K') && first < 0) continue;
      if (final == 'J' && first == 2) continue;
      if (final != ';') return std::string("a sequence ending in '") + final + "'" + at(start);
      const int column = number(i);
      if (i >= out.size() || out[i++] != 'H') return "a sequence not ours" + at(start);
      if (first < 1 || first > rows || column < 1 || column > columns) {
        return "a cursor move off the screen" + at(start);
      }
    } else if (b < 0x20 || b == 0x7F) {
      return "the raw control byte " + std::to_string(b) + at(start);
    } else if (b < 0x80) {
      ++i;
    } else {
      if (!unicode) return "a byte above 0x7F in an ASCII locale" + at(start);
      const int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
      if (more < 0 || i + static_cast<std::size_t>(more) >= out.size()) {
        return "broken UTF-8" + at(start);
      }
      char32_t c = b & (0x3FU >> static_cast<unsigned>(more));
      for (int k = 1; k <= more; ++k) {
        const auto next = static_cast<std::uint8_t>(out[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0U) != 0x80U) return "broken UTF-8" + at(start);
        c = (c << 6U) | (next & 0x3FU);
      }
      i += static_cast<std::size_t>(more) + 1;
      if ((c >= 0x80 && c <= 0x9F) || glyphs.count(c) == 0) {
        return "a character no code page 437 glyph" + at(start);
      }
    }
  }
  return "";
}

}  // namespace duke::testing
