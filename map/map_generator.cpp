#include "map_generator.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <queue>
#include <vector>

#include "random.hpp"

namespace duke::mapgen {

namespace {

// Positions are kept in sixteenths of a cell, so the warp below can move a
// cell by less than a cell and everything stays an integer.
constexpr std::int64_t kScale = 16;
// A console cell is about twice as tall as it is wide: rows count double.
constexpr std::int64_t kRowWeight = 2;

// The warp: a coarse lattice of random shifts, blended between its points,
// moves each cell a little before its distance to the countries is taken;
// the borders bend with it.
constexpr int kLatticeColumns = 8;  // cells between lattice points
constexpr int kLatticeRows = 4;
constexpr int kLatticeWidth = (kMapColumns + 2 * kLatticeColumns - 2) / kLatticeColumns + 1;
constexpr int kLatticeHeight = (kMapRows + 2 * kLatticeRows - 2) / kLatticeRows + 1;
constexpr std::size_t kLatticePoints = std::size_t{kLatticeWidth} * kLatticeHeight;
constexpr std::int64_t kLatticeCellArea = std::int64_t{kLatticeColumns} * kLatticeRows;

constexpr int kTries = 4;                                // then the fallback map
constexpr std::int64_t kWarp[kTries] = {48, 32, 16, 8};  // largest shift, in sixteenths
constexpr int kStartRounds = 64;
constexpr int kWeightRounds = 8;
constexpr int kMostRepairSteps = 2000;
// Far above any cost, and small enough to keep the keys of the growing positive.
constexpr std::int64_t kMostWeight = std::int64_t{1} << 30;

struct Site {
  int column;  // from 0
  int row;
};

std::array<Site, kCountryCount> sites() {
  std::array<Site, kCountryCount> out{};
  for (int n = 1; n <= kCountryCount; ++n) {
    const CountryRecord country = makeCountryRecord(static_cast<std::int16_t>(n));
    out.at(static_cast<std::size_t>(n - 1)) = {country.mapColumn - 1, country.mapRow - 1};
  }
  return out;
}

const std::array<Site, kCountryCount>& countrySites() {
  static const std::array<Site, kCountryCount> kSites = sites();
  return kSites;
}

const CountryTable& countryTable() {
  static const CountryTable kTable = makeCountryTable();
  return kTable;
}

int siteCell(int region) {
  const Site& s = countrySites().at(static_cast<std::size_t>(region - 1));
  return s.row * kMapColumns + s.column;
}

// The up to four neighbours of a cell; -1 past the edge.
std::array<int, 4> neighbours(int cell) {
  const int column = cell % kMapColumns;
  const int row = cell / kMapColumns;
  return {column > 0 ? cell - 1 : -1, column + 1 < kMapColumns ? cell + 1 : -1,
          row > 0 ? cell - kMapColumns : -1, row + 1 < kMapRows ? cell + kMapColumns : -1};
}

std::uint8_t& at(RegionGrid& grid, int cell) { return grid.at(static_cast<std::size_t>(cell)); }
std::uint8_t at(const RegionGrid& grid, int cell) {
  return grid.at(static_cast<std::size_t>(cell));
}

// What it costs to give each cell to each region: the squared distance from
// the warped cell to the country's cell.
class Costs {
 public:
  Costs(Random& random, std::int64_t warp) {
    std::array<std::array<std::int64_t, 2>, kLatticePoints> lattice{};
    for (auto& point : lattice) {
      for (std::int64_t& shift : point) shift = warp > 0 ? random.between(-warp, warp) : 0;
    }
    // The lattice's origin moves too, so its points fall elsewhere each map.
    const int offsetColumn = static_cast<int>(random.below(kLatticeColumns));
    const int offsetRow = static_cast<int>(random.below(kLatticeRows));
    for (int cell = 0; cell < kMapCells; ++cell) {
      const int x = cell % kMapColumns + offsetColumn;
      const int y = cell / kMapColumns + offsetRow;
      const int gx = x / kLatticeColumns, fx = x % kLatticeColumns;
      const int gy = y / kLatticeRows, fy = y % kLatticeRows;
      std::array<std::int64_t, 2> moved{};
      for (std::size_t axis = 0; axis < 2; ++axis) {
        auto point = [&](int px, int py) {
          const int index = py * kLatticeWidth + px;
          return lattice.at(static_cast<std::size_t>(index)).at(axis);
        };
        const std::int64_t blend = point(gx, gy) * (kLatticeColumns - fx) * (kLatticeRows - fy) +
                                   point(gx + 1, gy) * fx * (kLatticeRows - fy) +
                                   point(gx, gy + 1) * (kLatticeColumns - fx) * fy +
                                   point(gx + 1, gy + 1) * fx * fy;
        moved.at(axis) = blend / kLatticeCellArea;
      }
      const std::int64_t px = (cell % kMapColumns) * kScale + moved[0];
      const std::int64_t py = (cell / kMapColumns) * kScale + moved[1];
      for (int n = 0; n < kCountryCount; ++n) {
        const Site& s = countrySites().at(static_cast<std::size_t>(n));
        const std::int64_t dx = px - s.column * kScale;
        const std::int64_t dy = kRowWeight * (py - s.row * kScale);
        const int index = cell * kCountryCount + n;
        cost_.at(static_cast<std::size_t>(index)) = dx * dx + dy * dy;
      }
    }
  }

