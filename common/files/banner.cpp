/*
 * Draws a single-line frame around the given texts, one string per row, with code page 437 box
 * characters, so each byte fills one column.
 */
#include "files/banner.hpp"

namespace duke {

namespace {
constexpr char kTopLeft = static_cast<char>(218);
constexpr char kTopRight = static_cast<char>(191);
constexpr char kBottomLeft = static_cast<char>(192);
constexpr char kBottomRight = static_cast<char>(217);
constexpr char kHorizontal = static_cast<char>(196);
constexpr char kVertical = static_cast<char>(179);
constexpr std::size_t kInside = 62;
const std::string kIndent(9, ' ');
}  // namespace

std::vector<std::string> bannerBox(const std::vector<std::string_view>& insides) {
  std::vector<std::string> lines;
  lines.push_back(kIndent + kTopLeft + std::string(kInside, kHorizontal) + kTopRight);
  for (const std::string_view inside : insides) {
    // Cut first, then padded: a row is 9 + 1 + 62 + 1 = 73 bytes for a long, short or empty text,
    // which keeps the right edge straight.
    std::string text(inside.substr(0, kInside));
    text.resize(kInside, ' ');
    lines.push_back(kIndent + kVertical + text + kVertical);
  }
  lines.push_back(kIndent + kBottomLeft + std::string(kInside, kHorizontal) + kBottomRight);
  return lines;
}

}  // namespace duke
