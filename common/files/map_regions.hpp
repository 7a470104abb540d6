// The regions of a map: the cells of each country's number, as a map source
// or MAP.DAT gives them. Whether each is one 4-connected piece that holds the
// country's cell, how large it is, and how long the borders between them are.
#pragma once

#include <array>
#include <cstdint>

#include "files/country_record.hpp"
#include "files/map_cell.hpp"

namespace duke {

inline constexpr int kMapCells = kMapColumns * kMapRows;

// The region (country number 1 to 10) of each cell, row by row; 0 where
// a cell has none (past the end of a short map file).
using RegionGrid = std::array<std::uint8_t, kMapCells>;

// The index of cell (column, row) in a RegionGrid, both counted from 1.
[[nodiscard]] constexpr int cellIndex(int column, int row) {
  return kMapColumns * (row - 1) + (column - 1);
}

// The up to four cells beside a cell (RegionGrid indices): left, right,
// above, below; -1 past the edge.
[[nodiscard]] constexpr std::array<int, 4> neighbours(int cell) {
  const int column = cell % kMapColumns;
  const int row = cell / kMapColumns;
  return {column > 0 ? cell - 1 : -1, column + 1 < kMapColumns ? cell + 1 : -1,
          row > 0 ? cell - kMapColumns : -1, row + 1 < kMapRows ? cell + kMapColumns : -1};
}

struct Region {
  int cells = 0;
  int pieces = 0;  // 4-connected pieces; 0 for a region with no cells
  bool holdsCountryCell = false;
  // The first cell, row by row, of a piece without the country's cell; -1
  // when there is none.
  int detachedCell = -1;

  [[nodiscard]] bool sound() const { return pieces == 1 && holdsCountryCell; }
};

struct RegionReport {
  std::array<Region, kCountryCount> regions{};  // country n at index n - 1
  int smallest = 0;
  int largest = 0;

  [[nodiscard]] const Region& of(int country) const {
    return regions.at(static_cast<std::size_t>(country - 1));
  }
  [[nodiscard]] bool allSound() const;
};

// The country cells come from the countries' positions.
[[nodiscard]] RegionReport analyseRegions(const RegionGrid& grid, const CountryTable& countries);

// The grid inside a border of -1, so that the four neighbours of a cell are
// read without checks: cell (column, row), both from 0, lies at
// (row + 1) * kPaddedColumns + column + 1.
inline constexpr int kPaddedColumns = kMapColumns + 2;
inline constexpr int kPaddedCells = kPaddedColumns * (kMapRows + 2);
using PaddedGrid = std::array<std::int16_t, kPaddedCells>;
[[nodiscard]] PaddedGrid paddedGrid(const RegionGrid& grid);
[[nodiscard]] constexpr int paddedIndex(int cell) {  // cell a RegionGrid index
  return (cell / kMapColumns + 1) * kPaddedColumns + cell % kMapColumns + 1;
}

// The number of 4-adjacent cell pairs that lie in different regions.
[[nodiscard]] constexpr int borderLength(const RegionGrid& grid) {
  int length = 0;
  for (int cell = 0; cell < kMapCells; ++cell) {
    const std::uint8_t here = grid.at(static_cast<std::size_t>(cell));
    const int right = cell + 1;
    const int below = cell + kMapColumns;
    if (cell % kMapColumns + 1 < kMapColumns && grid.at(static_cast<std::size_t>(right)) != here)
      ++length;
    if (below < kMapCells && grid.at(static_cast<std::size_t>(below)) != here) ++length;
  }
  return length;
}

}  // namespace duke
