// buildMap over real map sources in a scratch current directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/country_record.hpp"
#include "files/map_cell.hpp"
#include "support/expected_game_bytes.hpp"
#include "support/game_folder.hpp"
#include "world/build_map.hpp"

namespace {

namespace fs = std::filesystem;
using duke::testing::Bytes;
using duke::testing::GameFolder;
using duke::testing::hexBytes;
using duke::testing::joinLines;

// buildMap works on the current directory: a scratch one for each call.
Bytes buildMapFrom(std::string_view source) {
  GameFolder folder;
  folder.put("MAPDATA.DAT", source);
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());
  const duke::CountryTable countries = duke::makeCountryTable();
  duke::buildMap(countries);
  fs::current_path(before);
  // EXPECT, not ASSERT: gtest's ASSERT macros return without a value and cannot stand in a
  // function that returns Bytes.
  EXPECT_EQ(folder.get("MAPDATA.DAT"), Bytes(source.begin(), source.end()))
      << "the source was changed";
  return folder.get("MAP.DAT");
}

// A record takes 48 bytes, so record 101 starts at byte 4848. There is no bounds check here:
// callers assert the map's size of 29568 first.
Bytes firstEight(const Bytes& map, std::size_t record) {
  const auto at = map.begin() + static_cast<std::ptrdiff_t>(48 * record);
  return Bytes(at, at + 8);
}

struct Spot {
  // Counts from 0, row by row: cell (14, 3) is 44 * 2 + 13 = 101.
  std::size_t record;  // 44 * (row - 1) + (column - 1)
  const char* first;   // the record's first eight bytes
};

struct MapCase {
  const char* name;
  std::string source;
  std::vector<Spot> spots;
};

std::vector<MapCase> mapCases() {
  std::vector<std::string> twenty;
  for (int r = 1; r <= 20; ++r) twenty.push_back(std::string(44, static_cast<char>('0' + r % 10)));
  std::string lfOnly;
  // Each round adds two bytes, a digit and a line feed, 60 in all. Byte 42 comes from round 21, 21
  // % 9 = 3, so '4'; byte 43 is its line feed, and row 2 stays empty.
  for (int i = 0; i < 30; ++i) lfOnly += std::string(1, static_cast<char>('1' + i % 9)) + "\n";
  return {
      {"digits, a blank and an 8: 12 8",
       "12 8\r\n",
       {{0, "01 01 01 31 01 31 01 00"},
        {1, "01 02 01 32 01 32 02 00"},
        {2, "01 0A 01 20 01 20 0B 00"},
        {3, "01 08 01 38 01 38 0E 00"},
        {4, "01 0A 00 00 00 00 0B 00"}}},
      {"country cell (14, 3) with 3",
       joinLines({"", "", std::string(13, '7') + "3"}),
       {{101, "01 03 01 5E 01 5E 03 02"}, {100, "01 07 01 37 01 37 07 00"}}},
      {"country cell (14, 3) on a short line",
       joinLines({"", "", "12"}),
       {{101, "01 0A 01 5E 01 5E 0B 02"}}},
      {"central cell (22, 7) with 5",
       joinLines({"", "", "", "", "", "", std::string(21, '1') + "5"}),
       {{285, "01 05 01 40 01 40 0F 01"}, {284, "01 01 01 31 01 31 01 00"}}},
      {"lines ended by lf alone: row 1 takes the first 44 bytes",
       lfOnly,
       {{0, "01 01 01 31 01 31 01 00"},
        {1, "01 0A 01 0A 01 0A 0B 00"},
        {42, "01 04 01 34 01 34 04 00"},
        {43, "01 0A 01 0A 01 0A 0B 00"},
        {44, "01 0A 00 00 00 00 0B 00"}}},
      {"0x1A at position 10 of line 5",
       joinLines({"1", "2", "3", "4",
                  "123456789\x1A"
                  "99",
                  "666", "777"}),
       {{184, "01 09 01 39 01 39 09 00"},
        {185, "01 0A 00 00 00 00 0B 00"},
        {220, "01 0A 00 00 00 00 0B 00"}}},
      {"more than 14 lines", joinLines(twenty), {{43 + 44 * 13, "01 04 01 34 01 34 04 00"}}},
      {"a line of 50 characters does not spill",
       joinLines({std::string(44, '1') + "999999", "2"}),
       {{43, "01 01 01 31 01 31 01 00"}, {44, "01 02 01 32 01 32 02 00"}}},
      {"cr cr leaves an empty row",
       "1\r\r3\r\n",
       {{44, "01 0A 00 00 00 00 0B 00"}, {88, "01 03 01 33 01 33 03 00"}}},
      {"a last line without a line end", "1\r\n2", {{44, "01 02 01 32 01 32 02 00"}}},
      {"any byte is a character",
       std::string("\x00\xFF\t", 3),
       {{0, "01 0A 01 00 01 00 0B 00"}, {1, "01 0A 01 FF 01 FF 0B 00"}}},
  };
}

