// dukemap as a user runs it: the map on standard output or in a file, the
// seed shown when it was drawn, wrong usage, write failures that leave no
// partial file, what --force may replace; and its maps checked by dukeview
// and built by dukeinit. Its system calls failed one by one, the races and
// the signals are in dukemap_faults_test.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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
#include "support/fault_fixtures.hpp"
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

struct WrongUsage {
  const char* name;
  std::vector<std::string> args;
  std::string says;  // a part of the one line
};

void PrintTo(const WrongUsage& row, std::ostream* os) { *os << row.name; }

class DukemapWrongUsage : public ::testing::TestWithParam<WrongUsage> {};

TEST_P(DukemapWrongUsage, IsOneLineAndTheHelpHintAndExitCodeTwo) {
  const WrongUsage& c = GetParam();
  GameFolder folder;
  const RunResult run = runMap(folder.path(), c.args);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("dukemap: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
  EXPECT_TRUE(run.err.ends_with("\nTry 'dukemap --help' for more information.\n")) << run.err;
  EXPECT_TRUE(folder.names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachMistake, DukemapWrongUsage,
    ::testing::Values(WrongUsage{"SeedWithoutNumber", {"--seed"}, "--seed needs a number"},
                      WrongUsage{"SeedNotANumber", {"--seed", "x7"}, "not 'x7'"},
                      WrongUsage{"NegativeSeed", {"--seed", "-1"}, "not '-1'"},
                      WrongUsage{"SeedTooLarge",
                                 {"--seed", "18446744073709551616"},
                                 "not '18446744073709551616'"},
                      WrongUsage{"SeedTwice", {"--seed", "1", "--seed", "2"}, "--seed given twice"},
                      WrongUsage{"OutputWithoutFile", {"-o"}, "-o needs the FILE to write"},
                      WrongUsage{"OutputTwice", {"-o", "A", "-o", "B"}, "-o given twice"},
                      WrongUsage{"ForceWithoutOutput", {"--force"}, "--force belongs to -o FILE"},
                      WrongUsage{"UnknownOption", {"--colour"}, "unknown option '--colour'"},
                      WrongUsage{"Argument", {"MAPDATA.DAT"}, "unexpected argument 'MAPDATA.DAT'"},
                      // What the terminal would act on is shown, not sent.
                      WrongUsage{"ControlBytesShown",
                                 {"--x\x1b]0;title\x07"},
                                 "unknown option '--x\\x1B]0;title\\x07'"}),
    [](const ::testing::TestParamInfo<WrongUsage>& info) { return std::string(info.param.name); });

TEST(Dukemap, HelpAndVersion) {
  GameFolder folder;
  RunResult run = runMap(folder.path(), {"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.rfind("Usage: dukemap [--seed N] [-o FILE [--force]]\n", 0), 0u);
  run = runMap(folder.path(), {"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.rfind("dukemap (DUKEDOMSTRIFE setup kit) ", 0), 0u);
}

// Real faults: a file size limit, a missing folder, no free temporary name.
// Each is one line naming the file and the reason, and leaves nothing behind.
struct WriteFailure {
  const char* name;
  std::vector<std::string> args;
  std::function<void(const GameFolder&)> prepare;
  std::function<void()> inChild;
  std::string err;
  std::vector<std::string> left;
};

void PrintTo(const WriteFailure& row, std::ostream* os) { *os << row.name; }

// Every temporary name of MAPDATA.DAT, sorted.
std::vector<std::string> allTemporaryNames() {
  std::vector<std::string> names;
  for (int n = 0; n < 1000; ++n) names.push_back(".MAPDATA.DAT.dukemap-" + std::to_string(n));
  std::sort(names.begin(), names.end());
  return names;
}

class DukemapWriteFailure : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(DukemapWriteFailure, NamesTheFileAndLeavesNoPartialFile) {
  const WriteFailure& c = GetParam();
  GameFolder folder;
  c.prepare(folder);
  const RunResult run = runMap(folder.path(), c.args, c.inChild);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(folder.names(), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    EachFault, DukemapWriteFailure,
    ::testing::ValuesIn(std::vector<WriteFailure>{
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
        // Not that FILE exists: that no temporary name is free.
        {"EveryTemporaryNameTaken",
         {"--seed", "1", "-o", "MAPDATA.DAT"},
         [](const GameFolder& folder) {
           for (const std::string& name : allTemporaryNames()) folder.put(name, "");
         },
         {},
         "dukemap: MAPDATA.DAT: no free temporary name (.MAPDATA.DAT.dukemap-0 "
         "to .MAPDATA.DAT.dukemap-999 are taken)\n",
         allTemporaryNames()},
        // A name's control bytes are shown, not sent: one line.
        {"ControlBytesInTheName",
         {"--seed", "1", "-o", "no\nwhere/\x1b[2JMAPDATA.DAT"},
         [](const GameFolder&) {},
         {},
         "dukemap: no\\x0Awhere/\\x1B[2JMAPDATA.DAT: No such file or directory\n",
         {}},
    }),
    [](const ::testing::TestParamInfo<WriteFailure>& info) {
      return std::string(info.param.name);
    });

// Every write is checked: the map, the help and the version into a full
// device are one line and exit 1; a drawn seed that cannot be shown stops
// the run before FILE is written.
TEST(Dukemap, WritesIntoAFullDeviceAreReported) {
  if (access("/dev/full", W_OK) != 0)
    GTEST_SKIP() << "cannot make fixture: access(/dev/full): " << std::strerror(errno);
  const auto into = [](int stream) {
    return [stream] {
      const int full = open("/dev/full", O_WRONLY);
      if (full < 0 || dup2(full, stream) < 0) _exit(126);
    };
  };
  for (const auto& args : {std::vector<std::string>{"--seed", "1"}, {"--help"}, {"--version"}}) {
    GameFolder folder;
    const RunResult run = runMap(folder.path(), args, into(1));
    EXPECT_EQ(run.exitCode, 1) << args[0];
    EXPECT_EQ(run.err, "dukemap: standard output: No space left on device\n") << args[0];
  }
  GameFolder folder;
  const RunResult run = runMap(folder.path(), {"-o", "MAPDATA.DAT"}, into(2));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(folder.names().empty());
}

// Drawn seeds span all 64 bits: of 24 draws, one at least is past 2^32
// (all 24 below it would happen once in 2^768).
TEST(Dukemap, DrawnSeedsUseSixtyFourBits) {
  GameFolder folder;
  std::uint64_t largest = 0;
  for (int draw = 0; draw < 24; ++draw) {
    const RunResult run = runMap(folder.path(), {});
    ASSERT_EQ(run.exitCode, 0);
    largest = std::max<std::uint64_t>(largest, std::stoull(run.err.substr(14)));
  }
  EXPECT_GT(largest, std::uint64_t{1} << 32U);
}

// What --force may replace: a plain file only, and it keeps its mode and,
// as root, its owner. Anything else at FILE is refused in one line even with
// --force, and left as it was.
TEST(Dukemap, ForceKeepsTheReplacedFilesModeAndOwner) {
  for (const mode_t mode : {0600, 0640, 0444}) {
    GameFolder folder;
    folder.put("MAPDATA.DAT", "a hand-made map\r\n");
    ASSERT_EQ(chmod((folder / "MAPDATA.DAT").c_str(), mode), 0);
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown((folder / "MAPDATA.DAT").c_str(), 1234, 5678), 0);
    }
    const RunResult run = runMap(folder.path(), {"--seed", "2", "--force", "-o", "MAPDATA.DAT"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(textOf(folder.get("MAPDATA.DAT")), mapOf(2));
    struct stat info {};
    ASSERT_EQ(stat((folder / "MAPDATA.DAT").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    if (root) {
      EXPECT_EQ(info.st_uid, 1234u);
      EXPECT_EQ(info.st_gid, 5678u);
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"MAPDATA.DAT"});
  }
}

// A set-group-ID folder gives a new file the folder's group: root keeps
// the replaced file's group all the same; a user who may not give it leaves
// the group without access, so the folder's group gains none.
TEST(Dukemap, ForceKeepsTheGroupInASetGroupIdFolderOrGivesItNoAccess) {
  struct Case {
    const char* who;
    bool asUser;  // run as user 1234, in none of the groups
    gid_t oldGroup;
    gid_t group;
    mode_t mode;
  };
  for (const Case& c :
       {Case{"root", false, getegid(), getegid(), 0640}, Case{"a user", true, 4321, 5678, 0600}}) {
    SCOPED_TRACE(c.who);
    GameFolder folder;
    // Only a user who may give the folder another group (root) can make it.
    if (chown(folder.path().c_str(), 1234, 5678) != 0 || chmod(folder.path().c_str(), 02775) != 0)
      GTEST_SKIP() << "cannot make fixture: " << failedCall("chown/chmod(folder)", errno);
    folder.put("MAPDATA.DAT", "a hand-made map\r\n");
    const fs::path file = folder / "MAPDATA.DAT";
    ASSERT_EQ(chown(file.c_str(), c.asUser ? 1234 : geteuid(), c.oldGroup), 0);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    const RunResult run =
        runMap(folder.path(), {"--seed", "2", "--force", "-o", "MAPDATA.DAT"}, [&c] {
          if (c.asUser && (setgroups(0, nullptr) != 0 || setgid(1234) != 0 || setuid(1234) != 0))
            _exit(126);
        });
    // The program may lie where user 1234 cannot reach it.
    if (c.asUser && (run.exitCode == 126 || run.exitCode == 127))
      GTEST_SKIP() << "cannot run dukemap as user 1234: exit " << run.exitCode;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(textOf(folder.get("MAPDATA.DAT")), mapOf(2));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, c.group);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
  }
}

struct NotPlain {
  const char* name;
  fs::file_type type;
  // Makes it at the path; empty when made, else the failed call.
  std::function<std::string(const fs::path&, const fs::path& target)> make;
};

void PrintTo(const NotPlain& c, std::ostream* out) { *out << c.name; }

std::string madeUnless(bool failed, const char* call) {
  return failed ? failedCall(call, errno) : std::string();
}

class DukemapNotPlain : public ::testing::TestWithParam<NotPlain> {};

TEST_P(DukemapNotPlain, IsRefusedEvenWithForceAndLeftAsItWas) {
  const NotPlain& c = GetParam();
  GameFolder folder;
  GameFolder elsewhere;
  elsewhere.put("target", "not yours\n");
  const fs::path at = folder / "MAPDATA.DAT";
  FIXTURE_UNAVAILABLE(c.make(at, elsewhere / "target"));
  struct stat before {};
  ASSERT_EQ(lstat(at.c_str(), &before), 0);
  for (const bool force : {false, true}) {
    std::vector<std::string> args = {"--seed", "1", "-o", "MAPDATA.DAT"};
    if (force) args.emplace_back("--force");
    const RunResult run = runMap(folder.path(), args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "dukemap: MAPDATA.DAT: not a regular file\n");
    struct stat after {};
    ASSERT_EQ(lstat(at.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(fs::symlink_status(at).type(), c.type);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"MAPDATA.DAT"});
    EXPECT_EQ(textOf(elsewhere.get("target")), "not yours\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    AtFile, DukemapNotPlain,
    ::testing::Values(
        NotPlain{"Fifo", fs::file_type::fifo,
                 [](const fs::path& at, const fs::path&) {
                   return madeUnless(mkfifo(at.c_str(), 0644) != 0, "mkfifo");
                 }},
        // The numbers of /dev/null: as root, --force once replaced it.
        NotPlain{"CharacterDevice", fs::file_type::character,
                 [](const fs::path& at, const fs::path&) {
                   return madeUnless(mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0,
                                     "mknod");
                 }},
        NotPlain{"Socket", fs::file_type::socket,
                 [](const fs::path& at, const fs::path&) {
                   const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                   sockaddr_un address{};
                   address.sun_family = AF_UNIX;
                   (void)std::snprintf(address.sun_path, sizeof address.sun_path, "%s", at.c_str());
                   const bool failed = fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address),
                                                      sizeof address) != 0;
                   std::string why = madeUnless(failed, "bind(AF_UNIX)");
                   if (fd >= 0) close(fd);
                   return why;
                 }},
        NotPlain{"Directory", fs::file_type::directory,
                 [](const fs::path& at, const fs::path&) {
                   return madeUnless(mkdir(at.c_str(), 0755) != 0, "mkdir");
                 }},
        NotPlain{"SymlinkToAPlainFile", fs::file_type::symlink,
                 [](const fs::path& at, const fs::path& target) {
                   return madeUnless(symlink(target.c_str(), at.c_str()) != 0, "symlink");
                 }},
        NotPlain{"DanglingSymlink", fs::file_type::symlink,
                 [](const fs::path& at, const fs::path& target) {
                   const std::string nowhere = target.string() + ".missing";
                   return madeUnless(symlink(nowhere.c_str(), at.c_str()) != 0, "symlink");
                 }}),
    [](const ::testing::TestParamInfo<NotPlain>& info) { return std::string(info.param.name); });

// A sample of seeds through the rest of the kit: dukeview finds nothing in
// the folder and dukeinit builds the map file the map source describes.
class DukemapSeed : public ::testing::TestWithParam<const char*> {};

TEST_P(DukemapSeed, ItsMapPassesDukeviewCheckAndBuildsAGame) {
  const char* seed = GetParam();
  GameFolder folder;
  ASSERT_EQ(runMap(folder.path(), {"--seed", seed, "-o", "MAPDATA.DAT"}).exitCode, 0);
  const RunResult init = runHeadless(DUKEINIT_PATH, folder.path());
  ASSERT_EQ(init.exitCode, 0) << seed << init.out;
  const std::string source = textOf(folder.get("MAPDATA.DAT"));
  EXPECT_EQ(folder.get("MAP.DAT"), expected::mapFile(source)) << seed;
  const RunResult check = runView(folder.path(), {"check"});
  EXPECT_EQ(check.exitCode, 0) << seed << "\n" << check.out;
  EXPECT_EQ(check.out,
            ".: no problems found (" + std::to_string(kGameFiles.size()) + " files checked)\n")
      << seed;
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

INSTANTIATE_TEST_SUITE_P(Sample, DukemapSeed,
                         ::testing::Values("0", "1", "2", "3", "99", "2026", "12345", "4294967295",
                                           "9007199254740993", "18446744073709551615"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string("Seed") + info.param;
                         });

}  // namespace
}  // namespace duke::testing
