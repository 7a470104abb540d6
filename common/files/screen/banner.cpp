/*
 * Builds a framed box as strings of code page 437 bytes, then sends it to the screen row by row.
 */
#include "files/screen/banner.hpp"

#include <algorithm>
#include <utility>

#include "files/screen/screen.hpp"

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

// A row is 9 spaces, a border, 62 cells and a border, 73 bytes in all; with no insides only the
// two borders remain.
std::vector<std::string> bannerBox(const std::vector<std::string_view>& insides) {
  const auto border = [](char left, char right) {
    std::string line = kIndent;
    line += left;
    line.append(kInside, kHorizontal);
    line += right;
    return line;
  };
  std::vector<std::string> lines;
  lines.push_back(border(kTopLeft, kTopRight));
  for (const std::string_view inside : insides) {
    std::string line = kIndent;
    line += kVertical;
    line += inside.substr(0, kInside);
    // The min keeps the unsigned subtraction from wrapping for a text over 62 characters; one of
    // 60 gets 2 spaces.
    line.append(kInside - std::min(inside.size(), kInside), ' ');
    line += kVertical;
    lines.push_back(std::move(line));
  }
  lines.push_back(border(kBottomLeft, kBottomRight));
  return lines;
}

void showBanner(Screen& screen, const std::vector<std::string_view>& insides) {
  // Each writeLine runs the output hook, so an interrupt can end the program between rows.
  for (const std::string& line : bannerBox(insides)) screen.writeLine(line);
}

}  // namespace duke
