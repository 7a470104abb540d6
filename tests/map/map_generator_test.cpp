// The generator in-process: its numbers and two maps against known values,
// every promise of a map over 10,000 seeds, in blocks that run side by side,
// and how much the maps of those seeds differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "map_generator.hpp"
#include "random.hpp"
#include "support/game_folder.hpp"
#include "support/map_properties.hpp"

namespace duke::testing {
namespace {

using mapgen::generateMap;
using mapgen::mapSourceText;

// From a separate implementation of splitmix64 and xoshiro256**.
TEST(MapRandom, GivesTheKnownNumbersAndShuffle) {
  mapgen::Random random(0);
  EXPECT_EQ(random.next(), 0x99ec5f36cb75f2b4ULL);
  EXPECT_EQ(random.next(), 0xbf6e1f784956452aULL);
  EXPECT_EQ(random.next(), 0x1a5f849d4933e6e0ULL);

  mapgen::Random seeded(42);
  std::array<int, 10> items = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  seeded.shuffle(items);
  EXPECT_EQ(items, (std::array<int, 10>{7, 3, 8, 9, 5, 6, 4, 1, 0, 2}));
}

TEST(MapRandom, BoundedDrawsStayInRange) {
  mapgen::Random random(7);
  std::set<std::int64_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t v = random.between(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_LT(random.below(UINT64_MAX), UINT64_MAX);
}

// The nearest-country map the bound is measured against: its border length
// here (137 cell sides) from the test's own drawing of it.
TEST(MapBorders, TheBoundIsThirteenTenthsOfTheNearestCountryMap) {
  EXPECT_EQ(borderOf(nearestCountryOwners()), 137);
  EXPECT_EQ(mapgen::borderLimit(), 137 * 13 / 10);
}

// The same bytes on every compiler and machine; a change here changes the
// map of every seed and needs a new major version.
TEST(MapGolden, TwoSeedsGiveTheirKnownMaps) {
  EXPECT_EQ(mapSourceText(generateMap(1).regions),
            joinLines({"99999999991111111111122222222222222233333333",
                       "99999999911111111111122222222222222233333333",
                       "99999999911111111111122222222222223333333333",
                       "99999999911111111111122222222222233333333333",
                       "99999999111111111100000000222222333333333333",
                       "99999999911111000000000000000003333333333444",
                       "89999999888887000000000000000003334444444444",
                       "88888888888877776600000000000005444444444444",
                       "88888888887777776660666600000555444444444444",
                       "88888888877777776666666666655555555444444444",
                       "88888888777777777666666666655555555555444444",
                       "88888887777777777666666666655555555555544444",
                       "88888877777777777666666666665555555555555444",
                       "88887777777777777766666666665555555555555544"},
                      "\r\n"));
  EXPECT_EQ(mapSourceText(generateMap(UINT64_MAX).regions),
            joinLines({"99999999911111111122222222222222333333333333",
                       "99999999911111111122222222222222333333333333",
                       "99999999911111111112222222222222333333333333",
                       "99999999991111111112222222222222333333333333",
                       "99999999991111111112222222200004444433333333",
                       "99999999991111111000000000000004444444433333",
                       "88888899991111110000000000000004444444444444",
                       "88888888888881100000000000000005544444444444",
                       "88888888888888800000000006666655555444444444",
                       "88888888888888877000666666666655555544444444",
                       "88888888888877777766666666666655555555544444",
                       "77777877777777777766666666666655555555555444",
                       "77777777777777777766666666666655555555555555",
                       "77777777777777777776666666666655555555555555"},
                      "\r\n"));
}

// The kit's bundled map is the map of seed 1, as its manual says.
TEST(MapGolden, TheBundledMapIsTheMapOfSeedOne) {
  const Bytes bundled = readBytes(BUNDLED_MAP_PATH);
  EXPECT_EQ(textOf(bundled), mapSourceText(generateMap(1).regions));
}

// The map a seed falls back to when every try misses: it must keep the
// promises itself.
TEST(MapProperties, TheFallbackMapKeepsEveryPromise) {
  const mapgen::GeneratedMap map = mapgen::fallbackMap();
  EXPECT_EQ(mapProblems(mapSourceText(map.regions)), std::vector<std::string>{});
  EXPECT_TRUE(mapgen::meetsPromises(map.regions));
}

constexpr int kBlocks = 20;
constexpr std::uint64_t kSeedsPerBlock = 500;

class MapSeeds : public ::testing::TestWithParam<int> {};

// Seeds 0 to 9,999, and in each block 25 more spread over the whole range;
// the maps of a block all differ.
TEST_P(MapSeeds, EveryMapKeepsEveryPromise) {
  const auto block = static_cast<std::uint64_t>(GetParam());
  std::vector<std::uint64_t> seeds;
  for (std::uint64_t i = 0; i < kSeedsPerBlock; ++i) seeds.push_back(block * kSeedsPerBlock + i);
  std::uint64_t spread = block;
  for (int i = 0; i < 25; ++i) seeds.push_back(mapgen::splitMix(spread));
  std::set<std::string> maps;
  for (const std::uint64_t seed : seeds) {
    const mapgen::GeneratedMap map = generateMap(seed);
    const std::string text = mapSourceText(map.regions);
    const std::vector<std::string> problems = mapProblems(text);
    ASSERT_TRUE(problems.empty()) << "seed " << seed << ": " << problems.front() << "\n" << text;
    ASSERT_TRUE(mapgen::meetsPromises(map.regions)) << "seed " << seed;
    maps.insert(text);
  }
  EXPECT_EQ(maps.size(), seeds.size());
}

INSTANTIATE_TEST_SUITE_P(Blocks, MapSeeds, ::testing::Range(0, kBlocks));

// Still a new map each game (kLeastDifferingCells, kMostFixedCells), over
// seeds 0 to 9,999.
TEST(MapVariety, MapsOfDifferentSeedsDiffer) {
  constexpr std::size_t kSeeds = kBlocks * kSeedsPerBlock;
  std::vector<Owners> maps;
  for (std::uint64_t seed = 0; seed < kSeeds; ++seed) {
    std::string why;
    const std::optional<Owners> owners =
        ownersOfSource(mapSourceText(generateMap(seed).regions), why);
    ASSERT_TRUE(owners) << "seed " << seed << ": " << why;
    maps.push_back(*owners);
  }
  std::vector<int> differing;
  for (std::size_t i = 0; i < kSeeds; ++i) {
    const Owners& a = maps[i];
    const Owners& b = maps[(i + kSeeds / 2 + 37 * (i % 101)) % kSeeds];
    int count = 0;
    for (std::size_t cell = 0; cell < a.size(); ++cell) count += a[cell] != b[cell] ? 1 : 0;
    differing.push_back(count);
  }
  std::nth_element(differing.begin(), differing.begin() + kSeeds / 2, differing.end());
  EXPECT_GE(differing[kSeeds / 2], mapgen::kLeastDifferingCells);
  int sameInAll = 0;
  for (std::size_t cell = 0; cell < maps[0].size(); ++cell) {
    bool same = true;
    for (const Owners& m : maps) same = same && m[cell] == maps[0][cell];
    sameInAll += same ? 1 : 0;
  }
  EXPECT_LE(sameInAll, mapgen::kMostFixedCells);
}

}  // namespace
}  // namespace duke::testing
