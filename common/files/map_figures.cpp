/*
 * Measures how evenly the regions of a map lie around their countries' cells, and turns the
 * results into text. mapFigures scans the grid once for sides, neighbours, thin cells and
 * distances, then has reachFigures search outward from each country's cell, and last takes the
 * extremes over the ten regions. Scan and searches share one padded copy of the grid; the searches
 * overwrite it, so the scan has to finish first. Distances and ratios are integers in thousandths.
 */
#include "files/map_figures.hpp"

#include <algorithm>
#include <cstdint>

namespace duke {

namespace {

constexpr std::int64_t squareRoot(std::int64_t value) {  // rounded down
  std::int64_t low = 0;
  // Well above the largest root needed: 43 columns and 13 rows apart give 2525 * 1000000, whose
  // root is 50249.
  std::int64_t high = 1 << 20;
  while (low < high) {
    // Rounded up, so that low = middle makes progress when high is low + 1; rounded down, the loop
    // would not end.
    const std::int64_t middle = (low + high + 1) / 2;
    if (middle * middle <= value) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

// The distance between two cells columns dx and rows dy apart, rows
// counted double, in thousandths of a cell: whole numbers, the same on
// every machine.
using DistanceTable = std::array<std::array<int, kMapRows>, kMapColumns>;
constexpr DistanceTable makeDistances() {
  DistanceTable table{};
  for (int dx = 0; dx < kMapColumns; ++dx) {
    for (int dy = 0; dy < kMapRows; ++dy) {
      // The doubled row distance, squared, gives the factor 4. One column and one row apart: 1 + 4
      // = 5, and the root of 5000000 is 2236.
      const std::int64_t squared = std::int64_t{dx} * dx + std::int64_t{4} * dy * dy;
      table.at(static_cast<std::size_t>(dx)).at(static_cast<std::size_t>(dy)) =
          static_cast<int>(squareRoot(squared * 1000000));
    }
  }
  return table;
}
constexpr DistanceTable kDistances = makeDistances();
static_assert(kDistances[3][0] == 3000 && kDistances[1][1] == 2236);

int ownerAt(const RegionGrid& grid, int column, int row) {  // from 0; -1 off the map
  if (column < 0 || column >= kMapColumns || row < 0 || row >= kMapRows) return -1;
  const int cell = row * kMapColumns + column;
  return grid.at(static_cast<std::size_t>(cell));
}

int ratioUp(int largest, int smallest) {
  if (smallest <= 0) return 0;
  // Rounds up so that a ratio just over a bound cannot pass as equal to it: 16001 to 10000 gives
  // 1601, not 1600.
  return static_cast<int>((std::int64_t{largest} * 1000 + smallest - 1) / smallest);
}

// Depth and the longest path of one region, whose country's cell is home.
void reachFigures(const RegionGrid& grid, PaddedGrid& padded, int country, int home,
                  RegionFigures& out) {
  const int homeColumn = home % kMapColumns;
  const int homeRow = home / kMapColumns;
  // Depth: the nearest cell of another region, by steps through any cells,
  // looked for in rings of growing distance around the country's cell.
  out.depth = kMapColumns + kMapRows;
  // Ring d holds the cells exactly d steps away. Setting depth to d ends all the loops but the
  // innermost, since later rings could only be farther.
  for (int d = 1; d < kMapColumns + kMapRows && out.depth > d; ++d) {
    for (int dc = -d; dc <= d && out.depth > d; ++dc) {
      const int dr = d - std::abs(dc);
      // At the ring's left and right tips dr is 0 and both rows are the same cell, which is
      // harmlessly looked at twice.
      for (const int r : {homeRow - dr, homeRow + dr}) {
        const int owner = ownerAt(grid, homeColumn + dc, r);
        if (owner >= 0 && owner != country) out.depth = d;
      }
    }
  }
  // The longest path: breadth first inside the region from its country's
  // cell, one ring of steps after the other. Cells are marked reached in the
  // padded grid (the regions do not overlap, so one grid serves them all).
  std::array<std::int16_t, kMapCells> queue;
  int head = 0;
  int tail = 0;
  // Marks run from -2 to -11, apart from the border's -1 and the numbers 0 to 10, so the one
  // comparison with country below turns away the border, other regions and cells already reached.
  const auto mark = static_cast<std::int16_t>(-1 - country);
  const int start = paddedIndex(home);
  queue[static_cast<std::size_t>(tail++)] = static_cast<std::int16_t>(start);
  padded[static_cast<std::size_t>(start)] = mark;
  int here = 0;
  for (int ringEnd = tail; head < tail; ++here, ringEnd = tail) {
    for (; head < ringEnd; ++head) {
      const int cell = queue[static_cast<std::size_t>(head)];
      for (const int n : {cell - 1, cell + 1, cell - kPaddedColumns, cell + kPaddedColumns}) {
        if (padded[static_cast<std::size_t>(n)] != country) continue;
        // Marked when queued, not when taken out, so a cell enters the queue once and kMapCells
        // places are enough.
        padded[static_cast<std::size_t>(n)] = mark;
        queue[static_cast<std::size_t>(tail++)] = static_cast<std::int16_t>(n);
      }
    }
  }
  // here counts the rings, the country's cell being the first: three cells in a row with the
  // country's cell at one end make 3 rings, a path of 2 steps.
  out.longestPath = std::max(out.longestPath, here - 1);
}

}  // namespace

// A ratio of 0 means that some region has no value to compare; it would slip under the upper
// bound, hence the tests for more than 0.
bool MapFigures::fair() const {
  return smallestDepth >= kLeastCapitalDepth && fewestNeighbours >= kLeastNeighbours &&
         longestPath <= kLongestPathBound && perimeterRatio > 0 &&
         perimeterRatio <= kPerimeterRatioBound && meanDistanceRatio > 0 &&
         meanDistanceRatio <= kMeanDistanceRatioBound;
}

std::string thousandthsText(int value) {
  std::string fraction = std::to_string(value % 1000);
  // Keeps the leading zeros the remainder loses: 1034 leaves "34", which becomes "034". The value
  // must not be negative.
  fraction.insert(0, 3 - fraction.size(), '0');
  return std::to_string(value / 1000) + "." + fraction;
}

std::string atMostRatioText(int thousandths) {
  std::string text = thousandthsText(thousandths);
  while (text.back() == '0') text.pop_back();
  // The zeros stop at the point, so whole digits survive: 2000 goes from "2.000" to "2." and then
  // "2".
  if (text.back() == '.') text.pop_back();
  return "<= " + text;
}

BoundTexts boundTexts(const FairnessBounds& bounds) {
  return {">= " + std::to_string(bounds.leastCapitalDepth),
          ">= " + std::to_string(bounds.leastNeighbours),
          "<= " + std::to_string(bounds.longestPath), atMostRatioText(bounds.perimeterRatio),
          atMostRatioText(bounds.meanDistanceRatio)};
}

// The bounds given here affect the printed text alone; MapFigures::fair keeps to the constants.
std::string fairnessLines(const MapFigures& figures, const FairnessBounds& bounds) {
  const BoundTexts bound = boundTexts(bounds);
  return "    capital depth " + std::to_string(figures.smallestDepth) + " (" + bound.capitalDepth +
         "), neighbours " + std::to_string(figures.fewestNeighbours) + " (" + bound.neighbours +
         "), longest path " + std::to_string(figures.longestPath) + " (" + bound.longestPath +
         ")\n    perimeters x " + thousandthsText(figures.perimeterRatio) + " (" +
         bound.perimeterRatio + "), mean distances x " +
         thousandthsText(figures.meanDistanceRatio) + " (" + bound.meanDistanceRatio + "); " +
         std::to_string(figures.thinCells) + " thin cells\n";
}

MapFigures mapFigures(const RegionGrid& grid, const CountryTable& countries) {
  MapFigures figures;
  std::array<int, kCountryCount> homes{};
  for (int n = 1; n <= kCountryCount; ++n) {
    const CountryRecord& country = countries[n];
    const bool onMap = country.mapColumn >= 1 && country.mapColumn <= kMapColumns &&
                       country.mapRow >= 1 && country.mapRow <= kMapRows;
    homes.at(static_cast<std::size_t>(n - 1)) =
        onMap ? cellIndex(country.mapColumn, country.mapRow) : -1;
  }
  // Every cell once: its side of the perimeter, its neighbours, its 2 x 2
  // blocks and its distance to its country's cell.
  std::array<int, kCountryCount> cells{};
  std::array<std::int64_t, kCountryCount> distances{};
  std::array<std::array<bool, kCountryCount + 1>, kCountryCount> beside{};
  PaddedGrid padded = paddedGrid(grid);
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 0; column < kMapColumns; ++column) {
      const int at = (row + 1) * kPaddedColumns + column + 1;
      const auto value = [&](int offset) {
        const int place = at + offset;
        return padded[static_cast<std::size_t>(place)];
      };
      const int country = value(0);
      // Cells without a country are left out, which also keeps index within the arrays.
      if (country < 1 || country > kCountryCount) continue;
      const auto index = static_cast<std::size_t>(country - 1);
      RegionFigures& region = figures.regions[index];
      ++cells[index];
      const int home = homes[index];
      // Without a home the distance sum stays 0, so the mean is 0 and the map's mean distance
      // ratio becomes 0, which fair rejects.
      if (home >= 0) {
        distances[index] +=
            kDistances[static_cast<std::size_t>(std::abs(column - home % kMapColumns))]
                      [static_cast<std::size_t>(std::abs(row - home / kMapColumns))];
      }
      const int left = value(-1);
      const int right = value(1);
      const int up = value(-kPaddedColumns);
      const int down = value(kPaddedColumns);
      for (const int other : {left, right, up, down}) {
        if (other == country) continue;
        ++region.perimeter;
        // The map edge (-1) and cells of no country (0) add to the perimeter but are not
        // neighbours.
        if (other >= 1 && other <= kCountryCount)
          beside[index][static_cast<std::size_t>(other)] = true;
      }
      // In a 2 x 2 block of the region: one of the four blocks holding it.
      const bool sameLeft = left == country;
      const bool sameRight = right == country;
      const bool sameUp = up == country;
      const bool sameDown = down == country;
      // A block needs two sides at a right angle and the diagonal cell between them.
      const bool inBlock = (sameLeft && sameUp && value(-1 - kPaddedColumns) == country) ||
                           (sameLeft && sameDown && value(-1 + kPaddedColumns) == country) ||
                           (sameRight && sameUp && value(1 - kPaddedColumns) == country) ||
                           (sameRight && sameDown && value(1 + kPaddedColumns) == country);
      region.thinCells += inBlock ? 0 : 1;
    }
  }
  for (int n = 1; n <= kCountryCount; ++n) {
    const auto index = static_cast<std::size_t>(n - 1);
    RegionFigures& region = figures.regions.at(index);
    region.neighbours =
        static_cast<int>(std::count(beside.at(index).begin(), beside.at(index).end(), true));
    region.meanDistance =
        cells.at(index) > 0 ? static_cast<int>(distances.at(index) / cells.at(index)) : 0;
    const int home = homes.at(index);
    // Otherwise depth and longestPath stay 0, and that depth brings smallestDepth down to 0.
    if (home >= 0 && grid.at(static_cast<std::size_t>(home)) == n) {
      reachFigures(grid, padded, n, home, region);
    }
    figures.thinCells += region.thinCells;
  }
  // Finds the regions with the least (first) and greatest (second) value of the given field.
  const auto by = [&](auto field) {
    return std::minmax_element(
        figures.regions.begin(), figures.regions.end(),
        [&](const RegionFigures& a, const RegionFigures& b) { return a.*field < b.*field; });
  };
  figures.smallestDepth = by(&RegionFigures::depth).first->depth;
  figures.fewestNeighbours = by(&RegionFigures::neighbours).first->neighbours;
  figures.longestPath = by(&RegionFigures::longestPath).second->longestPath;
  const auto perimeters = by(&RegionFigures::perimeter);
  figures.perimeterRatio = ratioUp(perimeters.second->perimeter, perimeters.first->perimeter);
  const auto means = by(&RegionFigures::meanDistance);
  figures.meanDistanceRatio = ratioUp(means.second->meanDistance, means.first->meanDistance);
  return figures;
}

}  // namespace duke
