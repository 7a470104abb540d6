// A fair map for the ten countries from a seed: every region one 4-connected
// piece that holds its country's cell, 61 or 62 cells each, every cell in a
// region, and borders nearly as short as those of the nearest-country map.
// The same seed gives the same map on every machine.
#pragma once

#include <cstdint>
#include <string>

#include "files/map_regions.hpp"

namespace duke::mapgen {

// 616 cells for ten countries: six regions of 62 and four of 61.
inline constexpr int kSmallRegion = kMapCells / kCountryCount;
inline constexpr int kLargeRegions = kMapCells % kCountryCount;

struct GeneratedMap {
  RegionGrid regions{};
  int attempt = 0;      // 0 unless an earlier try missed a property
  int repairSteps = 0;  // cells traded between neighbours after the growing
};

[[nodiscard]] GeneratedMap generateMap(std::uint64_t seed);

// The map every seed falls back to should all its tries miss: no noise, and
// the large regions going to the first countries.
[[nodiscard]] GeneratedMap fallbackMap();

// Each cell to the nearest country's cell, rows counted twice as far as
// columns, ties to the lower number: the partition the border bound is
// measured against.
[[nodiscard]] RegionGrid nearestCountryRegions();

// The longest total border a generated map may have: 1.3 times that of
// nearestCountryRegions(), rounded down.
[[nodiscard]] int borderLimit();

// True when the map has every property a generated map promises.
[[nodiscard]] bool meetsPromises(const RegionGrid& regions);

// The map source: 14 lines of 44 digits, each ended by CR LF; country 10
// is the digit 0.
[[nodiscard]] std::string mapSourceText(const RegionGrid& regions);

}  // namespace duke::mapgen
