// How dukemap draws a map. The ten country cells and the four cells beside
// each are fixed to their country (kFixedCells: no capital touches a foreign
// cell); the other 566 cells go to the regions by the cheapest assignment in
// which every region has exactly its 61 or 62 cells, the cost of a cell being
// its squared distance (rows counted double) to its region's centre
// (Costs). Without bending this is the least-squares partition, as compact
// as exact sizes allow.
//
// Each try bends it two ways, both seeded: every region's centre moves up
// to 2.5 cells from its country's cell (Strength::shift, in sixteenths of a
// cell: 40), and every cell up to 2.25 cells (Strength::warp: 36), smoothly,
// through a coarse lattice of random shifts. The assignment (Balancer) is
// found by one weight per region fitted in a few rounds, from constant
// weights that fit the unbent map (kStartingWeights), then single cells
// moved along the cheapest chain of regions until the sizes are exact. Then
// it is drawn once more with each cell's cost lowered for each neighbour it
// has in a region (Costs::pullTowards), which smooths the borders (thin
// cells: median 14 before, 10 after).
//
// A try that misses a promise (files/map_figures.hpp, and the sizes and
// border of map_generator.hpp) is drawn again from the same seed's stream,
// three times at full strength, then weaker (kTries); after six misses the
// seed gets the unbent map (fallbackMap). Only integers, so the same seed
// gives the same bytes on every machine.
#include "map_generator.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "random.hpp"

