// dukeinit run whole, without a terminal, in a scratch game folder: every
// file it writes, byte for byte, and the lines it shows.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/game_files.hpp"
#include "support/game_folder.hpp"
#include "support/pty_screen.hpp"

namespace duke::testing {
namespace {

// A map source with every kind of line the reader must take apart.
std::string awkwardMap() {
  std::string s;
  s += "1234567890abc 8\r\n";          // digits, letters, a blank
  s += "22\r";                         // CR alone
  s += std::string(50, '3') + "\r\n";  // longer than a row
  s += "\r\n";                         // empty row
  s += "5\n5\r\n";                     // a lone LF is a character
  s += "\r\r";                         // two empty rows
  s += std::string(44, '8') + "\r\n";  // exactly a row
  s += "\xFF";
  s += '\0';
  s += "\x7F\r\n";  // any byte is a character
  s += "9\x1A"
       "99999\r\n";  // the data end here: rows 11 to 14 are empty
  s += "1111111111\r\n";
  return s;
}

// Every file dukeinit writes: all but the map source it reads.
struct MapSourceCase {
  const char* name;
  std::string (*source)();
};

void PrintTo(const MapSourceCase& row, std::ostream* os) { *os << row.name; }

class DukeInitMapSource : public ::testing::TestWithParam<MapSourceCase> {};

TEST_P(DukeInitMapSource, WritesEveryGameFileAndShowsItsLines) {
  const std::string source = GetParam().source();
  GameFolder folder;
  folder.put("MAPDATA.DAT", source);
  const Day before = today();
  const RunResult run = runHeadless(DUKEINIT_PATH, folder.path());
  const Day after = today();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "") << "standard output must stay empty";
  EXPECT_EQ(run.err, screenText(14));
  expectWholeGame(folder, Program::init, source, before, after);
  EXPECT_EQ(folder.get("MAPDATA.DAT"), Bytes(source.begin(), source.end()));
  std::vector<std::string> want;
  for (const GameFile& file : kGameFiles) want.emplace_back(file.name);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(folder.names(), want) << "no other file may be left behind";
}

INSTANTIATE_TEST_SUITE_P(EachMap, DukeInitMapSource,
                         ::testing::Values(MapSourceCase{"BundledMap", bundledMap},
                                           MapSourceCase{"AwkwardMap", awkwardMap}),
                         [](const ::testing::TestParamInfo<MapSourceCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(DukeInit, PlainLocaleGivesAsciiLines) {
  GameFolder folder;
  folder.putBundledMap();
  RunOptions options;
  options.env = {"LC_ALL=C"};
  const RunResult run = runHeadless(DUKEINIT_PATH, folder.path(), options);
  ASSERT_EQ(run.exitCode, 0);
  std::string lines;
  for (const std::string& row : completeScreen(false)) lines += row + "\n";
  EXPECT_EQ(run.err, lines);
}

TEST(DukeInit, ReplacesLongerFilesOfAnEarlierGame) {
  GameFolder folder;
  folder.putBundledMap();
  std::string junk;
  while (junk.size() < 100 * 1024) junk += "old game \x1A\r\n\xFF";
  for (const std::string& name : writtenFileNames()) folder.put(name, junk);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const Day before = today();
    const RunResult result = runHeadless(DUKEINIT_PATH, folder.path());
    const Day after = today();
    ASSERT_EQ(result.exitCode, 0) << result.out;
    expectWholeGame(folder, Program::init, bundledMap(), before, after);
  }
}

// Standard input, output and error, and two files: COUNTRY.DAT with
// MESSAGE.DAT, or MAP.DAT with MAPDATA.DAT. One descriptor fewer stops the
// run where the second of them is created.
class DukeInitDescriptors : public ::testing::TestWithParam<rlim_t> {};

TEST_P(DukeInitDescriptors, NeedsNoMoreThanTwoFilesOpenAtOnce) {
  const rlim_t descriptors = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  // With the descriptors used up, the sanitizers' runtime (the leak check
  // at exit, UBSan's memory probe) fails first with an error of its own.
  if (descriptors == 4) GTEST_SKIP() << "a sanitizer build needs descriptors of its own";
#endif
  GameFolder folder;
  folder.putBundledMap();
  RunOptions options;
  options.inChild = [descriptors] {
    const struct rlimit limit = {descriptors, descriptors};
    setrlimit(RLIMIT_NOFILE, &limit);
  };
  const Day before = today();
  const RunResult run = runHeadless(DUKEINIT_PATH, folder.path(), options);
  const Day after = today();
  if (descriptors == 5) {
    EXPECT_EQ(run.exitCode, 0) << run.out;
    expectWholeGame(folder, Program::init, bundledMap(), before, after);
  } else {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
    // The sanitizers' runtime needs a pipe of its own at start-up.
    GTEST_SKIP() << "a sanitizer build needs descriptors of its own";
#endif
    EXPECT_EQ(run.exitCode, 4) << run.out;
    EXPECT_TRUE(folder.get("COUNTRY.DAT").empty());
    EXPECT_FALSE(folder.has("MESSAGE.DAT"));
  }
}

INSTANTIATE_TEST_SUITE_P(Limit, DukeInitDescriptors, ::testing::Values(rlim_t{5}, rlim_t{4}),
                         [](const ::testing::TestParamInfo<rlim_t>& info) {
                           return std::to_string(info.param) + "Descriptors";
                         });

// On a terminal the files are the same and standard output still holds
// nothing; the screen itself is CompleteScreen's.
TEST(DukeInit, OnATerminalWritesTheSameGame) {
  GameFolder folder;
  folder.putBundledMap();
  PtyScreen terminal(25, 80);
  const Day before = today();
  terminal.spawn({DUKEINIT_PATH}, folder.path().c_str());
  ASSERT_EQ(terminal.waitForExit(), 0);
  const Day after = today();
  EXPECT_EQ(terminal.standardOutput(), "");
  expectWholeGame(folder, Program::init, bundledMap(), before, after);
}

}  // namespace
}  // namespace duke::testing
