// Helpers for the dukeview tests: running it, a sound map source to spoil,
// and splitting output into lines.
#pragma once

#include <string>
#include <vector>

#include "support/expected_game_bytes.hpp"
#include "support/game_folder.hpp"

namespace duke::testing {

inline RunResult runView(const fs::path& folder, std::vector<std::string> args,
                         std::vector<std::string> env = {"LC_ALL=C.UTF-8"}) {
  RunOptions options;
  options.args = std::move(args);
  options.env = std::move(env);
  return runHeadless(DUKEVIEW_PATH, folder, options);
}

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Fourteen lines of 44 digits in which every country's cell lies in the
// region of its own number: each cell takes the number of the nearest
// country (10 written as "0").
inline std::vector<std::string> soundMapLines() {
  std::vector<std::string> lines;
  for (int row = 1; row <= 14; ++row) {
    std::string line;
    for (int column = 1; column <= 44; ++column) {
      int best = 0;
      int bestDistance = 1 << 30;
      for (int n = 0; n < 10; ++n) {
        const auto& place = expected::kCountries.at(static_cast<std::size_t>(n));
        const int dc = place.column - column;
        const int dr = place.row - row;
        const int distance = dc * dc + 4 * dr * dr;
        if (distance < bestDistance) {
          bestDistance = distance;
          best = n;
        }
      }
      line += static_cast<char>('0' + (best + 1) % 10);
    }
    lines.push_back(line);
  }
  return lines;
}

inline std::string joinLines(const std::vector<std::string>& lines, const std::string& end) {
  std::string out;
  for (const std::string& line : lines) out += line + end;
  return out;
}

}  // namespace duke::testing