namespace duke::mapgen {

namespace {

// Positions are kept in sixteenths of a cell, so a region's centre and the
// warp can move by less than a cell and everything stays an integer.
constexpr std::int64_t kScale = 16;
// A console cell is about twice as tall as it is wide: rows count double.
constexpr std::int64_t kRowWeight = 2;

struct Site {
  int column;  // from 0
  int row;
};

constexpr std::array<Site, kCountryCount> kSites = [] {
  std::array<Site, kCountryCount> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    out.at(i) = {kCountryPlaces.at(i).column - 1, kCountryPlaces.at(i).row - 1};
  }
  return out;
}();

constexpr int siteCell(std::size_t region) {  // region from 0
  return kSites.at(region).row * kMapColumns + kSites.at(region).column;
}

constexpr RegionGrid makeNearestCountryRegions() {
  RegionGrid grid{};
  for (int cell = 0; cell < kMapCells; ++cell) {
    std::int64_t best = 0;
    for (std::size_t n = 0; n < kSites.size(); ++n) {
      const std::int64_t dx = cell % kMapColumns - kSites.at(n).column;
      const std::int64_t dy = kRowWeight * (cell / kMapColumns - kSites.at(n).row);
      const std::int64_t d = dx * dx + dy * dy;
      if (n == 0 || d < best) {
        best = d;
        grid.at(static_cast<std::size_t>(cell)) = static_cast<std::uint8_t>(n + 1);
      }
    }
  }
  return grid;
}
constexpr RegionGrid kNearestCountryRegions = makeNearestCountryRegions();
constexpr int kBorderLimit = borderLength(kNearestCountryRegions) * kBorderRatioBound / 1000;

// The cells that belong to their country in every map: its own cell and the
// up to four beside it, so no country's cell touches a foreign one. 0 for
// the others.
constexpr RegionGrid kFixedCells = [] {
  RegionGrid grid{};
  for (std::size_t n = 0; n < kSites.size(); ++n) {
    const int home = siteCell(n);
    grid.at(static_cast<std::size_t>(home)) = static_cast<std::uint8_t>(n + 1);
    for (const int cell : neighbours(home)) {
      if (cell >= 0) grid.at(static_cast<std::size_t>(cell)) = static_cast<std::uint8_t>(n + 1);
    }
  }
  return grid;
}();
constexpr int kFixedCount = static_cast<int>(
    std::count_if(kFixedCells.begin(), kFixedCells.end(), [](std::uint8_t v) { return v != 0; }));
static_assert(kFixedCount == 5 * kCountryCount, "every country's cell has four neighbours");

// The cells whose region is drawn, row by row.
constexpr int kFreeCount = kMapCells - kFixedCount;
constexpr std::array<std::int16_t, kFreeCount> kFreeCells = [] {
  std::array<std::int16_t, kFreeCount> out{};
  std::size_t i = 0;
  for (int cell = 0; cell < kMapCells; ++cell) {
    if (kFixedCells.at(static_cast<std::size_t>(cell)) == 0) {
      out.at(i++) = static_cast<std::int16_t>(cell);
    }
  }
  return out;
}();

// The free cells' rows of costs are padded to a multiple of eight, so the
// loops over them have no tail and are done several cells at a time.
constexpr std::size_t kPaddedCount = (std::size_t{kFreeCount} + 7) / 8 * 8;
// And a cell's costs for the regions to a multiple of four, for the same.
constexpr std::size_t kPaddedRegions = (std::size_t{kCountryCount} + 3) / 4 * 4;
using CellCosts = std::array<std::int32_t, kPaddedRegions>;

// The warp: a coarse lattice of random shifts, blended between its points,
// moves each cell a little before its distance to the regions' centres is
// taken; the borders bend with it.
constexpr int kLatticeColumns = 8;  // cells between lattice points
constexpr int kLatticeRows = 4;
constexpr int kLatticeWidth = (kMapColumns + 2 * kLatticeColumns - 2) / kLatticeColumns + 1;
constexpr int kLatticeHeight = (kMapRows + 2 * kLatticeRows - 2) / kLatticeRows + 1;
constexpr std::size_t kLatticePoints = std::size_t{kLatticeWidth} * kLatticeHeight;
constexpr std::int64_t kLatticeCellArea = std::int64_t{kLatticeColumns} * kLatticeRows;

// The tries of a seed, strongest first, then the fallback map.
constexpr std::array<Strength, kTryCount> kTries = {{
    {40, 36},
    {40, 36},
    {40, 36},
    {32, 28},
    {24, 20},
    {12, 12},
}};
// The mean distance bound kept with a little room, so that a reading of the
// figures in other arithmetic (rounded otherwise) finds it kept too.
constexpr int kMeanDistanceRatioKept = kMeanDistanceRatioBound - 5;
constexpr int kWeightRounds = 4;
constexpr int kSmoothingWeightRounds = 2;  // from the weights of the first drawing
constexpr std::int64_t kWeightStep = kScale * kScale / 2;
constexpr int kMostMoves = 400;
// The weights' range, decided here: far above any cost (below 2^21), and
// small enough that a cost's key less kKeyed times a weight (assign) is a
// whole number of 32 bits. A try's weights never come near it: they start
// within 2^15 and move by at most kWeightStep for each free cell in each
// of its rounds.
constexpr std::int64_t kMostWeight = std::int64_t{1} << 26;
constexpr int kSmoothingPasses = 1;
constexpr std::int32_t kPull = 2048;

using Sizes = std::array<int, kCountryCount>;
using Weights = std::array<std::int64_t, kCountryCount>;

// The weights that fit the map without bending: 60 rounds of fitting from
// none find them (findStartingWeights; `dukemap_bench --starting-weights`
// says whether these are still what it finds). Every try starts from them,
// as its bending moves the weights only a little. Any start gives the same
// map; a close one gives it in fewer rounds and moves.
constexpr Weights kStartingWeights = {6912, -7168, -21888, -14336, -11392,
                                      3968, 15232, 17152,  13440,  -1920};

// What it costs to give each free cell to each region: the squared
// distance from the warped cell to the region's moved centre.
class Costs {
 public:
  Costs(Random& random, Strength strength) {
    // By axis, padded like a cell's costs (the padding's costs are never
    // count); well inside 32 bits, as is every distance squared below.
    std::array<std::int32_t, kPaddedRegions> centreColumn{};
    std::array<std::int32_t, kPaddedRegions> centreRow{};
    for (std::size_t n = 0; n < kCountryCount; ++n) {
      const std::int64_t shift = strength.shift;
      centreColumn.at(n) =
          static_cast<std::int32_t>(kSites.at(n).column * kScale + random.between(-shift, shift));
      centreRow.at(n) = static_cast<std::int32_t>(kSites.at(n).row * kScale +
                                                  random.between(-shift / 2, shift / 2));
    }
    std::array<std::array<std::int64_t, 2>, kLatticePoints> lattice{};
    for (auto& point : lattice) {
      for (std::int64_t& w : point) w = random.between(-strength.warp, strength.warp);
    }
    // The lattice's origin moves too, so its points fall elsewhere each map.
    const int offsetColumn = static_cast<int>(random.below(kLatticeColumns));
    const int offsetRow = static_cast<int>(random.below(kLatticeRows));
    for (auto& keys : keyed_) std::fill(keys.begin() + kFreeCount, keys.end(), 0);
    for (std::size_t i = 0; i < kFreeCells.size(); ++i) {
      const int cell = kFreeCells[i];
      const int x = cell % kMapColumns + offsetColumn;
      const int y = cell / kMapColumns + offsetRow;
      const int gx = x / kLatticeColumns;
      const int fx = x % kLatticeColumns;
      const int gy = y / kLatticeRows;
      const int fy = y % kLatticeRows;
      std::array<std::int64_t, 2> moved{};
      for (std::size_t axis = 0; axis < 2; ++axis) {
        auto point = [&](int px, int py) {
          const int index = py * kLatticeWidth + px;
          return lattice[static_cast<std::size_t>(index)][axis];
        };
        const std::int64_t blend = point(gx, gy) * (kLatticeColumns - fx) * (kLatticeRows - fy) +
                                   point(gx + 1, gy) * fx * (kLatticeRows - fy) +
                                   point(gx, gy + 1) * (kLatticeColumns - fx) * fy +
                                   point(gx + 1, gy + 1) * fx * fy;
        moved[axis] = blend / kLatticeCellArea;
      }
      const auto px = static_cast<std::int32_t>((cell % kMapColumns) * kScale + moved[0]);
      const auto py = static_cast<std::int32_t>((cell / kMapColumns) * kScale + moved[1]);
      CellCosts& cost = byCell_[i];
      for (std::size_t n = 0; n < cost.size(); ++n) {
        const std::int32_t dx = px - centreColumn[n];
        const std::int32_t dy = static_cast<std::int32_t>(kRowWeight) * (py - centreRow[n]);
        cost[n] = dx * dx + dy * dy;
      }
      for (std::size_t n = 0; n < kCountryCount; ++n) {
        keyed_[n][i] = cost[n] * kKeyed + static_cast<std::int32_t>(n);
      }
    }
  }

