// The benchmark of the map generator (not a test): the time per map, how it
// grows with the number of repair steps (cells traded between neighbours
// after the growing), the border length against the nearest-country map,
// and how much the maps of different seeds differ.
//
//   dukemap_bench [SEEDS]     seeds 0 to SEEDS - 1, 10000 by default
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "map_generator.hpp"

namespace {

using duke::RegionGrid;
using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  return values[i];
}

int differingCells(const RegionGrid& a, const RegionGrid& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i] ? 1 : 0;
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const long seeds = argc > 1 ? std::atol(argv[1]) : 10000;
  if (seeds < 2) {
    std::fprintf(stderr, "usage: dukemap_bench [SEEDS], at least 2\n");
    return 2;
  }
  const int reference = duke::borderLength(duke::mapgen::nearestCountryRegions());
  // The first map of a process also fits the starting weights, once.
  const auto first = Clock::now();
  (void)duke::mapgen::generateMap(0);
  const double firstUs = std::chrono::duration<double, std::micro>(Clock::now() - first).count();

  std::vector<RegionGrid> maps;
  std::vector<double> micros, ratios;
  std::map<int, std::vector<double>> bySteps;  // steps / 10 -> times
  std::map<int, long> byAttempt;
  long failed = 0;
  for (long seed = 0; seed < seeds; ++seed) {
    const auto start = Clock::now();
    const duke::mapgen::GeneratedMap map =
        duke::mapgen::generateMap(static_cast<std::uint64_t>(seed));
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    micros.push_back(us);
    bySteps[map.repairSteps / 10].push_back(us);
    ++byAttempt[map.attempt];
    failed += duke::mapgen::meetsPromises(map.regions) ? 0 : 1;
    ratios.push_back(static_cast<double>(duke::borderLength(map.regions)) / reference);
    maps.push_back(map.regions);
  }

  double total = 0;
  for (const double us : micros) total += us;
  std::printf("maps: %ld (seeds 0 to %ld), %ld missing a promise\n", seeds, seeds - 1, failed);
  std::printf("time per map: mean %.0f us, median %.0f us, p99 %.0f us, max %.0f us\n",
              total / static_cast<double>(seeds), percentile(micros, 0.5), percentile(micros, 0.99),
              percentile(micros, 1.0));
  std::printf("the first map of a process, with the starting weights: %.0f us\n", firstUs);
  std::printf("\nrepair steps   maps   mean time\n");
  for (const auto& [bucket, times] : bySteps) {
    double sum = 0;
    for (const double us : times) sum += us;
    std::printf("  %3d to %3d %7zu %8.0f us\n", bucket * 10, bucket * 10 + 9, times.size(),
                sum / static_cast<double>(times.size()));
  }
  std::printf("\ntries used:");
  for (const auto& [attempt, count] : byAttempt) std::printf("  %d: %ld", attempt + 1, count);
  std::printf(
      "\n\nborder length / nearest-country map's (%d): min %.3f, median %.3f, p99 %.3f, "
      "max %.3f (limit 1.3)\n",
      reference, percentile(ratios, 0), percentile(ratios, 0.5), percentile(ratios, 0.99),
      percentile(ratios, 1.0));
  const std::set<RegionGrid> distinct(maps.begin(), maps.end());
  long neighbours = 0;
  for (std::size_t i = 1; i < maps.size(); ++i) neighbours += differingCells(maps[i - 1], maps[i]);
  // Pairs far apart too: seed i against seed (i * 7919 + 1) mod SEEDS.
  long spread = 0;
  for (std::size_t i = 0; i < maps.size(); ++i) {
    spread += differingCells(maps[i], maps[(i * 7919 + 1) % maps.size()]);
  }
  std::printf("distinct maps: %zu of %ld\n", distinct.size(), seeds);
  std::printf(
      "cells two maps differ in, of 616: mean %.1f for seeds n and n + 1, %.1f for "
      "scattered pairs\n",
      static_cast<double>(neighbours) / static_cast<double>(seeds - 1),
      static_cast<double>(spread) / static_cast<double>(seeds));
  return failed == 0 ? 0 : 1;
}
