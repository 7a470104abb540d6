// Helpers for the dukeview tests: running it, a sound map source to spoil,
// and splitting output into lines.
#pragma once

#include <string>
#include <vector>

#include "support/expected_game_bytes.hpp"
#include "support/game_folder.hpp"
#include "support/map_properties.hpp"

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
  const Owners owners = nearestCountryOwners();
  std::vector<std::string> lines;
  for (int row = 0; row < kMapSourceRows; ++row) {
    std::string line;
    for (int column = 0; column < kMapSourceColumns; ++column) {
      line += static_cast<char>(
          '0' + owners[static_cast<std::size_t>(row * kMapSourceColumns + column)] % 10);
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace duke::testing