  // Free cell i's (an index into kFreeCells) cost for every region.
  [[nodiscard]] const CellCosts& ofCell(std::size_t i) const { return byCell_[i]; }
  // Every free cell's cost for region n times kKeyed, plus n: the least
  // of a cell's keys less kKeyed times the weights is its cheapest region,
  // ties to the lower number, and the key's low bits tell that region.
  static constexpr std::int32_t kKeyed = 16;
  static_assert(kCountryCount <= kKeyed);
  [[nodiscard]] const std::array<std::int32_t, kPaddedCount>& keyedForRegion(std::size_t n) const {
    return keyed_[n];
  }

  // Cheaper by kPull for each neighbour a cell has in a region of the
  // given map: borders of the map drawn again with these costs are
  // smoother, with fewer lone cells and spurs.
  void pullTowards(const RegionGrid& regions) {
    for (std::size_t i = 0; i < kFreeCells.size(); ++i) {
      for (const int n : neighbours(kFreeCells.at(i))) {
        if (n < 0) continue;
        const std::size_t region = regions.at(static_cast<std::size_t>(n)) - 1U;
        keyed_.at(region).at(i) -= kPull * kKeyed;
        byCell_.at(i).at(region) -= kPull;
      }
    }
  }

 private:
  // By cell, then region; the padding never counts. Below 2^21, and above
  // -2^15 once pulled: whole numbers of 32 bits are ample, even times kKeyed.
  // Every entry is written before it is read: left unset here, as zeroing
  // them all would cost as much as the rest of the constructor.
  std::array<CellCosts, kFreeCount> byCell_;
  // The keys, by region, then cell; the padding past kFreeCount is 0.
  std::array<std::array<std::int32_t, kPaddedCount>, kCountryCount> keyed_;
};

// A key (a cost below 2^21 times kKeyed, plus a region) less kKeyed times
// a weight of the range fits 32 bits, and a try's weights stay inside it.
static_assert(((std::int64_t{1} << 21) + kMostWeight) * Costs::kKeyed < std::int64_t{1} << 31);
static_assert(std::all_of(kStartingWeights.begin(), kStartingWeights.end(),
                          [](std::int64_t w) { return w > -(1 << 15) && w < 1 << 15; }));
static_assert((1 << 15) + (kWeightRounds + kSmoothingPasses * kSmoothingWeightRounds) *
                              kWeightStep * kFreeCount <
              kMostWeight);

// The free cells' regions (from 0), by index into kFreeCells.
using Assignment = std::array<std::uint8_t, kFreeCount>;

// Each free cell to the region for which its cost less the region's weight
// is least, ties to the lower number.
Sizes assign(const Costs& costs, const Weights& weights, Assignment& owner) {
  Sizes sizes{};
  // Region by region over all cells, which the compiler can do several
  // cells at a time. The keys less the weights stay below 2^31 in size.
  std::array<std::int32_t, kPaddedCount> bestKey{};
  const auto keyWeight = [&](std::size_t n) {
    return static_cast<std::int32_t>(weights[n]) * Costs::kKeyed;
  };
  const auto& first = costs.keyedForRegion(0);
  for (std::size_t i = 0; i < bestKey.size(); ++i) bestKey[i] = first[i] - keyWeight(0);
  // The keys differ, so the least is the same in any order: two regions
  // at a time.
  static_assert(kCountryCount % 2 == 0);
  for (std::size_t n = 1; n + 1 < weights.size(); n += 2) {
    const auto& key = costs.keyedForRegion(n);
    const auto& nextKey = costs.keyedForRegion(n + 1);
    const std::int32_t weight = keyWeight(n);
    const std::int32_t nextWeight = keyWeight(n + 1);
    for (std::size_t i = 0; i < bestKey.size(); ++i) {
      bestKey[i] = std::min(std::min(key[i] - weight, nextKey[i] - nextWeight), bestKey[i]);
    }
  }
  const auto& lastKey = costs.keyedForRegion(kCountryCount - 1);
  const std::int32_t lastWeight = keyWeight(kCountryCount - 1);
  for (std::size_t i = 0; i < bestKey.size(); ++i) {
    bestKey[i] = std::min(lastKey[i] - lastWeight, bestKey[i]);
  }
  for (std::size_t i = 0; i < owner.size(); ++i) {
    owner[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(bestKey[i]) %
                                         static_cast<std::uint32_t>(Costs::kKeyed));
    ++sizes[owner[i]];
  }
  return sizes;
}

// The cheapest assignment in which every region has exactly its share of
// free cells, in two steps: fitWeights brings the sizes close with one
// weight per region, then moveToExactSizes moves single cells along the
// cheapest chain of regions from one with too many cells to one with too
// few, each move keeping the assignment the cheapest for its sizes.
class Balancer {
 public:
  Balancer(const Costs& costs, const Sizes& share, Assignment& owner)
      : costs_(costs), share_(share), owner_(owner) {}

