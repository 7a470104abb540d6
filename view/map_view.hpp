// The map as a grid of cells, from a map source (as the programs would build
// MAP.DAT from it) or from a map file, and its drawing for a terminal.
#pragma once

#include <array>
#include <string>

#include "files/country_record.hpp"
#include "files/map_cell.hpp"
#include "game_files.hpp"

namespace duke::view {

using MapRows = std::array<std::string, kMapRows>;

// The fourteen rows of a map source exactly as the programs read them,
// through the game's own text reader. False with a message on failure.
[[nodiscard]] bool readMapSourceRows(const std::string& path, MapRows& rows, std::string& error);

struct MapGrid {
  std::array<MapCell, static_cast<std::size_t>(kMapColumns) * kMapRows> cells;
  int cellsPresent = kMapColumns * kMapRows;  // fewer for a short map file

  [[nodiscard]] const MapCell& at(int column, int row) const {
    return cells.at(static_cast<std::size_t>(kMapColumns) * static_cast<std::size_t>(row - 1) +
                    static_cast<std::size_t>(column - 1));
  }
};

[[nodiscard]] MapGrid gridFromSource(const MapRows& rows, const CountryTable& countries);
[[nodiscard]] MapGrid gridFromMapFile(const Bytes& bytes);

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
