// How fair a map is in play, region by region: how deep each country's cell
// lies behind its borders, how many neighbours a country has, and how
// compact its region is. dukemap keeps its maps within the bounds below;
// dukeview shows the figures of any map and reports the bounds it breaks.
#pragma once

#include <array>
#include <string>

#include "files/map_regions.hpp"

namespace duke {

// The bounds a fair map keeps.
inline constexpr int kLeastCapitalDepth = 2;
inline constexpr int kLeastNeighbours = 2;
inline constexpr int kLongestPathBound = 16;
inline constexpr int kPerimeterRatioBound = 1600;     // thousandths
inline constexpr int kMeanDistanceRatioBound = 1500;  // thousandths

// The same bounds as one table, which the printed lines are made from (a
// test gives other bounds and sees them printed).
struct FairnessBounds {
  int leastCapitalDepth = kLeastCapitalDepth;
  int leastNeighbours = kLeastNeighbours;
  int longestPath = kLongestPathBound;
  int perimeterRatio = kPerimeterRatioBound;        // thousandths
  int meanDistanceRatio = kMeanDistanceRatioBound;  // thousandths
};

struct RegionFigures {
  // Steps (up, down, left, right, through any cells) from the country's cell
  // to the nearest cell of another region: 1 when one touches it. 0 when the
  // region misses its country's cell; kMapColumns + kMapRows when no other
  // region exists.
  int depth = 0;
  int neighbours = 0;   // other regions sharing a border with it
  int longestPath = 0;  // most steps inside the region from the country's cell
  int perimeter = 0;    // sides of its cells facing another region or the map edge
  // Mean distance of its cells to the country's cell, rows counted double,
  // in thousandths of a cell, rounded down; 0 for a region without cells.
  int meanDistance = 0;
  int thinCells = 0;  // cells in no 2 x 2 block of the region
};

struct MapFigures {
  std::array<RegionFigures, kCountryCount> regions{};  // country n at index n - 1
  int smallestDepth = 0;
  int fewestNeighbours = 0;
  int longestPath = 0;
  // Largest over smallest, in thousandths, rounded up; 0 when a region has
  // none (no cells).
  int perimeterRatio = 0;
  int meanDistanceRatio = 0;
  int thinCells = 0;

  [[nodiscard]] const RegionFigures& of(int country) const {
    return regions.at(static_cast<std::size_t>(country - 1));
  }
  // True when every bound above is kept.
  [[nodiscard]] bool fair() const;
};

// The country cells come from the countries' positions; a country whose
// position is off the map has a region with depth 0 and no path.
[[nodiscard]] MapFigures mapFigures(const RegionGrid& grid, const CountryTable& countries);

// Thousandths as a decimal of three places: 1334 as "1.334".
[[nodiscard]] std::string thousandthsText(int value);

// Each bound as it is printed beside its figure: ">= 2", "<= 16", and the
// ratios in the fewest places, "<= 1.6".
struct BoundTexts {
  std::string capitalDepth, neighbours, longestPath, perimeterRatio, meanDistanceRatio;
};
[[nodiscard]] BoundTexts boundTexts(const FairnessBounds& bounds = {});

// A ratio bound in thousandths as "<= 1.3": for the bounds of other files.
[[nodiscard]] std::string atMostRatioText(int thousandths);

// Two lines, each indented by four spaces: the shallowest capital, the
// fewest neighbours and the longest path; then the largest over the
// smallest perimeter and mean distance, and the thin cells; each figure
// with its bound.
[[nodiscard]] std::string fairnessLines(const MapFigures& figures,
                                        const FairnessBounds& bounds = {});

}  // namespace duke