  // `rounds` rounds of: assign, then move each region's weight by
  // kWeightStep for each cell it has too few (or too many); then the
  // assignment of the weights found. The weights are left as the rounds
  // found them, for the next drawing to start from.
  void fitWeights(int rounds, Weights& weights) {
    for (int round = 0; round < rounds; ++round) {
      sizes_ = assign(costs_, weights, owner_);
      for (std::size_t n = 0; n < weights.size(); ++n) {
        weights.at(n) = std::clamp<std::int64_t>(
            weights.at(n) + (share_.at(n) - sizes_.at(n)) * kWeightStep, -kMostWeight, kMostWeight);
      }
    }
    sizes_ = assign(costs_, weights, owner_);
  }

  // Moves cells until every region has its share; false when that takes
  // more than kMostMoves moves in all (counted in `moves`) or no chain
  // reaches a region with too few.
  bool moveToExactSizes(int& moves) {
    startMoveTables();
    for (;;) {
      refreshStaleRows();
      Chains chains;
      if (!cheapestChains(chains)) return true;
      const int end = chainEnd(chains);
      if (end < 0 || !moveAlong(chains, end)) return false;
      if (++moves > kMostMoves) return false;
    }
  }

 private:
  // No move yet; above any change of cost (two costs differ by less
  // than 2^22).
  static constexpr std::int32_t kNoStep = std::int32_t{1} << 30;
  // Below every change: a row's entry for its own region and its padding
  // are never taken.
  static constexpr std::int32_t kNever = -(std::int32_t{1} << 30);
  static constexpr std::int64_t kFar = std::int64_t{1} << 60;

