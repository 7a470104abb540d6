// dukemap as a user runs it: the map on standard output or in a file, the
// seed shown when it was drawn, wrong usage, and write failures that leave
// no partial file; and its maps checked by dukeview and built by dukeinit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "map_generator.hpp"
#include "support/expected_game_bytes.hpp"
#include "support/game_folder.hpp"
#include "support/map_properties.hpp"
#include "view/view_support.hpp"

namespace duke::testing {
namespace {

RunResult runMap(const fs::path& folder, std::vector<std::string> args,
                 std::function<void()> inChild = {}) {
  RunOptions options;
  options.args = std::move(args);
  options.inChild = std::move(inChild);
  return runHeadless(DUKEMAP_PATH, folder, options);
}

std::string mapOf(std::uint64_t seed) {
  return mapgen::mapSourceText(mapgen::generateMap(seed).regions);
}

TEST(Dukemap, WritesTheMapOfTheSeedToStandardOutput) {
  GameFolder folder;
  for (const auto& args : {std::vector<std::string>{"--seed", "7"}, {"--seed=7"}}) {
    const RunResult run = runMap(folder.path(), args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, mapOf(7));
  }
  EXPECT_EQ(runMap(folder.path(), {"--seed", "18446744073709551615"}).out, mapOf(UINT64_MAX));
  EXPECT_TRUE(folder.names().empty());
}

TEST(Dukemap, ADrawnSeedIsShownAndMakesTheSameMapAgain) {
  GameFolder folder;
  const RunResult drawn = runMap(folder.path(), {});
  ASSERT_EQ(drawn.exitCode, 0);
  const std::string prefix = "dukemap: seed ";
  ASSERT_EQ(drawn.err.substr(0, prefix.size()), prefix) << drawn.err;
  ASSERT_EQ(drawn.err.back(), '\n');
  const std::string seed = drawn.err.substr(prefix.size(), drawn.err.size() - prefix.size() - 1);
  EXPECT_EQ(mapProblems(drawn.out), std::vector<std::string>{});
  const RunResult again = runMap(folder.path(), {"--seed", seed});
  EXPECT_EQ(again.out, drawn.out) << "seed " << seed;
  EXPECT_EQ(again.err, "");
}

TEST(Dukemap, WritesAFileAndRefusesToReplaceOneUnlessForced) {
  GameFolder folder;
  RunResult run = runMap(folder.path(), {"--seed", "3", "-o", "MAPDATA.DAT"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(textOf(folder.get("MAPDATA.DAT")), mapOf(3));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"MAPDATA.DAT"});

  folder.put("MAPDATA.DAT", "a hand-made map\r\n");
  run = runMap(folder.path(), {"-o", "MAPDATA.DAT", "--seed", "4"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "dukemap: MAPDATA.DAT: exists; give --force to replace it\n");
  EXPECT_EQ(textOf(folder.get("MAPDATA.DAT")), "a hand-made map\r\n");

  run = runMap(folder.path(), {"--force", "-o", "MAPDATA.DAT", "--seed", "4"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(textOf(folder.get("MAPDATA.DAT")), mapOf(4));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"MAPDATA.DAT"});
}

TEST(Dukemap, WrongUsageIsOneLineAndExitCodeTwo) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--seed"}, "--seed needs a number"},
      {{"--seed", "x7"}, "not 'x7'"},
      {{"--seed", "-1"}, "not '-1'"},
      {{"--seed", "18446744073709551616"}, "not '18446744073709551616'"},
      {{"--seed", "1", "--seed", "2"}, "--seed given twice"},
      {{"-o"}, "-o needs the FILE to write"},
      {{"-o", "A", "-o", "B"}, "-o given twice"},
      {{"--force"}, "--force belongs to -o FILE"},
      {{"--colour"}, "unknown option '--colour'"},
      {{"MAPDATA.DAT"}, "unexpected argument 'MAPDATA.DAT'"},
  };
  GameFolder folder;
  for (const auto& [args, says] : cases) {
    const RunResult run = runMap(folder.path(), args);
    EXPECT_EQ(run.exitCode, 2) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
    EXPECT_EQ(run.err.rfind("dukemap: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_TRUE(folder.names().empty());
}

TEST(Dukemap, HelpAndVersion) {
  GameFolder folder;
  RunResult run = runMap(folder.path(), {"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.rfind("Usage: dukemap [--seed N] [-o FILE [--force]]\n", 0), 0u);
  run = runMap(folder.path(), {"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.rfind("dukemap (DUKEDOMSTRIFE setup kit) ", 0), 0u);
}

// Real faults: a file size limit, a missing folder, a directory in the way,
// a full device on standard output. Each is one line naming the file and
// the system's reason, and leaves nothing behind.
TEST(Dukemap, AWriteFailureNamesTheFileAndLeavesNoPartialFile) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::function<void(const GameFolder&)> prepare;
    std::function<void()> inChild;
    std::string err;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {"FileSizeLimit",
       {"--seed", "1", "-o", "MAPDATA.DAT"},
       [](const GameFolder&) {},
       [] {
         const rlimit limit{100, 100};
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       "dukemap: MAPDATA.DAT: File too large\n",
       {}},
      {"MissingFolder",
       {"--seed", "1", "-o", "nowhere/MAPDATA.DAT"},
       [](const GameFolder&) {},
       {},
       "dukemap: nowhere/MAPDATA.DAT: No such file or directory\n",
       {}},
      {"DirectoryInTheWay",
       {"--seed", "1", "--force", "-o", "MAPDATA.DAT"},
       [](const GameFolder& f) { fs::create_directory(f / "MAPDATA.DAT"); },
       {},
       "dukemap: MAPDATA.DAT: Is a directory\n",
       {"MAPDATA.DAT"}},
  };
  for (const Case& c : cases) {
    GameFolder folder;
    c.prepare(folder);
    const RunResult run = runMap(folder.path(), c.args, c.inChild);
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(folder.names(), c.left) << c.name;
  }
}

TEST(Dukemap, AFullStandardOutputIsReported) {
  if (!fs::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full here: stat: " << std::strerror(ENOENT);
  GameFolder folder;
  const RunResult run = runMap(folder.path(), {"--seed", "1"}, [] {
    const int full = open("/dev/full", O_WRONLY);
    dup2(full, 1);
  });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "dukemap: standard output: No space left on device\n");
}

// A sample of seeds through the rest of the kit: dukeview finds nothing in
// the folder and dukeinit builds the map file the map source describes.
TEST(Dukemap, ItsMapsPassDukeviewCheckAndBuildAGame) {
  for (const char* seed : {"0", "1", "2", "3", "99", "2026", "12345", "4294967295",
                           "9007199254740993", "18446744073709551615"}) {
    GameFolder folder;
    ASSERT_EQ(runMap(folder.path(), {"--seed", seed, "-o", "MAPDATA.DAT"}).exitCode, 0);
    const RunResult init = runHeadless(DUKEINIT_PATH, folder.path());
    ASSERT_EQ(init.exitCode, 0) << seed << init.out;
    const std::string source = textOf(folder.get("MAPDATA.DAT"));
    EXPECT_EQ(folder.get("MAP.DAT"), expected::mapFile(source)) << seed;
    const RunResult check = runView(folder.path(), {"check"});
    EXPECT_EQ(check.exitCode, 0) << seed << "\n" << check.out;
    EXPECT_EQ(check.out, ".: no problems found (8 files checked)\n") << seed;
    // The drawing ends with each country's cells and the fairness.
    std::string cells = "    cells:";
    for (int n = 1; n <= 10; ++n) {
      cells += (n == 1 ? " " : ", ") + std::to_string(n) + " " +
               std::to_string(std::count(source.begin(), source.end(), '0' + n % 10));
    }
    const std::string drawing = runView(folder.path(), {"map", "--plain"}).out;
    EXPECT_NE(drawing.find("\n" + cells +
                           "\n    regions of 61 to 62 cells; each is one piece holding its "
                           "country's cell\n"),
              std::string::npos)
        << seed << "\n"
        << drawing;
  }
}

}  // namespace
}  // namespace duke::testing
