// The banner boxes both programs show: 73 columns, the borders at columns 10
// and 73, in code page 437 box characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace duke {

class Screen;

// One box: a top border, a row per inside text (each exactly 62
// characters), a bottom border.
std::vector<std::string> bannerBox(const std::vector<std::string_view>& insides);

// Writes the box of those insides on the screen, a line per row.
void showBanner(Screen& screen, const std::vector<std::string_view>& insides);

}  // namespace duke