  // The cheapest chain to each region from a region with too many cells:
  // its cost and the region before it (-1 at a chain's start or for a
  // region no chain reaches).
  struct Chains {
    std::array<std::int64_t, kCountryCount> distance{};
    std::array<int, kCountryCount> cameFrom{};
  };

  // The move tables of the assignment as fitWeights left it. step and
  // through: the cheapest single move from each region to each other, and
  // its cell, as the chains read them. cheapest and cheapestCell: the same,
  // kept up to date as cells move, from which a stale region's row of step
  // is taken again. members: each region's cells, in no order.
  void startMoveTables() {
    for (std::size_t n = 0; n < step_.size(); ++n) {
      step_.at(n).fill(kNever);
      std::fill_n(step_.at(n).begin(), kCountryCount, kNoStep);
      step_.at(n).at(n) = kNever;
    }
    for (std::size_t i = 0; i < owner_.size(); ++i) offer(i);
    cheapest_ = step_;
    cheapestCell_ = through_;
    for (std::size_t i = 0; i < owner_.size(); ++i) {
      const std::size_t n = owner_[i];
      place_[i] = memberCount_[n]++;
      members_[n][static_cast<std::size_t>(place_[i])] = static_cast<std::int16_t>(i);
    }
  }

  // Cell i's moves offered to its region's row of step: kept where cheaper.
  // Without a branch, so the compiler takes several regions at a time.
  // Local copies, which no store can reach through another name.
  void offer(std::size_t i) {
    const std::size_t from = owner_[i];
    const CellCosts cost = costs_.ofCell(i);
    const std::int32_t here = cost[from];
    CellCosts row = step_[from];
    CellCosts cell = through_[from];
    const auto index = static_cast<std::int32_t>(i);
    for (std::size_t to = 0; to < row.size(); ++to) {
      const std::int32_t change = cost[to] - here;
      const std::int32_t lower = -static_cast<std::int32_t>(change < row[to]);
      row[to] = std::min(change, row[to]);
      cell[to] ^= (cell[to] ^ index) & lower;
    }
    step_[from] = row;
    through_[from] = cell;
  }

  // Cell i has come to its owner: a member there, and its moves in the
  // region's cheapest (of equal ones, the first cell).
  void arrive(std::size_t i) {
    const std::size_t at = owner_[i];
    place_[i] = memberCount_[at]++;
    members_[at][static_cast<std::size_t>(place_[i])] = static_cast<std::int16_t>(i);
    const CellCosts& cost = costs_.ofCell(i);
    const std::int32_t here = cost[at];
    const auto index = static_cast<std::int32_t>(i);
    for (std::size_t to = 0; to < kCountryCount; ++to) {
      const std::int32_t change = cost[to] - here;
      std::int32_t& best = cheapest_[at][to];
      std::int32_t& cell = cheapestCell_[at][to];
      if (change < best || (change == best && index < cell)) {
        best = change;
        cell = index;
      }
    }
  }

