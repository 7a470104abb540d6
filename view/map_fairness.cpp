/*
 * Judges whether a map treats its countries alike, and words what falls short as problems tied to
 * a cell. fairnessProblems first has the regions analysed and stops unless they are all sound;
 * then it compares each country's figures with fixed bounds, and last the largest figure with the
 * smallest across countries. The two JSON functions only write figures already worked out, region
 * by region or for the whole map. Ratios and mean distances are whole numbers in thousandths
 * throughout.
 */
#include "map_fairness.hpp"

#include "check_text.hpp"

namespace duke::view {

namespace {

int countryCell(const CountryRecord& country) {
  return cellIndex(country.mapColumn, country.mapRow);
}

// The country whose figure is least (or, with `most`, largest) among the
// regions that hold their country's cell.
template <typename Field>
int extreme(const MapFigures& figures, const RegionReport& report, Field field, bool most) {
  // Countries count from 1, so 0 means that none has been found yet, and is also the result when
  // no region holds its country's cell.
  int found = 0;
  for (int n = 1; n <= kCountryCount; ++n) {
    if (!report.of(n).holdsCountryCell) continue;
    const int value = figures.of(n).*field;
    // The comparisons are strict, so among equal figures the country with the lowest number is
    // kept.
    if (found == 0 ||
        (most ? value > figures.of(found).*field : value < figures.of(found).*field)) {
      found = n;
    }
  }
  return found;
}

}  // namespace

// The problems come country by country in number order, with the two ratios last.
std::vector<RegionProblem> fairnessProblems(const RegionGrid& regions,
                                            const CountryTable& countries) {
  std::vector<RegionProblem> problems;
  const RegionReport report = analyseRegions(regions, countries);
  // An empty list therefore speaks for fairness only when the regions are sound; the caller has to
  // learn of unsound ones from the analysis itself.
  if (!report.allSound()) return problems;
  const MapFigures figures = mapFigures(regions, countries);
  for (int n = 1; n <= kCountryCount; ++n) {
    if (!report.of(n).holdsCountryCell) continue;
    const CountryRecord& country = countries[n];
    const RegionFigures& region = figures.of(n);
    const int home = countryCell(country);
    if (region.depth < kLeastCapitalDepth) {
      // The first cell beside the country's cell that is not its own.
      int touching = home;
      for (const int cell : neighbours(home)) {
        // A negative neighbour stands for no cell and must be skipped before the cast, which would
        // turn it into a huge index.
        if (cell >= 0 && regions.at(static_cast<std::size_t>(cell)) != n) {
          touching = cell;
          break;
        }
      }
      const int owner = regions.at(static_cast<std::size_t>(touching));
      // Only owners 1 to kCountryCount may index the countries; any other value is worded as a
      // cell of no region.
      const std::string other = owner >= 1 && owner <= kCountryCount
                                    ? countryLabel(countries[owner], owner) + "'s region"
                                    : "a cell of no region";
      // This problem is placed on the touching cell, where the map would be changed; the other
      // problems of a country are placed on its own cell.
      problems.push_back({touching, other + " touches the cell " + countryPlace(country) + " of " +
                                        countryLabel(country, n) +
                                        "; every cell beside a country's cell should be its own"});
    }
    if (region.neighbours < kLeastNeighbours) {
      problems.push_back(
          {home,
           countryLabel(country, n) + " has " + std::to_string(region.neighbours) +
               (region.neighbours == 1 ? " neighbouring country" : " neighbouring countries") +
               "; each country should have " + std::to_string(kLeastNeighbours) + " or more"});
    }
    if (region.longestPath > kLongestPathBound) {
      problems.push_back({home, countryLabel(country, n) + "'s region reaches " +
                                    std::to_string(region.longestPath) + " steps from its cell " +
                                    countryPlace(country) + "; a region should reach at most " +
                                    std::to_string(kLongestPathBound)});
    }
  }
  // The ratios, between regions that hold their country's cell.
  const auto ratio = [&](int RegionFigures::*field, int bound, const std::string& what,
                         const std::string& unit) {
    const int large = extreme(figures, report, field, true);
    const int small = extreme(figures, report, field, false);
    // Leaves when no region qualifies or the smallest figure is zero, which the division below
    // could not take.
    if (large == 0 || figures.of(small).*field <= 0) return;
    const int largest = figures.of(large).*field;
    const int smallest = figures.of(small).*field;
    // Cross-multiplied in 64 bits, so nothing is rounded and the bound itself still passes. With a
    // bound of 1500, figures of 30 and 20 give 30000 on both sides and pass, while 31 and 20 do
    // not.
    if (std::int64_t{largest} * 1000 <= std::int64_t{bound} * smallest) return;
    // Rounded up, so the ratio told is above the bound it broke: 3001 against 2000 gives 1501,
    // where rounding down would show 1500.
    const int times = static_cast<int>((std::int64_t{largest} * 1000 + smallest - 1) / smallest);
    // An empty unit marks a figure held in thousandths, which is printed as such; a figure with a
    // unit is printed as a whole count.
    const bool inThousandths = unit.empty();
    problems.push_back(
        {countryCell(countries[large]),
         countryLabel(countries[large], large) + "'s region has a " + what + " of " +
             (inThousandths ? thousandthsText(largest) : std::to_string(largest) + unit) + ", " +
             thousandthsText(times) + " times that of " + countryLabel(countries[small], small) +
             " (" + (inThousandths ? thousandthsText(smallest) : std::to_string(smallest) + unit) +
             "); at most " + thousandthsText(bound) + " times"});
  };
  ratio(&RegionFigures::perimeter, kPerimeterRatioBound, "perimeter", " cell sides");
  ratio(&RegionFigures::meanDistance, kMeanDistanceRatioBound,
        "mean distance of its cells to its country's cell", "");
  return problems;
}

// Starts with a comma because it continues a JSON object that the caller has opened, has put at
// least one member in, and closes itself.
std::string regionFiguresJson(const RegionFigures& region) {
  return ", \"depth\": " + std::to_string(region.depth) +
         ", \"neighbours\": " + std::to_string(region.neighbours) +
         ", \"longestPath\": " + std::to_string(region.longestPath) +
         ", \"perimeter\": " + std::to_string(region.perimeter) +
         ", \"meanDistanceThousandths\": " + std::to_string(region.meanDistance) +
         ", \"thinCells\": " + std::to_string(region.thinCells);
}

std::string mapFiguresJson(const MapFigures& figures, bool regionsWhole) {
  std::string out = "{\"smallestDepth\": " + std::to_string(figures.smallestDepth);
  out += ", \"fewestNeighbours\": " + std::to_string(figures.fewestNeighbours);
  out += ", \"longestPath\": " + std::to_string(figures.longestPath);
  out += ", \"perimeterRatioThousandths\": " + std::to_string(figures.perimeterRatio);
  out += ", \"meanDistanceRatioThousandths\": " + std::to_string(figures.meanDistanceRatio);
  out += ", \"thinCells\": " + std::to_string(figures.thinCells);
  out += ", \"fair\": ";
  // The figures alone cannot make a map fair: the caller must also vouch for whole regions. The
  // closing brace of the object is part of both words.
  out += regionsWhole && figures.fair() ? "true}" : "false}";
  return out;
}

}  // namespace duke::view
