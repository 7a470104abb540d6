#include "files/map_regions.hpp"

#include <algorithm>
#include <vector>

namespace duke {

bool RegionReport::allSound() const {
  return std::all_of(regions.begin(), regions.end(), [](const Region& r) { return r.sound(); });
}

RegionReport analyseRegions(const RegionGrid& grid, const CountryTable& countries) {
  RegionReport report;
  for (const std::uint8_t value : grid) {
    if (value >= 1 && value <= kCountryCount) ++report.regions.at(value - 1U).cells;
  }
  // Pieces: a flood from every country's cell, then from every cell not yet
  // reached, so the pieces found later are the detached ones.
  std::array<bool, kMapCells> reached{};
  std::array<int, kMapCells> todo{};
  std::vector<int> starts;
  for (int n = 1; n <= kCountryCount; ++n) {
    const CountryRecord& country = countries[n];
    const bool onMap = country.mapColumn >= 1 && country.mapColumn <= kMapColumns &&
                       country.mapRow >= 1 && country.mapRow <= kMapRows;
    if (!onMap) continue;
    const int cell = cellIndex(country.mapColumn, country.mapRow);
    Region& region = report.regions.at(static_cast<std::size_t>(n - 1));
    region.holdsCountryCell = grid.at(static_cast<std::size_t>(cell)) == n;
    if (region.holdsCountryCell) starts.push_back(cell);
  }
  const std::size_t countryStarts = starts.size();
  for (int cell = 0; cell < kMapCells; ++cell) starts.push_back(cell);
  for (std::size_t s = 0; s < starts.size(); ++s) {
    const int start = starts[s];
    const std::uint8_t value = grid.at(static_cast<std::size_t>(start));
    if (reached.at(static_cast<std::size_t>(start)) || value < 1 || value > kCountryCount) continue;
    Region& region = report.regions.at(value - 1U);
    ++region.pieces;
    if (s >= countryStarts && region.detachedCell < 0) region.detachedCell = start;
    int size = 0;
    todo.at(static_cast<std::size_t>(size++)) = start;
    reached.at(static_cast<std::size_t>(start)) = true;
    while (size > 0) {
      const int cell = todo.at(static_cast<std::size_t>(--size));
      const int column = cell % kMapColumns;
      const int row = cell / kMapColumns;
      const int next[4] = {column > 0 ? cell - 1 : -1, column + 1 < kMapColumns ? cell + 1 : -1,
                           row > 0 ? cell - kMapColumns : -1,
                           row + 1 < kMapRows ? cell + kMapColumns : -1};
      for (const int n : next) {
        if (n < 0 || reached.at(static_cast<std::size_t>(n)) ||
            grid.at(static_cast<std::size_t>(n)) != value) {
          continue;
        }
        reached.at(static_cast<std::size_t>(n)) = true;
        todo.at(static_cast<std::size_t>(size++)) = n;
      }
    }
  }
  const auto [low, high] =
      std::minmax_element(report.regions.begin(), report.regions.end(),
                          [](const Region& a, const Region& b) { return a.cells < b.cells; });
  report.smallest = low->cells;
  report.largest = high->cells;
  return report;
}

int borderLength(const RegionGrid& grid) {
  int length = 0;
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      const std::uint8_t here = grid.at(static_cast<std::size_t>(cellIndex(column, row)));
      if (column < kMapColumns &&
          grid.at(static_cast<std::size_t>(cellIndex(column + 1, row))) != here) {
        ++length;
      }
      if (row < kMapRows && grid.at(static_cast<std::size_t>(cellIndex(column, row + 1))) != here) {
        ++length;
      }
    }
  }
  return length;
}

}  // namespace duke
