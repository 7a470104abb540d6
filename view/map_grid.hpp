// The map as a grid of cells, from a map source (as the programs would build
// MAP.DAT from it) or from a map file.
#pragma once

#include <array>
#include <string>

#include "files/country_record.hpp"
#include "files/map_cell.hpp"
#include "game_files.hpp"

namespace duke::view {

using MapRows = std::array<std::string, kMapRows>;

// The fourteen rows of a map source's bytes exactly as the programs read
// them, by the game's own line rules.
[[nodiscard]] MapRows mapSourceRows(const Bytes& bytes);

struct MapGrid {
  std::array<MapCell, static_cast<std::size_t>(kMapColumns) * kMapRows> cells;
  int cellsPresent = kMapColumns * kMapRows;  // fewer for a short map file

  [[nodiscard]] const MapCell& at(int column, int row) const {
    return cells.at(static_cast<std::size_t>(kMapColumns) * static_cast<std::size_t>(row - 1) +
                    static_cast<std::size_t>(column - 1));
  }
};

[[nodiscard]] MapGrid gridFromSource(const MapRows& rows, const CountryTable& countries);
// The cells of a map file's first whole records, at most the map's 616.
[[nodiscard]] MapGrid gridFromMapFile(const Bytes& bytes);

}  // namespace duke::view