TEST(BuildMap, WritesTheCellsOfEachSource) {
  for (const MapCase& c : mapCases()) {
    SCOPED_TRACE(c.name);
    const Bytes map = buildMapFrom(c.source);
    // 616 records of 48 bytes. It has to be an ASSERT, since firstEight would read past the end of
    // a shorter map.
    ASSERT_EQ(map.size(), 29568u);
    for (const Spot& s : c.spots) {
      EXPECT_EQ(firstEight(map, s.record), hexBytes(s.first)) << "record " << s.record;
    }
    // Covers the bytes the spots leave out: the whole map against the one mapFile gives for the
    // same source.
    EXPECT_EQ(map, duke::expected::mapFile(c.source));
  }
}

TEST(BuildMap, EmptySourceGivesOnlyTheMarkedCells) {
  const Bytes map = buildMapFrom("");
  ASSERT_EQ(map.size(), 29568u);
  // Column first, then row, the order the find below uses.
  const std::vector<std::pair<int, int>> countries = {
      {4, 9}, {5, 4}, {8, 13}, {14, 3}, {20, 8}, {21, 13}, {24, 3}, {33, 12}, {38, 4}, {41, 9}};
  for (int row = 1; row <= 14; ++row) {
    for (int column = 1; column <= 44; ++column) {
      const auto record = static_cast<std::size_t>(44 * (row - 1) + (column - 1));
      const bool country =
          std::find(countries.begin(), countries.end(), std::pair{column, row}) != countries.end();
      const bool central = column == 22 && row == 7;
      // Against a blank cell, a country's has 0x5E '^' twice and ends in 02; the central one has
      // 0x40 '@' twice and ends in 0F 01.
      const char* want = central   ? "01 0A 01 40 01 40 0F 01"
                         : country ? "01 0A 01 5E 01 5E 0B 02"
                                   : "01 0A 00 00 00 00 0B 00";
      EXPECT_EQ(firstEight(map, record), hexBytes(want)) << "(" << column << ", " << row << ")";
    }
  }
  for (std::size_t record = 0; record < 616; ++record) {
    // The loop above covers bytes 0 to 7; these are the other 40 of each record. ASSERT stops at
    // the first stray byte instead of reporting up to 24640 of them.
    for (std::size_t i = 8; i < 48; ++i) ASSERT_EQ(map[48 * record + i], 0) << "record " << record;
  }
}

TEST(BuildMap, CrAloneReadsLikeCrLfAndRunsRepeatExactly) {
  std::vector<std::string> text;
  // Row r has 3 * r characters, from 3 to 42, so each row stays under 44 and its end shows in the
  // map.
  for (int r = 1; r <= 14; ++r)
    text.push_back(std::string(static_cast<std::size_t>(r * 3), static_cast<char>('0' + r % 10)));
  const Bytes withCrLf = buildMapFrom(joinLines(text));
  EXPECT_EQ(buildMapFrom(joinLines(text, "\r")), withCrLf);
  // A second run over the same text in a fresh GameFolder must not differ by a byte.
  EXPECT_EQ(buildMapFrom(joinLines(text)), withCrLf);
  EXPECT_EQ(withCrLf, duke::expected::mapFile(joinLines(text)));
}

}  // namespace
