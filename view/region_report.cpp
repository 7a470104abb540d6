/*
 * Turns a grid's cells into region numbers, has them analysed, and reports the result as problems,
 * as text lines and as JSON. regionGridOf is the common first step for a grid, so drawings and
 * checks judge the same numbers. regionProblems is shared by the checks of map sources and map
 * files, which differ in whether it should report a country's cell outside its region. The text
 * and JSON functions take a finished report and analyse nothing.
 */
#include "region_report.hpp"

#include <utility>

#include "check_text.hpp"
#include "json_text.hpp"
#include "map_fairness.hpp"

namespace duke::view {

namespace {

// Takes an index from 0 and gives column and row from 1.
std::string at(int cell) { return position(cell % kMapColumns + 1, cell / kMapColumns + 1); }

}  // namespace

RegionGrid regionGridOf(const MapGrid& grid) {
  // Starts with zeros, so the cells a short map file lacks belong to no country and are not
  // counted towards a region.
  RegionGrid regions{};
  for (int i = 0; i < grid.cellsPresent; ++i) {
    regions.at(static_cast<std::size_t>(i)) = grid.cells.at(static_cast<std::size_t>(i)).mapValue;
  }
  return regions;
}

RegionReport regionsOf(const MapGrid& grid, const CountryTable& countries) {
  return analyseRegions(regionGridOf(grid), countries);
}

// Gives at most one problem for a country, in order of their numbers.
std::vector<RegionProblem> regionProblems(const RegionReport& report, const CountryTable& countries,
                                          bool withMissingCells) {
  std::vector<RegionProblem> problems;
  for (int n = 1; n <= kCountryCount; ++n) {
    const Region& region = report.of(n);
    const CountryRecord& country = countries[n];
    if (!region.holdsCountryCell) {
      if (withMissingCells) {
        // The record's place is tested before it becomes an index, as a wrong one could point
        // outside the grid. The problem then falls back to cell 0, the top left, while its text
        // still gives the place in the record.
        const int cell = country.mapColumn >= 1 && country.mapColumn <= kMapColumns &&
                                 country.mapRow >= 1 && country.mapRow <= kMapRows
                             ? cellIndex(country.mapColumn, country.mapRow)
                             : 0;
        problems.push_back({cell, countryLabel(country, n) + "'s cell " + countryPlace(country) +
                                      " lies outside its region of " +
                                      number(static_cast<std::size_t>(region.cells)) + " cells"});
      }
      // Without the country's cell in the region there is no main piece from which others could be
      // cut off, so the pieces are not reported.
      continue;
    }
    // A country with several detached pieces still gets one problem, placed at the cell the
    // analysis recorded for it.
    if (region.pieces <= 1) continue;
    problems.push_back(
        {region.detachedCell, countryLabel(country, n) + "'s region is in " +
                                  number(static_cast<std::size_t>(region.pieces)) +
                                  " pieces: this cell's piece is cut off from its cell " +
                                  countryPlace(country) + "; a region should be one piece"});
  }
  return problems;
}

void checkMapFileRegions(const std::string& shown, const MapGrid& grid,
                         const CountryTable& countries, std::vector<Finding>& found) {
  // Passes true because nothing else in this function reports a country's cell outside its region.
  std::vector<RegionProblem> problems = regionProblems(regionsOf(grid, countries), countries, true);
  // A short file's missing cells are a finding of their own.
  if (grid.cellsPresent == kMapCells) {
    for (RegionProblem& problem : fairnessProblems(regionGridOf(grid), countries)) {
      problems.push_back(std::move(problem));
    }
  }
  for (const RegionProblem& problem : problems) {
    // The place is written into the text as a map cell, and line and column stay 0, since the file
    // holds records and not lines of text.
    found.push_back({shown, 0, 0, "cell " + at(problem.cell) + ": " + problem.text});
  }
}

// The lists are appended piece by piece, as position is.
std::string regionLines(const RegionReport& report, const CountryTable& countries, bool unicode) {
  std::string cells = "    cells:";
  for (int n = 1; n <= kCountryCount; ++n) {
    cells += n == 1 ? " " : ", ";
    cells += std::to_string(n);
    cells += ' ';
    cells += std::to_string(report.of(n).cells);
  }
  std::string split;
  std::string missing;
  for (int n = 1; n <= kCountryCount; ++n) {
    const Region& region = report.of(n);
    const std::string name = shownText(trimmedName(countries[n]), unicode);
    // A country goes into one list at most: when its cell is missing, that is told and the number
    // of pieces is not.
    if (!region.holdsCountryCell) {
      if (!missing.empty()) missing += ", ";
      missing += name;
    } else if (region.pieces > 1) {
      if (!split.empty()) split += ", ";
      split += name;
      split += " (";
      split += std::to_string(region.pieces);
      split += ')';
    }
  }
  std::string line = "    regions of ";
  line += std::to_string(report.smallest);
  line += " to ";
  line += std::to_string(report.largest);
  line += " cells";
  // Said only when both lists are empty. Otherwise one or both follow, as in "; in pieces: " with
  // a name and "(2)" for a region in two pieces.
  if (split.empty() && missing.empty()) line += "; each is one piece holding its country's cell";
  if (!split.empty()) line += "; in pieces: " + split;
  if (!missing.empty()) line += "; without their cell: " + missing;
  return cells + "\n" + line + "\n";
}

// Gives a fragment, not a whole document: it starts with a comma and leaves the enclosing object
// open, so the caller must have written a member before it and must close the object after it. The
// report and the figures should come from the same regions, as they are joined country by country.
std::string regionsJson(const RegionReport& report, const MapFigures& figures,
                        const CountryTable& countries) {
  std::string json = ",\n  \"regions\": ";
  // The array writes into the same string as the lines below, so each item must be announced
  // before its text is added, and the array closed before the next member.
  JsonArray array(json);
  for (int n = 1; n <= kCountryCount; ++n) {
    const Region& region = report.of(n);
    array.nextItem();
    json += "{\"country\": " + std::to_string(n) + ", \"name\": ";
    appendJsonString(json, trimmedName(countries[n]));
    json += ", \"cells\": " + std::to_string(region.cells) +
            ", \"pieces\": " + std::to_string(region.pieces) + ", \"holdsCountryCell\": ";
    json += region.holdsCountryCell ? "true" : "false";
    // These members bring their own leading comma, so they must follow at least one other member
    // of the object.
    json += regionFiguresJson(figures.of(n));
    json += '}';
  }
  array.close();
  json += ",\n  \"smallestRegion\": " + std::to_string(report.smallest) +
          ",\n  \"largestRegion\": " + std::to_string(report.largest);
  json += ",\n  \"figures\": " + mapFiguresJson(figures, report.allSound());
  return json;
}

}  // namespace duke::view