  // Cell i has left region `from` (swapped out of its members by the last
  // one); the moves it was the cheapest of are to be found again (`lost`,
  // a bit for each region moved to).
  void leave(std::size_t i, std::size_t from) {
    const auto last = members_[from][static_cast<std::size_t>(--memberCount_[from])];
    members_[from][static_cast<std::size_t>(place_[i])] = last;
    place_[static_cast<std::size_t>(last)] = place_[i];
    for (std::size_t to = 0; to < kCountryCount; ++to) {
      if (to != from && cheapestCell_[from][to] == static_cast<std::int32_t>(i)) {
        lost_[from] |= std::uint32_t{1} << to;
      }
    }
  }

  // Each region that lost a cell takes its row of step again from its
  // cells: the lost moves found again among its members, the rest as kept.
  void refreshStaleRows() {
    for (std::size_t n = 0; n < step_.size(); ++n) {
      if (!stale_.at(n)) continue;
      for (std::uint32_t bits = lost_[n]; bits != 0; bits &= bits - 1) {
        const auto to = static_cast<std::size_t>(std::countr_zero(bits));
        std::int32_t best = kNoStep;
        std::int32_t bestCell = std::numeric_limits<std::int32_t>::max();
        const auto& members = members_[n];
        const std::int16_t count = memberCount_[n];
        for (std::int16_t k = 0; k < count; ++k) {
          const std::int32_t i = members[static_cast<std::size_t>(k)];
          const CellCosts& cost = costs_.ofCell(static_cast<std::size_t>(i));
          const std::int32_t change = cost[to] - cost[n];
          if (change < best || (change == best && i < bestCell)) {
            best = change;
            bestCell = i;
          }
        }
        cheapest_[n][to] = best;
        cheapestCell_[n][to] = bestCell;
      }
      lost_[n] = 0;
      step_.at(n) = cheapest_.at(n);
      through_.at(n) = cheapestCell_.at(n);
    }
    stale_.fill(false);
  }

  // The cheapest chains from every region with too many cells
  // (Bellman-Ford over the ten regions; there is no cycle of negative cost,
  // as the assignment is the cheapest for its sizes). False when no region
  // has too many: the sizes are exact.
  bool cheapestChains(Chains& chains) const {
    // Local arrays, which no store can reach through another name.
    std::array<std::int64_t, kCountryCount> distance{};
    std::array<int, kCountryCount> cameFrom{};
    bool over = false;
    for (std::size_t n = 0; n < distance.size(); ++n) {
      const bool tooMany = sizes_.at(n) > share_.at(n);
      distance.at(n) = tooMany ? 0 : kFar;
      cameFrom.at(n) = -1;
      over = over || tooMany;
    }
    if (!over) return false;
    // A region whose distance is as it was when its moves were last tried
    // would change nothing: it is passed over.
    std::array<bool, kCountryCount> closer{};
    for (std::size_t n = 0; n < closer.size(); ++n) closer[n] = distance[n] != kFar;
    bool changed = true;
    for (int round = 1; round < kCountryCount && changed; ++round) {
      changed = false;
      for (std::size_t from = 0; from < step_.size(); ++from) {
        if (!closer[from]) continue;
        closer[from] = false;
        for (std::size_t to = 0; to < step_.size(); ++to) {
          if (to == from || step_[from][to] == kNoStep) continue;
          const std::int64_t d = distance[from] + step_[from][to];
          if (d < distance[to]) {
            distance[to] = d;
            cameFrom[to] = static_cast<int>(from);
            closer[to] = true;
            changed = true;
          }
        }
      }
    }
    chains = {distance, cameFrom};
    return true;
  }

