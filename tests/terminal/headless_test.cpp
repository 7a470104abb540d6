// dukeinit without a controlling terminal: the same files and exit codes as
// on a terminal, the screen's lines as plain text on standard error.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/game_folder.hpp"
#include "support/pty_screen.hpp"
#include "terminal/terminal_test_support.hpp"

namespace duke::testing {
namespace {

// Each run gets a folder of its own, so neither can read or overwrite what the other made. The
// headless result is checked first against fixed text, then its files against those of a run on a
// terminal.
TEST(Headless, SameFilesAsOnATerminalAndScreenLinesOnStandardError) {
  GameFolder plain;
  plain.putBundledMap();
  const RunResult run = runHeadless(DUKEINIT_PATH, plain.path());
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  std::string lines;
  // Blank rows count too: each adds a lone line feed, so a missing or extra empty line fails the
  // comparison.
  for (const std::string& row : completeScreen(true)) lines += row + "\n";
  EXPECT_EQ(run.err, lines);

  GameFolder onTerminal;
  onTerminal.putBundledMap();
  PtyScreen pty(25, 80);
  pty.Spawn({DUKEINIT_PATH}, onTerminal.path().c_str());
  ASSERT_EQ(pty.WaitForExit(), 0);
  for (const char* name :
       {"GLOB.DAT", "PLAYER.DAT", "COUNTRY.DAT", "MESSAGE.DAT", "MAP.DAT", "GEN.DAT"}) {
    EXPECT_EQ(plain.get(name), onTerminal.get(name)) << name;
  }
  // NEWS.DAT carries the date; its length does not change within a run of tests.
  EXPECT_EQ(plain.get("NEWS.DAT").size(), onTerminal.get("NEWS.DAT").size());
}

TEST(Headless, PlainLocaleGivesAsciiLines) {
  GameFolder folder;
  folder.putBundledMap();
  RunOptions options;
  // Only the locale differs from the first test; the row text changes, the row count and line ends
  // do not.
  options.env = {"LC_ALL=C"};
  const RunResult run = runHeadless(DUKEINIT_PATH, folder.path(), options);
  ASSERT_EQ(run.exitCode, 0);
  std::string lines;
  for (const std::string& row : completeScreen(false)) lines += row + "\n";
  EXPECT_EQ(run.err, lines);
}

TEST(Headless, ErrorStopReportsOnStandardOutputOnly) {
  GameFolder folder;
  folder.putBundledMap();
  // A directory in the file's place makes opening it for writing fail for root as well, which
  // permission bits would not.
  fs::create_directory(folder / "GLOB.DAT");
  const RunResult run = runHeadless(DUKEINIT_PATH, folder.path());
  EXPECT_EQ(run.exitCode, 5);
  EXPECT_TRUE(
      std::regex_match(run.out, std::regex("Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << run.out;
  EXPECT_EQ(run.err, "");
  // The run must stop at the failed file, not go on to the next.
  EXPECT_FALSE(folder.has("PLAYER.DAT"));
}

TEST(Headless, LaterErrorKeepsTheLinesShownBeforeIt) {
  GameFolder folder;  // no MAPDATA.DAT
  const RunResult run = runHeadless(DUKEINIT_PATH, folder.path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(
      std::regex_match(run.out, std::regex("Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")));
  std::string lines;
  const auto screen = completeScreen(true);
  // Rows 1 to 8 have been shown when the map source turns out to be absent; the later rows must
  // not appear.
  for (std::size_t i = 0; i < 8; ++i) lines += screen[i] + "\n";
  EXPECT_EQ(run.err, lines);
  // The comparison above would also pass if the expected rows held an escape byte, so this rules
  // that out.
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace duke::testing
