// A game file in readable form, field by field under the records' own
// field names, or as JSON for scripts.
#pragma once

#include <string>

#include "game_files.hpp"
#include "map_view.hpp"

namespace duke::view {

struct ShowOptions {
  bool json = false;
  bool unicode = true;  // for the readable form's texts
};

// The file's bytes shown as the game file it is; a map source is shown by
// the rows the programs read from it, which the caller reads.
[[nodiscard]] std::string showGameFile(const std::string& shownName, const GameFile& file,
                                       const Bytes& bytes, const MapRows* sourceRows,
                                       const ShowOptions& options);

}  // namespace duke::view