  // The region with too few cells that the cheapest chain reaches, the
  // lower number of equal ones; -1 when no chain reaches one.
  int chainEnd(const Chains& chains) const {
    int end = -1;
    for (std::size_t n = 0; n < chains.distance.size(); ++n) {
      if (sizes_.at(n) < share_.at(n) && chains.distance.at(n) < kFar &&
          (end < 0 || chains.distance.at(n) < chains.distance.at(static_cast<std::size_t>(end)))) {
        end = static_cast<int>(n);
      }
    }
    return end;
  }

  // One cell moved along each link of the chain that ends at `end`, back
  // to its start: the end gains a cell, the start loses one. The regions
  // that lost a cell are stale; the cells that arrived where none left
  // offer their moves as they are.
  bool moveAlong(const Chains& chains, int end) {
    ++sizes_.at(static_cast<std::size_t>(end));
    int to = end;
    std::array<int, kCountryCount> arrived{};
    int links = 0;
    for (; chains.cameFrom.at(static_cast<std::size_t>(to)) >= 0; ++links) {
      if (links >= kCountryCount) return false;  // a cycle: cannot happen
      const int from = chains.cameFrom.at(static_cast<std::size_t>(to));
      const int cell = through_.at(static_cast<std::size_t>(from)).at(static_cast<std::size_t>(to));
      owner_.at(static_cast<std::size_t>(cell)) = static_cast<std::uint8_t>(to);
      leave(static_cast<std::size_t>(cell), static_cast<std::size_t>(from));
      arrive(static_cast<std::size_t>(cell));
      arrived.at(static_cast<std::size_t>(links)) = cell;
      stale_.at(static_cast<std::size_t>(from)) = true;
      to = from;
    }
    for (int k = 0; k < links; ++k) {
      const auto cell = static_cast<std::size_t>(arrived.at(static_cast<std::size_t>(k)));
      if (!stale_.at(owner_.at(cell))) offer(cell);
    }
    --sizes_.at(static_cast<std::size_t>(to));
    return true;
  }

  const Costs& costs_;
  const Sizes& share_;
  Assignment& owner_;
  Sizes sizes_{};
  std::array<CellCosts, kCountryCount> step_{};
  std::array<CellCosts, kCountryCount> through_{};
  std::array<CellCosts, kCountryCount> cheapest_{};
  std::array<CellCosts, kCountryCount> cheapestCell_{};
  std::array<std::uint32_t, kCountryCount> lost_{};
  std::array<bool, kCountryCount> stale_{};
  // Each region's cells (the first memberCount_ are set) and each cell's
  // place there: left unset, as every entry is written before it is read.
  std::array<std::array<std::int16_t, kFreeCount>, kCountryCount> members_;
  std::array<std::int16_t, kCountryCount> memberCount_{};
  std::array<std::int16_t, kFreeCount> place_;
};

// The cheapest assignment in which every region has exactly its share of
// free cells (Balancer), from the weights given, which are left as the
// `rounds` rounds found them. False when it takes too many moves.
bool balance(const Costs& costs, const Sizes& share, int rounds, Weights& weights,
             Assignment& owner, int& moves) {
  Balancer balancer(costs, share, owner);
  balancer.fitWeights(rounds, weights);
  return balancer.moveToExactSizes(moves);
}

const CountryTable& countryTable() {
  static const CountryTable kTable = makeCountryTable();
  return kTable;
}

// The promises of a map, with the figures taken once.
bool keeps(const RegionGrid& regions, int meanDistanceRatioBound) {
  const RegionReport report = analyseRegions(regions, countryTable());
  if (!report.allSound() || report.smallest < kSmallRegion || report.largest > kSmallRegion + 1 ||
      borderLength(regions) > kBorderLimit ||
      !std::all_of(regions.begin(), regions.end(), [](std::uint8_t v) { return v >= 1; })) {
    return false;
  }
  const MapFigures figures = mapFigures(regions, countryTable());
  return figures.fair() && figures.meanDistanceRatio <= meanDistanceRatioBound;
}

// The shares: which regions get the 62nd cell. The order is a permutation
// of the regions; the first kLargeRegions of it are large.
template <typename Order>
Sizes sharesOf(const Order& order) {
  Sizes share{};
  for (std::size_t i = 0; i < order.size(); ++i) {
    share.at(static_cast<std::size_t>(order.at(i))) =
        kSmallRegion - 5 + (static_cast<int>(i) < kLargeRegions ? 1 : 0);
  }
  return share;
}

GeneratedMap tryMap(Random& random, Strength strength) {
  std::array<int, kCountryCount> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order.at(i) = static_cast<int>(i);
  random.shuffle(order);
  Costs costs(random, strength);
  GeneratedMap map;
  const Sizes share = sharesOf(order);
  Weights weights = kStartingWeights;
  for (int pass = 0; pass <= kSmoothingPasses; ++pass) {
    if (pass > 0) costs.pullTowards(map.regions);
    Assignment owner{};
    const int rounds = pass == 0 ? kWeightRounds : kSmoothingWeightRounds;
    if (!balance(costs, share, rounds, weights, owner, map.moves)) {
      map.regions = kFixedCells;
      return map;
    }
    map.regions = kFixedCells;
    for (std::size_t i = 0; i < owner.size(); ++i) {
      map.regions.at(static_cast<std::size_t>(kFreeCells.at(i))) =
          static_cast<std::uint8_t>(owner.at(i) + 1);
    }
  }
  return map;
}

Random streamOf(std::uint64_t seed) {
  std::uint64_t mix = seed;
  return Random(splitMix(mix));
}

}  // namespace