  // region: 1 to 10.
  [[nodiscard]] std::int64_t of(int cell, int region) const {
    return cost_.at(static_cast<std::size_t>(cell * kCountryCount + region - 1));
  }

 private:
  std::array<std::int64_t, static_cast<std::size_t>(kMapCells) * kCountryCount> cost_{};
};

using Weights = std::array<std::int64_t, kCountryCount>;
using Sizes = std::array<int, kCountryCount>;

// Every region grows from its country's cell, always into a cell beside it,
// taking next whichever free cell is cheapest for some region (its cost less
// the region's weight). Grown this way each region is one piece.
RegionGrid grow(const Costs& costs, const Weights& weights) {
  // A claim packed in one number that orders claims by key, then cell, then
  // region: the key (made positive) above 14 bits of cell and region.
  constexpr int kCellBits = 10;
  constexpr int kRegionBits = 4;
  constexpr std::int64_t kKeyOffset = std::int64_t{1} << 40;
  static_assert(kMapCells <= 1 << kCellBits && kCountryCount < 1 << kRegionBits);
  std::vector<std::uint64_t> storage;
  storage.reserve(static_cast<std::size_t>(kMapCells) * 2);
  std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<>> claims(
      std::greater<>(), std::move(storage));
  RegionGrid grid{};
  // A cell's cost for a region is fixed, so each region offers for a cell once.
  std::array<std::uint16_t, kMapCells> offered{};
  auto offer = [&](int from, int region) {
    const auto bit = static_cast<std::uint16_t>(1U << static_cast<unsigned>(region));
    for (const int n : neighbours(from)) {
      if (n < 0 || at(grid, n) != 0 || (offered.at(static_cast<std::size_t>(n)) & bit) != 0) {
        continue;
      }
      offered.at(static_cast<std::size_t>(n)) |= bit;
      const std::int64_t key =
          costs.of(n, region) - weights.at(static_cast<std::size_t>(region - 1)) + kKeyOffset;
      claims.push((static_cast<std::uint64_t>(key) << (kCellBits + kRegionBits)) |
                  (static_cast<std::uint64_t>(n) << kRegionBits) |
                  static_cast<std::uint64_t>(region));
    }
  };
  for (int region = 1; region <= kCountryCount; ++region) {
    at(grid, siteCell(region)) = static_cast<std::uint8_t>(region);
  }
  for (int region = 1; region <= kCountryCount; ++region) offer(siteCell(region), region);
  while (!claims.empty()) {
    const std::uint64_t claim = claims.top();
    claims.pop();
    const int cell = static_cast<int>((claim >> kRegionBits) & ((1U << kCellBits) - 1));
    const int region = static_cast<int>(claim & ((1U << kRegionBits) - 1));
    if (at(grid, cell) != 0) continue;
    at(grid, cell) = static_cast<std::uint8_t>(region);
    offer(cell, region);
  }
  return grid;
}

Sizes sizesOf(const RegionGrid& grid) {
  Sizes sizes{};
  for (const std::uint8_t value : grid) ++sizes.at(value - 1U);
  return sizes;
}

int excess(const Sizes& sizes, const Sizes& capacity) {
  int total = 0;
  for (std::size_t i = 0; i < sizes.size(); ++i) total += std::abs(sizes.at(i) - capacity.at(i));
  return total;
}

// True when the region stays one piece without this cell.
bool staysWhole(const RegionGrid& grid, int cell) {
  const std::uint8_t region = at(grid, cell);
  int first = -1;
  int around = 0;
  for (const int n : neighbours(cell)) {
    if (n >= 0 && at(grid, n) == region) {
      ++around;
      if (first < 0) first = n;
    }
  }
  if (around <= 1) return true;
  // A flood from one neighbour, around the cell, must reach the others.
  std::array<bool, kMapCells> seen{};
  std::array<int, kMapCells> todo{};
  int size = 0;
  seen.at(static_cast<std::size_t>(cell)) = true;
  seen.at(static_cast<std::size_t>(first)) = true;
  todo.at(static_cast<std::size_t>(size++)) = first;
  int found = 1;
  while (size > 0 && found < around) {
    const int c = todo.at(static_cast<std::size_t>(--size));
    for (const int n : neighbours(c)) {
      if (n < 0 || seen.at(static_cast<std::size_t>(n)) || at(grid, n) != region) continue;
      seen.at(static_cast<std::size_t>(n)) = true;
      todo.at(static_cast<std::size_t>(size++)) = n;
      for (const int m : neighbours(cell)) found += m == n ? 1 : 0;
    }
  }
  return found == around;
}

// How good a cell of region `from` is to hand to its neighbour `to`: the
// change in border length first (shorter is better), then the change in cost.
struct Hand {
  int cell = -1;
  int change = 0;
  std::int64_t cost = 0;

