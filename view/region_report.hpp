// The regions of a drawn, checked or shown map: each country's cell count,
// whether its region is one piece holding its country's cell, and the
// smallest and largest region.
#pragma once

#include <string>
#include <vector>

#include "check.hpp"
#include "files/map_regions.hpp"
#include "map_view.hpp"

namespace duke::view {

// The region of each cell of the grid: its mapValue; 0 past the end of a
// short map file.
[[nodiscard]] RegionReport regionsOf(const MapGrid& grid, const CountryTable& countries);

// A region split into pieces, or one without its country's cell, at the
// cell (row by row, from 0) a finding points to.
struct RegionProblem {
  int cell;
  std::string text;
};
[[nodiscard]] std::vector<RegionProblem> regionProblems(const RegionReport& report,
                                                        const CountryTable& countries,
                                                        bool withMissingCells);

// The region problems of a whole map file, as findings about MAP.DAT.
void checkMapFileRegions(const std::string& shown, const MapGrid& grid,
                         const CountryTable& countries, std::vector<Finding>& found);

// Two lines under the map's legend: the cells of each country, then the
// smallest and largest region and whether each is whole.
[[nodiscard]] std::string regionLines(const RegionReport& report, const CountryTable& countries);

}  // namespace duke::view
