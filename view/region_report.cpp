#include "region_report.hpp"

#include "check_text.hpp"

namespace duke::view {

namespace {

std::string at(int cell) {
  return "(" + std::to_string(cell % kMapColumns + 1) + ", " +
         std::to_string(cell / kMapColumns + 1) + ")";
}

std::string countryCell(const CountryRecord& country) {
  return "(" + std::to_string(country.mapColumn) + ", " + std::to_string(country.mapRow) + ")";
}

}  // namespace

RegionReport regionsOf(const MapGrid& grid, const CountryTable& countries) {
  RegionGrid regions{};
  for (int i = 0; i < grid.cellsPresent; ++i) {
    regions.at(static_cast<std::size_t>(i)) = grid.cells.at(static_cast<std::size_t>(i)).mapValue;
  }
  return analyseRegions(regions, countries);
}

std::vector<RegionProblem> regionProblems(const RegionReport& report, const CountryTable& countries,
                                          bool withMissingCells) {
  std::vector<RegionProblem> problems;
  for (int n = 1; n <= kCountryCount; ++n) {
    const Region& region = report.of(n);
    const CountryRecord& country = countries[n];
    if (!region.holdsCountryCell) {
      if (withMissingCells) {
        const int cell = country.mapColumn >= 1 && country.mapColumn <= kMapColumns &&
                                 country.mapRow >= 1 && country.mapRow <= kMapRows
                             ? cellIndex(country.mapColumn, country.mapRow)
                             : 0;
        problems.push_back({cell, countryLabel(country, n) + "'s cell " + countryCell(country) +
                                      " lies outside its region of " +
                                      number(static_cast<std::size_t>(region.cells)) + " cells"});
      }
      continue;
    }
    if (region.pieces <= 1) continue;
    problems.push_back(
        {region.detachedCell, countryLabel(country, n) + "'s region is in " +
                                  number(static_cast<std::size_t>(region.pieces)) +
                                  " pieces: this cell's piece is cut off from its cell " +
                                  countryCell(country) + "; a region should be one piece"});
  }
  return problems;
}

void checkMapFileRegions(const std::string& shown, const MapGrid& grid,
                         const CountryTable& countries, std::vector<Finding>& found) {
  for (const RegionProblem& problem : regionProblems(regionsOf(grid, countries), countries, true)) {
    found.push_back({shown, 0, 0, "cell " + at(problem.cell) + ": " + problem.text});
  }
}

std::string regionLines(const RegionReport& report, const CountryTable& countries) {
  std::string cells = "    cells:";
  for (int n = 1; n <= kCountryCount; ++n) {
    cells += (n == 1 ? " " : ", ") + std::to_string(n) + " " + std::to_string(report.of(n).cells);
  }
  std::string split;
  std::string missing;
  for (int n = 1; n <= kCountryCount; ++n) {
    const Region& region = report.of(n);
    const std::string name = trimmedName(countries[n]);
    if (!region.holdsCountryCell) {
      missing += (missing.empty() ? "" : ", ") + name;
    } else if (region.pieces > 1) {
      split += (split.empty() ? "" : ", ") + name + " (" + std::to_string(region.pieces) + ")";
    }
  }
  std::string line = "    regions of " + std::to_string(report.smallest) + " to " +
                     std::to_string(report.largest) + " cells";
  if (split.empty() && missing.empty()) line += "; each is one piece holding its country's cell";
  if (!split.empty()) line += "; in pieces: " + split;
  if (!missing.empty()) line += "; without their cell: " + missing;
  return cells + "\n" + line + "\n";
}

}  // namespace duke::view