  [[nodiscard]] bool betterThan(const Hand& o) const {
    if (o.cell < 0) return true;
    if (change != o.change) return change < o.change;
    return cost < o.cost;
  }
};

// Region `from`'s cell beside region `to`, or none.
Hand handOf(const RegionGrid& grid, const Costs& costs, int cell, int to) {
  const int from = at(grid, cell);
  Hand hand{cell, 0, costs.of(cell, to) - costs.of(cell, from)};
  bool besideTo = false;
  for (const int n : neighbours(cell)) {
    if (n < 0) continue;
    hand.change += at(grid, n) == from ? 1 : 0;
    if (at(grid, n) == to) {
      --hand.change;
      besideTo = true;
    }
  }
  if (!besideTo) hand.cell = -1;
  return hand;
}

// For every pair of regions, the best cell the first can hand to the second:
// one beside the second, not the country's cell, whose loss keeps the first
// whole. -1 where there is none.
using HandTable = std::array<std::array<int, kCountryCount + 1>, kCountryCount + 1>;

HandTable handTable(const RegionGrid& grid, const Costs& costs) {
  std::array<std::array<Hand, kCountryCount + 1>, kCountryCount + 1> best{};
  for (int cell = 0; cell < kMapCells; ++cell) {
    const int from = at(grid, cell);
    if (cell == siteCell(from)) continue;
    int whole = -1;  // not yet known
    for (const int n : neighbours(cell)) {
      if (n < 0 || at(grid, n) == from) continue;
      const int to = at(grid, n);
      const Hand hand = handOf(grid, costs, cell, to);
      Hand& held = best.at(static_cast<std::size_t>(from)).at(static_cast<std::size_t>(to));
      if (held.cell == cell || !hand.betterThan(held)) continue;
      if (whole < 0) whole = staysWhole(grid, cell) ? 1 : 0;
      if (whole == 1) held = hand;
    }
  }
  HandTable table{};
  for (std::size_t f = 0; f < table.size(); ++f) {
    for (std::size_t t = 0; t < table.size(); ++t) table.at(f).at(t) = best.at(f).at(t).cell;
  }
  return table;
}

// Trades cells along a chain of neighbouring regions, from one with too
// many to one with too few, until every region has its size. Each step keeps
// every region whole. False when no chain is left.
bool balance(RegionGrid& grid, const Costs& costs, const Sizes& capacity, int& steps) {
  for (;;) {
    Sizes sizes = sizesOf(grid);
    if (excess(sizes, capacity) == 0) return true;
    // Breadth first over the regions, from all that have too many.
    std::array<int, kCountryCount + 1> cameFrom{};
    std::vector<int> queue;
    for (int r = 1; r <= kCountryCount; ++r) {
      if (sizes.at(static_cast<std::size_t>(r - 1)) >
          capacity.at(static_cast<std::size_t>(r - 1))) {
        cameFrom.at(static_cast<std::size_t>(r)) = r;
        queue.push_back(r);
      }
    }
    const HandTable hands = handTable(grid, costs);
    int end = 0;
    for (std::size_t q = 0; q < queue.size() && end == 0; ++q) {
      const int from = queue[q];
      for (int to = 1; to <= kCountryCount && end == 0; ++to) {
        if (cameFrom.at(static_cast<std::size_t>(to)) != 0) continue;
        if (hands.at(static_cast<std::size_t>(from)).at(static_cast<std::size_t>(to)) < 0) continue;
        cameFrom.at(static_cast<std::size_t>(to)) = from;
        queue.push_back(to);
        if (sizes.at(static_cast<std::size_t>(to - 1)) <
            capacity.at(static_cast<std::size_t>(to - 1)))
          end = to;
      }
    }
    if (end == 0) return false;
    // Hand over from the start of the chain on, each cell chosen afresh as
    // the regions change under the chain.
    std::vector<int> chain;
    for (int r = end; cameFrom.at(static_cast<std::size_t>(r)) != r;
         r = cameFrom.at(static_cast<std::size_t>(r))) {
      chain.push_back(r);
    }
    int from = cameFrom.at(static_cast<std::size_t>(chain.back()));
    for (auto to = chain.rbegin(); to != chain.rend(); ++to) {
      const int cell =
          to == chain.rbegin()
              ? hands.at(static_cast<std::size_t>(from)).at(static_cast<std::size_t>(*to))
              : handTable(grid, costs)
                    .at(static_cast<std::size_t>(from))
                    .at(static_cast<std::size_t>(*to));
      if (cell < 0) break;
      at(grid, cell) = static_cast<std::uint8_t>(*to);
      from = *to;
      if (++steps > kMostRepairSteps) return false;
    }
  }
}

}  // namespace

RegionGrid nearestCountryRegions() {
  RegionGrid grid{};
  for (int cell = 0; cell < kMapCells; ++cell) {
    std::int64_t best = 0;
    for (int n = 1; n <= kCountryCount; ++n) {
      const Site& s = countrySites().at(static_cast<std::size_t>(n - 1));
      const std::int64_t dx = cell % kMapColumns - s.column;
      const std::int64_t dy = kRowWeight * (cell / kMapColumns - s.row);
      const std::int64_t d = dx * dx + dy * dy;
      if (n == 1 || d < best) {
        best = d;
        at(grid, cell) = static_cast<std::uint8_t>(n);
      }
    }
  }
  return grid;
}

int borderLimit() {
  static const int kLimit = borderLength(nearestCountryRegions()) * 13 / 10;
  return kLimit;
}

bool meetsPromises(const RegionGrid& regions) {
  const RegionReport report = analyseRegions(regions, countryTable());
  return report.allSound() && report.smallest >= kSmallRegion &&
         report.largest <= kSmallRegion + 1 && borderLength(regions) <= borderLimit() &&
         std::all_of(regions.begin(), regions.end(), [](std::uint8_t v) { return v >= 1; });
}

namespace {

struct Fit {
  Weights weights{};
  RegionGrid grid{};
  int excess = kMapCells;
};

// One weight per region, raised while it is too small and lowered while it
// is too large, from the given weights on; the closest the rounds came.
Fit fitWeights(const Costs& costs, const Sizes& capacity, Weights weights, int rounds) {
  Fit best;
  for (int round = 0; round < rounds && best.excess > 0; ++round) {
    const RegionGrid grid = grow(costs, weights);
    const Sizes sizes = sizesOf(grid);
    const int e = excess(sizes, capacity);
    if (e < best.excess) best = {weights, grid, e};
    for (std::size_t i = 0; i < weights.size(); ++i) {
      weights.at(i) = std::clamp<std::int64_t>(
          weights.at(i) + (capacity.at(i) - sizes.at(i)) * kScale * kScale / 2, -kMostWeight,
          kMostWeight);
    }
  }
  return best;
}

Sizes fixedCapacities() {
  Sizes capacity{};
  for (std::size_t i = 0; i < capacity.size(); ++i) {
    capacity.at(i) = kSmallRegion + (static_cast<int>(i) < kLargeRegions ? 1 : 0);
  }
  return capacity;
}

// The weights that fit the map without warp: every map starts from them,
// as its warp moves the borders only a little.
const Weights& startingWeights() {
  static const Weights kWeights = [] {
    Random unused(0);
    return fitWeights(Costs(unused, 0), fixedCapacities(), Weights{}, kStartRounds).weights;
  }();
  return kWeights;
}

GeneratedMap tryMap(Random& random, std::int64_t warp, const Sizes& capacity) {
  const Costs costs(random, warp);
  GeneratedMap map;
  map.regions = fitWeights(costs, capacity, startingWeights(), kWeightRounds).grid;
  if (!balance(map.regions, costs, capacity, map.repairSteps)) map.regions.fill(0);
  return map;
}

}  // namespace

GeneratedMap fallbackMap() {
  Random unused(0);
  return tryMap(unused, 0, fixedCapacities());
}

GeneratedMap generateMap(std::uint64_t seed) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    std::uint64_t mix = seed + static_cast<std::uint64_t>(attempt) * 0xD1B54A32D192ED03ULL;
    Random random(splitMix(mix));
    // Which six regions get the 62nd cell.
    std::array<int, kCountryCount> order{};
    for (std::size_t i = 0; i < order.size(); ++i) order.at(i) = static_cast<int>(i);
    random.shuffle(order);
    Sizes capacity{};
    for (std::size_t i = 0; i < order.size(); ++i) {
      capacity.at(static_cast<std::size_t>(order.at(i))) =
          kSmallRegion + (static_cast<int>(i) < kLargeRegions ? 1 : 0);
    }
    GeneratedMap map = tryMap(random, kWarp[attempt], capacity);
    map.attempt = attempt;
    if (meetsPromises(map.regions)) return map;
  }
  GeneratedMap map = fallbackMap();
  map.attempt = kTries;
  return map;
}

std::string mapSourceText(const RegionGrid& regions) {
  std::string text;
  text.reserve(static_cast<std::size_t>(kMapRows) * (kMapColumns + 2));
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      text += static_cast<char>('0' + at(regions, cellIndex(column, row)) % 10);
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace duke::mapgen
