// The benchmark of the map generator (not a test): the time per map, the
// tries and moves a map needed, the distribution of every figure of a fair
// map (files/map_figures.hpp), the border length against the
// nearest-country map, and how much the maps of different seeds differ.
// With --strengths, one try at each of a row of strengths instead: how the
// bending of the map trades variety against shape. With --starting-weights,
// the weights every try starts from found again, and whether the committed
// ones are those (exit 0) or not (1).
//
//   dukemap_bench [SEEDS]                     seeds 0 to SEEDS - 1, 10000 by default
//   dukemap_bench --strengths [SEEDS]         the same seeds, 2000 by default
//   dukemap_bench --starting-weights [ROUNDS] rounds of fitting, 60 by default
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "map_generator.hpp"

namespace {

using duke::RegionGrid;
using Clock = std::chrono::steady_clock;

// Nearest-rank percentile: p runs from 0 (smallest) to 1 (largest), and the result is one of the
// values, never a mean of two. With 10 values p = 0.5 gives 4.5, which lround takes to index 5,
// the upper of the middle pair. The vector must not be empty, since size() - 1 would wrap round.
// It comes by value, so the sort leaves the caller's seed order alone.
double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto i = static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
  return values[i];
}

// Walks the length of a, so b must be at least as long.
int differingCells(const RegionGrid& a, const RegionGrid& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i] ? 1 : 0;
  return count;
}

void printDistribution(const char* name, const std::vector<double>& values,
                       const std::string& bound) {
  // The four columns must stay in the order and widths of the heading that main prints.
  std::printf("  %-34s %8.3f %8.3f %8.3f %8.3f   %s\n", name, percentile(values, 0),
              percentile(values, 0.5), percentile(values, 0.9), percentile(values, 1.0),
              bound.c_str());
}

struct Variety {
  double medianDiffering = 0;
  int fixedCells = 0;  // cells with one owner in every map
};

// Pairs of seed i and seed (i * 7919 + 1) mod the count: scattered pairs.
Variety varietyOf(const std::vector<RegionGrid>& maps) {
  Variety v;
  std::vector<double> differing;
  for (std::size_t i = 0; i < maps.size(); ++i) {
    // One pair per map keeps the work linear in the number of maps. Of 10000 maps, 0 meets 1, 1
    // meets 7920 and 2 meets 5839 (15839 mod 10000). With an even count no map meets itself, as i
    // * 7918 + 1 is odd.
    differing.push_back(differingCells(maps[i], maps[(i * 7919 + 1) % maps.size()]));
  }
  v.medianDiffering = percentile(differing, 0.5);
  for (std::size_t cell = 0; cell < duke::kMapCells; ++cell) {
    bool same = true;
    // Comparing with the first map is enough to show that all agree. More maps can only lower this
    // count, so the figures of runs with different numbers of seeds don't compare directly.
    for (const RegionGrid& m : maps) same = same && m[cell] == maps[0][cell];
    v.fixedCells += same ? 1 : 0;
  }
  return v;
}

// The samples of a run, one entry per map in each vector. They stay in the order of adding until
// percentile sorts its own copy.
struct Figures {
  std::vector<double> depth, neighbours, longest, perimeter, meanDistance, thin, border;

  void add(const RegionGrid& regions, int reference) {
    const duke::MapFigures f = duke::mapFigures(regions, duke::makeCountryTable());
    depth.push_back(f.smallestDepth);
    neighbours.push_back(f.fewestNeighbours);
    longest.push_back(f.longestPath);
    // The two ratios come in thousandths: 1250 is recorded as 1.25.
    perimeter.push_back(f.perimeterRatio / 1000.0);
    meanDistance.push_back(f.meanDistanceRatio / 1000.0);
    thin.push_back(f.thinCells);
    // The cast comes before the division, so the ratio keeps its fraction; 1.0 means a border as
    // long as the reference map's.
    border.push_back(static_cast<double>(duke::borderLength(regions)) / reference);
  }
};

