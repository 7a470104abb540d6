// A fair map for the ten countries from a seed: 61 or 62 cells for every
// country, each region one 4-connected piece around its country's cell,
// which lies at least two steps behind its borders, every country with at
// least two neighbours, compact regions (the bounds of files/map_figures.hpp)
// and borders nearly as short as those of the nearest-country map.
// The same seed gives the same map on every machine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/map_figures.hpp"
#include "files/map_regions.hpp"

namespace duke::mapgen {

// 616 cells for ten countries: six regions of 62 and four of 61.
inline constexpr int kSmallRegion = kMapCells / kCountryCount;
inline constexpr int kLargeRegions = kMapCells % kCountryCount;

// How far a try bends the map away from the plain least-squares partition:
// each region's centre is moved by up to `shift` sixteenths of a cell from
// its country's cell (half as far in rows, which count double), and each
// cell by up to `warp` sixteenths, smoothly from cell to cell.
struct Strength {
  int shift = 0;
  int warp = 0;
};

struct GeneratedMap {
  RegionGrid regions{};
  int attempt = 0;  // the tries that missed a promise before this one
  int moves = 0;    // cells moved to make every region its exact size
};

// How many tries a seed has before it falls back to fallbackMap().
inline constexpr std::size_t kTryCount = 6;

[[nodiscard]] GeneratedMap generateMap(std::uint64_t seed);

// One try of a seed's stream at the given strength, kept or not: for the
// benchmark's measure of strength against shape.
[[nodiscard]] GeneratedMap tryStrength(std::uint64_t seed, Strength strength);

// The weights every try starts from: one per region, those that fit the
// map without bending (fallbackMap's), so that a try's bending moves them
// only a little. Any start gives the same map; a close one gives it in
// fewer rounds and moves.
[[nodiscard]] std::array<std::int64_t, kCountryCount> startingWeights();
// The weights found again: `rounds` rounds of fitting from none, on the
// unbent map with the large regions going to the first countries.
[[nodiscard]] std::array<std::int64_t, kCountryCount> findStartingWeights(int rounds);

// The map every seed falls back to should all its tries miss: no bending,
// and the large regions going to the first countries.
[[nodiscard]] GeneratedMap fallbackMap();

// Each cell to the nearest country's cell, rows counted twice as far as
// columns, ties to the lower number: the partition the border bound is
// measured against.
[[nodiscard]] RegionGrid nearestCountryRegions();

// The longest total border a generated map may have: kBorderRatioBound
// thousandths of that of nearestCountryRegions(), rounded down.
inline constexpr int kBorderRatioBound = 1300;
[[nodiscard]] int borderLimit();

// Still a new map each game: over many seeds, a seed's map and that of a
// seed far from it differ in a median of kLeastDifferingCells cells or more,
// and at most kMostFixedCells cells (the country cells and the four beside
// each are 50 of them) have one owner in every map.
inline constexpr int kLeastDifferingCells = 80;
inline constexpr int kMostFixedCells = 100;

// True when the map has every property a generated map promises.
[[nodiscard]] bool meetsPromises(const RegionGrid& regions);

// The map source: 14 lines of 44 digits, each ended by CR LF; country 10
// is the digit 0.
[[nodiscard]] std::string mapSourceText(const RegionGrid& regions);

}  // namespace duke::mapgen
