// Checking a game folder: the map source against the reader's rules, and
// the game files against their layouts and each other.
#pragma once

#include <string>
#include <vector>

#include "game_files.hpp"
#include "map_view.hpp"

namespace duke::view {

struct Finding {
  std::string file;
  int line = 0;    // 0 when the finding is about the whole file
  int column = 0;  // 0 when it is about a whole line
  std::string text;

  [[nodiscard]] std::string format() const;
};

// The map source's bytes and the rows the programs read from them.
[[nodiscard]] std::vector<Finding> checkMapSource(const std::string& name, const Bytes& bytes,
                                                  const MapRows& rows);

// Every game file in the folder and the map source; the number of files
// looked at goes to filesChecked.
[[nodiscard]] std::vector<Finding> checkGameFolder(const std::string& folder, int& filesChecked);

}  // namespace duke::view