int strengths(long seeds) {
  const int reference = duke::borderLength(duke::mapgen::nearestCountryRegions());
  std::printf(
      "one try per seed, %ld seeds; kept: share of tries keeping every promise\n\n"
      "shift  warp   kept  longest p90/max  perimeter p90/max  mean dist p90/max  "
      "thin med  differ med  fixed cells\n",
      seeds);
  // Every pair of shift and warp runs over the same seeds, so two rows differ by strength alone.
  // The maps and figures start empty for each pair.
  for (const int shift : {0, 24, 40, 56}) {
    for (const int warp : {0, 24, 36, 48, 64}) {
      std::vector<RegionGrid> maps;
      Figures f;
      long kept = 0;
      for (long seed = 0; seed < seeds; ++seed) {
        const duke::mapgen::GeneratedMap map =
            duke::mapgen::tryStrength(static_cast<std::uint64_t>(seed), {shift, warp});
        // A try that misses a promise still goes into the maps and figures below. The row
        // therefore describes all tries at this strength, and only the kept share tells how many
        // were usable.
        kept += duke::mapgen::meetsPromises(map.regions) ? 1 : 0;
        maps.push_back(map.regions);
        f.add(map.regions, reference);
      }
      const Variety v = varietyOf(maps);
      std::printf("%5d %5d %6.3f %8.0f/%-6.0f %10.3f/%-6.3f %10.3f/%-6.3f %9.0f %11.0f %12d\n",
                  shift, warp, static_cast<double>(kept) / static_cast<double>(seeds),
                  percentile(f.longest, 0.9), percentile(f.longest, 1),
                  percentile(f.perimeter, 0.9), percentile(f.perimeter, 1),
                  percentile(f.meanDistance, 0.9), percentile(f.meanDistance, 1),
                  percentile(f.thin, 0.5), v.medianDiffering, v.fixedCells);
    }
  }
  return 0;
}

// The starting weights found again from none, and whether the committed
// ones are what the rounds find.
int startingWeights(long rounds) {
  const auto committed = duke::mapgen::startingWeights();
  const auto found = duke::mapgen::findStartingWeights(static_cast<int>(rounds));
  std::printf("starting weights, found by %ld rounds from none:", rounds);
  // std::int64_t may be long or long long depending on the platform; the cast makes it fit %lld on
  // each.
  for (const std::int64_t w : found) std::printf(" %lld", static_cast<long long>(w));
  std::printf("\ncommitted (map/map_generator.cpp):          ");
  for (const std::int64_t w : committed) std::printf(" %lld", static_cast<long long>(w));
  std::printf("\n%s\n", found == committed
                            ? "the same: the committed weights are what the rounds find"
                            : "they differ: the committed weights are not what the "
                              "rounds find (any start gives the same maps, a close "
                              "one in fewer rounds and moves)");
  // An exact comparison of integers with no tolerance: a single differing weight gives status 1.
  return found == committed ? 0 : 1;
}

}  // namespace

