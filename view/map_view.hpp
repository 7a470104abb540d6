// The drawing of a map grid for a terminal.
#pragma once

#include <array>
#include <string>

#include "files/country_record.hpp"
#include "files/map_cell.hpp"
#include "game_files.hpp"
#include "map_grid.hpp"

namespace duke::view {

struct DrawOptions {
  bool colour = false;
  bool unicode = true;  // code page 437 glyphs as Unicode, else ASCII look-alikes
};

// The grid with column and row rulers, then the legend of the ten countries.
[[nodiscard]] std::string drawMap(const std::string& title, const MapGrid& grid,
                                  const CountryTable& countries, const DrawOptions& options);

// The name of a display code in the classic 16-colour text palette.
[[nodiscard]] const char* colourName(int displayCode);
// The SGR sequence that shows a display code on an ANSI terminal.
[[nodiscard]] std::string colourSequence(int displayCode);

}  // namespace duke::view
