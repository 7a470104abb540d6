// The figures of a map's fairness: those of the nearest-country map against
// the values measured of it by other means, and small maps that break each
// bound.
#include <gtest/gtest.h>

#include "files/map_figures.hpp"
#include "support/map_properties.hpp"

namespace duke::testing {
namespace {

RegionGrid nearestCountryGrid() {
  const Owners owners = nearestCountryOwners();
  RegionGrid grid{};
  for (std::size_t i = 0; i < grid.size(); ++i)
    grid.at(i) = static_cast<std::uint8_t>(owners.at(i));
  return grid;
}

// Every cell to country `fill`, but the cells within `radius` steps of
// country `country`'s cell to that country.
RegionGrid islandMap(int country, int radius, int fill) {
  const CountryPlace place = kCountryPlaces.at(static_cast<std::size_t>(country - 1));
  RegionGrid grid{};
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      const bool near = std::abs(column - place.column) + std::abs(row - place.row) <= radius;
      grid.at(static_cast<std::size_t>(cellIndex(column, row))) =
          static_cast<std::uint8_t>(near ? country : fill);
    }
  }
  return grid;
}

TEST(MapFigures, OfTheNearestCountryMapAreThoseMeasuredOfIt) {
  const MapFigures figures = mapFigures(nearestCountryGrid(), makeCountryTable());
  EXPECT_EQ(figures.smallestDepth, 3);
  EXPECT_EQ(figures.of(1).depth, 4);
  EXPECT_EQ(figures.fewestNeighbours, 2);
  EXPECT_EQ(figures.of(10).neighbours, 6);  // Saxony, in the middle
  EXPECT_EQ(figures.longestPath, 11);
  EXPECT_EQ(figures.of(5).longestPath, 11);
  EXPECT_EQ(figures.of(9).perimeter, 32);  // Westphalia: 12 of them on the map edge
  EXPECT_EQ(figures.of(10).perimeter, 48);
  EXPECT_EQ(figures.perimeterRatio, 1500);  // 48 / 32
  EXPECT_EQ(figures.of(6).meanDistance, 4031);
  EXPECT_EQ(figures.of(3).meanDistance, 5065);
  EXPECT_EQ(figures.meanDistanceRatio, 1257);  // 5065 / 4031, rounded up
  EXPECT_EQ(figures.thinCells, 10);
  EXPECT_TRUE(figures.fair());
}

TEST(MapFigures, EachBrokenBoundIsSeen) {
  RegionGrid touched = nearestCountryGrid();
  // Brunswick's cell (14, 3) with a cell of Brandenburg beside it.
  touched.at(static_cast<std::size_t>(cellIndex(15, 3))) = 2;
  const MapFigures shallow = mapFigures(touched, makeCountryTable());
  EXPECT_EQ(shallow.of(1).depth, 1);
  EXPECT_EQ(shallow.smallestDepth, 1);
  EXPECT_FALSE(shallow.fair());

  // Hesse an island of radius 2 in Saxony: one neighbour, depth 3, and
  // Saxony's cells reach far from its country's cell.
  const MapFigures island = mapFigures(islandMap(8, 2, 10), makeCountryTable());
  EXPECT_EQ(island.of(8).neighbours, 1);
  EXPECT_EQ(island.of(8).depth, 3);
  EXPECT_EQ(island.of(8).longestPath, 2);
  EXPECT_EQ(island.of(8).perimeter, 20);
  EXPECT_EQ(island.of(8).thinCells, 4);  // the four tips of the diamond
  EXPECT_EQ(island.of(10).neighbours, 1);
  EXPECT_EQ(island.of(10).longestPath, 24 + 7);  // from (20, 8) to the corner (44, 1)
  EXPECT_EQ(island.fewestNeighbours, 0);         // countries without cells
  EXPECT_EQ(island.perimeterRatio, 0);           // ... and without perimeter
  EXPECT_FALSE(island.fair());
}

TEST(MapFigures, ACountryOffTheMapOrWithoutItsCellHasNoDepthOrPath) {
  CountryTable countries = makeCountryTable();
  countries[3].mapColumn = 45;
  RegionGrid grid = nearestCountryGrid();
  grid.at(static_cast<std::size_t>(cellIndex(41, 9))) = 3;  // Bohemia's cell to Pomerania
  const MapFigures figures = mapFigures(grid, countries);
  EXPECT_EQ(figures.of(3).depth, 0);
  EXPECT_EQ(figures.of(3).longestPath, 0);
  EXPECT_EQ(figures.of(3).meanDistance, 0);
  EXPECT_EQ(figures.of(4).depth, 0);
  EXPECT_EQ(figures.of(4).longestPath, 0);
  EXPECT_GT(figures.of(4).perimeter, 0);
  EXPECT_EQ(figures.smallestDepth, 0);
  EXPECT_FALSE(figures.fair());
}

// The lines dukeview prints under a map take each bound from the table of
// bounds: another bound is printed as it is, a ratio in the fewest places.
TEST(MapFigures, TheFairnessLinesPrintTheBoundsTheyAreGiven) {
  const MapFigures figures = mapFigures(nearestCountryGrid(), makeCountryTable());
  struct Case {
    FairnessBounds bounds;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {{},
       "capital depth 3 (>= 2), neighbours 2 (>= 2), longest path 11 (<= 16)",
       "perimeters x 1.500 (<= 1.6), mean distances x 1.257 (<= 1.5); 10 thin cells"},
      {{3, 4, 15, 1250, 2000},
       "capital depth 3 (>= 3), neighbours 2 (>= 4), longest path 11 (<= 15)",
       "perimeters x 1.500 (<= 1.25), mean distances x 1.257 (<= 2); 10 thin cells"},
      {{2, 2, 16, 1601, 1010},
       "capital depth 3 (>= 2), neighbours 2 (>= 2), longest path 11 (<= 16)",
       "perimeters x 1.500 (<= 1.601), mean distances x 1.257 (<= 1.01); 10 thin cells"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fairnessLines(figures, c.bounds),
              std::string("    ") + c.first + "\n    " + c.second + "\n");
  }
}

}  // namespace
}  // namespace duke::testing
