// The regions of a drawn, checked or shown map: each country's cell count,
// whether its region is one piece holding its country's cell, and the
// smallest and largest region. A new figure about the regions goes here, in
// each of the three forms: the lines under map's legend, check's findings
// and show's JSON.
#pragma once

#include <string>
#include <vector>

#include "files/map_figures.hpp"
#include "files/map_regions.hpp"
#include "finding.hpp"
#include "map_grid.hpp"

namespace duke::view {

// The region of each cell of the grid: its mapValue; 0 past the end of a
// short map file.
[[nodiscard]] RegionGrid regionGridOf(const MapGrid& grid);

// The region of each cell of the grid: its mapValue; 0 past the end of a
// short map file.
// The region of each cell of the grid: its mapValue; 0 past the end of a
// short map file.
[[nodiscard]] RegionGrid regionGridOf(const MapGrid& grid);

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
// smallest and largest region and whether each is whole; the countries'
// names shown for the terminal.
[[nodiscard]] std::string regionLines(const RegionReport& report, const CountryTable& countries,
                                      bool unicode);

// The JSON members of show --json for a map: "regions" (each country's
// cells, pieces, whether it holds its cell and its figures of fairness),
// "smallestRegion", "largestRegion" and the map's "figures", each after
// ",\n  ".
[[nodiscard]] std::string regionsJson(const RegionReport& report, const MapFigures& figures,
                                      const CountryTable& countries);

}  // namespace duke::view
