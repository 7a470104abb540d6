/*
 * Counts each country's cells and finds whether they hang together. The grid is copied into a
 * bordered one, which a flood fill then uses up: first from the countries' own cells, then from
 * whatever is left. That order lets the second pass take each piece it finds as detached. Both
 * passes share the padded grid's marks and the report's piece counts.
 */
#include "files/map_regions.hpp"

#include <algorithm>

namespace duke {

bool RegionReport::allSound() const {
  return std::all_of(regions.begin(), regions.end(), [](const Region& r) { return r.sound(); });
}

PaddedGrid paddedGrid(const RegionGrid& grid) {
  PaddedGrid padded;
  padded.fill(-1);
  for (int row = 0; row < kMapRows; ++row) {
    const auto from = grid.begin() + static_cast<std::ptrdiff_t>(row) * kMapColumns;
    std::copy(from, from + kMapColumns,
              padded.begin() + static_cast<std::ptrdiff_t>(row + 1) * kPaddedColumns + 1);
  }
  return padded;
}

RegionReport analyseRegions(const RegionGrid& grid, const CountryTable& countries) {
  RegionReport report;
  for (const std::uint8_t value : grid) {
    if (value >= 1 && value <= kCountryCount) ++report.regions[value - 1U].cells;
  }
  // Pieces: a flood from every country's cell, then from every cell not yet
  // reached, so the pieces found later are the detached ones. Reached cells
  // are marked in the padded grid by their value's negative (below -1).
  PaddedGrid padded = paddedGrid(grid);
  // Room enough: a cell is marked before it is pushed, so it enters the stack at most once.
  std::array<std::int16_t, kMapCells> todo;
  const auto flood = [&](int start) {  // the RegionGrid index; false if nothing to flood
    const int at = paddedIndex(start);
    const int value = padded[static_cast<std::size_t>(at)];
    if (value < 1 || value > kCountryCount) return false;
    ++report.regions[static_cast<std::size_t>(value - 1)].pieces;
    // Country 3 is marked -4 and country 1 is marked -2, so no mark equals the border's -1 or a
    // value still to be flooded.
    const auto mark = static_cast<std::int16_t>(-1 - value);
    int size = 0;
    todo[static_cast<std::size_t>(size++)] = static_cast<std::int16_t>(at);
    padded[static_cast<std::size_t>(at)] = mark;
    while (size > 0) {
      const int cell = todo[static_cast<std::size_t>(--size)];
      for (const int n : {cell - 1, cell + 1, cell - kPaddedColumns, cell + kPaddedColumns}) {
        if (padded[static_cast<std::size_t>(n)] != value) continue;
        padded[static_cast<std::size_t>(n)] = mark;
        todo[static_cast<std::size_t>(size++)] = static_cast<std::int16_t>(n);
      }
    }
    return true;
  };
  for (int n = 1; n <= kCountryCount; ++n) {
    const CountryRecord& country = countries[n];
    const bool onMap = country.mapColumn >= 1 && country.mapColumn <= kMapColumns &&
                       country.mapRow >= 1 && country.mapRow <= kMapRows;
    // The second pass still counts this country's pieces, and all of them are detached.
    if (!onMap) continue;
    const int cell = cellIndex(country.mapColumn, country.mapRow);
    Region& region = report.regions[static_cast<std::size_t>(n - 1)];
    region.holdsCountryCell = grid[static_cast<std::size_t>(cell)] == n;
    if (region.holdsCountryCell) flood(cell);
  }
  for (int cell = 0; cell < kMapCells; ++cell) {
    // False for cells of value 0 and for those already reached, so each success is one new piece.
    if (!flood(cell)) continue;
    Region& region = report.regions[grid[static_cast<std::size_t>(cell)] - 1U];
    if (region.detachedCell < 0) region.detachedCell = cell;
  }
  // A region without cells takes part, which makes smallest 0.
  const auto [low, high] =
      std::minmax_element(report.regions.begin(), report.regions.end(),
                          [](const Region& a, const Region& b) { return a.cells < b.cells; });
  report.smallest = low->cells;
  report.largest = high->cells;
  return report;
}

}  // namespace duke