RegionGrid nearestCountryRegions() { return kNearestCountryRegions; }

int borderLimit() { return kBorderLimit; }

bool meetsPromises(const RegionGrid& regions) { return keeps(regions, kMeanDistanceRatioBound); }

GeneratedMap fallbackMap() {
  Random unused(0);
  std::array<int, kCountryCount> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order.at(i) = static_cast<int>(i);
  const Costs costs(unused, Strength{});
  GeneratedMap map;
  Assignment owner{};
  map.regions = kFixedCells;
  Weights weights{};
  if (balance(costs, sharesOf(order), kWeightRounds, weights, owner, map.moves)) {
    for (std::size_t i = 0; i < owner.size(); ++i) {
      map.regions.at(static_cast<std::size_t>(kFreeCells.at(i))) =
          static_cast<std::uint8_t>(owner.at(i) + 1);
    }
  }
  map.attempt = static_cast<int>(kTries.size());
  return map;
}

std::array<std::int64_t, kCountryCount> startingWeights() { return kStartingWeights; }

std::array<std::int64_t, kCountryCount> findStartingWeights(int rounds) {
  Random unused(0);
  std::array<int, kCountryCount> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order.at(i) = static_cast<int>(i);
  const Costs costs(unused, Strength{});
  const Sizes share = sharesOf(order);
  Assignment owner{};
  Weights weights{};
  Balancer(costs, share, owner).fitWeights(rounds, weights);
  return weights;
}

GeneratedMap tryStrength(std::uint64_t seed, Strength strength) {
  Random random = streamOf(seed);
  return tryMap(random, strength);
}

GeneratedMap generateMap(std::uint64_t seed) {
  // One stream for the seed: a try that misses draws the next from it.
  Random random = streamOf(seed);
  int moves = 0;
  for (std::size_t attempt = 0; attempt < kTries.size(); ++attempt) {
    GeneratedMap map = tryMap(random, kTries.at(attempt));
    moves += map.moves;
    map.attempt = static_cast<int>(attempt);
    map.moves = moves;
    if (keeps(map.regions, kMeanDistanceRatioKept)) return map;
  }
  GeneratedMap map = fallbackMap();
  map.moves += moves;
  return map;
}

std::string mapSourceText(const RegionGrid& regions) {
  std::string text;
  text.reserve(static_cast<std::size_t>(kMapRows) * (kMapColumns + 2));
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      text += static_cast<char>('0' +
                                regions.at(static_cast<std::size_t>(cellIndex(column, row))) % 10);
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace duke::mapgen
