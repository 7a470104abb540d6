// How fair a map is in play, as dukeview shows it: the figures of
// files/map_figures.hpp as problems at a cell where a bound is broken, as
// lines under the map's legend, and as JSON.
#pragma once

#include <string>
#include <vector>

#include "files/map_figures.hpp"
#include "region_report.hpp"

namespace duke::view {

// A country's cell touched by another region, a country with fewer than two
// neighbours, a region reaching too far from its cell, and perimeters or
// mean distances too unlike. Only of a map whose every region is one piece
// holding its country's cell: until then regionProblems says what is wrong,
// and the shapes of broken regions say little.
[[nodiscard]] std::vector<RegionProblem> fairnessProblems(const RegionGrid& regions,
                                                          const CountryTable& countries);

// A region's figures as JSON members, each after ", "; the mean distance
// and the ratios in thousandths, whole numbers as the figures are.
[[nodiscard]] std::string regionFiguresJson(const RegionFigures& region);

// The map's figures as one JSON object; "fair" only when the regions are
// whole (each one piece holding its country's cell) and every bound kept.
[[nodiscard]] std::string mapFiguresJson(const MapFigures& figures, bool regionsWhole);

}  // namespace duke::view