// Exit status: 0 when all is well, 1 when a map misses a promise or the weights differ, 2 for a
// count that is too small.
int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--starting-weights") == 0) {
    // atol gives 0 for text that is no number, so such an argument ends in the usage message
    // below.
    const long rounds = argc > 2 ? std::atol(argv[2]) : 60;
    if (rounds < 1) {
      (void)std::fprintf(stderr, "usage: dukemap_bench --starting-weights [ROUNDS], at least 1\n");
      return 2;
    }
    return startingWeights(rounds);
  }
  const bool sweep = argc > 1 && std::strcmp(argv[1], "--strengths") == 0;
  // The count stands after the option if there is one: argv[2] in "--strengths 500", argv[1] in a
  // plain "500". An unknown option is read as a count too, becomes 0 and is refused.
  const char* count = argc > (sweep ? 2 : 1) ? argv[sweep ? 2 : 1] : nullptr;
  const long seeds = count != nullptr ? std::atol(count) : (sweep ? 2000 : 10000);
  // Two maps are the least that varietyOf can compare: 0 with 1 and 1 with 0.
  if (seeds < 2) {
    (void)std::fprintf(stderr, "usage: dukemap_bench [--strengths] [SEEDS], at least 2\n");
    return 2;
  }
  if (sweep) return strengths(seeds);
  const int reference = duke::borderLength(duke::mapgen::nearestCountryRegions());
  // Timed ahead of the loop, so that what only a first call costs shows here and stays out of the
  // times per map. Seed 0 is generated again in the loop.
  const auto first = Clock::now();
  (void)duke::mapgen::generateMap(0);
  const double firstUs = std::chrono::duration<double, std::micro>(Clock::now() - first).count();

  std::vector<RegionGrid> maps;
  std::vector<double> micros, moves;
  // An ordered map, so the tries print in ascending order.
  std::map<int, long> byAttempt;
  Figures figures;
  long failed = 0;
  for (long seed = 0; seed < seeds; ++seed) {
    const auto start = Clock::now();
    const duke::mapgen::GeneratedMap map =
        duke::mapgen::generateMap(static_cast<std::uint64_t>(seed));
    // The clock is read before the promise check and the figures, which would otherwise count as
    // generating time.
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    micros.push_back(us);
    moves.push_back(map.moves);
    ++byAttempt[map.attempt];
    // A miss is counted and the run goes on, so the report still covers every seed.
    failed += duke::mapgen::meetsPromises(map.regions) ? 0 : 1;
    figures.add(map.regions, reference);
    maps.push_back(map.regions);
  }
  double total = 0;
  for (const double us : micros) total += us;
  std::printf("maps: %ld (seeds 0 to %ld), %ld missing a promise\n", seeds, seeds - 1, failed);
  std::printf("time per map: mean %.0f us, median %.0f us, p99 %.0f us, max %.0f us\n",
              total / static_cast<double>(seeds), percentile(micros, 0.5), percentile(micros, 0.99),
              percentile(micros, 1.0));
  std::printf("the first map of a process: %.0f us\n", firstUs);
  std::printf("tries used:");
  for (const auto& [attempt, n] : byAttempt) {
    // attempt counts from 0, so a map from the first try is listed under 1.
    std::printf("  %d: %ld", attempt + 1, n);
  }
  std::printf("  (%zu: the fallback map)\n", duke::mapgen::kTryCount + 1);
  std::printf("cells moved to exact sizes, all tries: median %.0f, p90 %.0f, max %.0f\n\n",
              percentile(moves, 0.5), percentile(moves, 0.9), percentile(moves, 1.0));
  std::printf("  %-34s %8s %8s %8s %8s   %s\n", "figure of a map", "min", "median", "p90", "max",
              "bound");
  const duke::BoundTexts bound = duke::boundTexts();
  printDistribution("capital depth, shallowest", figures.depth, bound.capitalDepth);
  printDistribution("neighbours, fewest", figures.neighbours, bound.neighbours);
  printDistribution("longest path from the capital", figures.longest, bound.longestPath);
  printDistribution("perimeter, largest / smallest", figures.perimeter, bound.perimeterRatio);
  printDistribution("mean distance, largest / smallest", figures.meanDistance,
                    bound.meanDistanceRatio);
  printDistribution("thin cells", figures.thin, "");
  printDistribution("border / nearest-country map's", figures.border,
                    duke::atMostRatioText(duke::mapgen::kBorderRatioBound));
  // Equal grids fall together in the set, so its size equals the number of seeds only if no two
  // seeds gave the same map.
  const std::set<RegionGrid> distinct(maps.begin(), maps.end());
  const Variety v = varietyOf(maps);
  std::printf("\ndistinct maps: %zu of %ld\n", distinct.size(), seeds);
  std::printf("cells two maps differ in, of %d: median %.0f (scattered pairs; at least %d)\n",
              duke::kMapCells, v.medianDiffering, duke::mapgen::kLeastDifferingCells);
  std::printf("cells with one owner in every map: %d (at most %d)\n", v.fixedCells,
              duke::mapgen::kMostFixedCells);
  // Only missed promises decide the status. The border and variety figures are printed beside
  // their bounds for the reader, and nothing here compares them.
  return failed == 0 ? 0 : 1;
}
