// dukemap -o FILE under every failure its system calls can give, and under
// the races a second run, a signal or a planted link can make: every call
// on the path failed with each plausible errno (strace injection); two runs
// at once; a signal while each call is held; symlinks planted at the
// temporary name and at FILE while the run is inside its window. Each case
// checks the exit code, the message and what is on disk: FILE absent or as
// it was, or the whole new map; no temporary file left unless named.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "map_generator.hpp"
#include "support/fault_fixtures.hpp"
#include "support/game_folder.hpp"
#include "support/strace.hpp"
#include "support/write_sweep.hpp"

namespace duke::testing {
namespace {

constexpr const char* kFile = "MAPDATA.DAT";
constexpr const char* kTemporary = ".MAPDATA.DAT.dukemap-0";
constexpr std::string_view kOld = "a hand-made map\r\n";
constexpr mode_t kOldMode = 0640;
std::string mapOf(std::uint64_t seed) {
  return mapgen::mapSourceText(mapgen::generateMap(seed).regions);
}

using Role = WriteRole;

// The ways through a write: FILE new, replaced with --force, refused
// without it, and on file systems without RENAME_NOREPLACE or hard links.
struct Way : WriteWay {
  bool force;
};

Way way(const char* name, bool existing, bool force, std::vector<std::string> base,
        std::vector<PathCall> path) {
  std::vector<std::string> args = {"--seed", "5", "-o", kFile};
  if (force) args.emplace_back("--force");
  return {{name, existing, args, std::move(base), std::move(path)}, force};
}

const std::vector<Way>& ways() {
  static const std::vector<Way> all = {
      way("New", false, false, {},
          joined({kWriteStart, kWriteData, {{"renameat2", 1, Role::move}}, kWriteEnd})),
      way("Replace", true, true, {},
          joined({kWriteStart, kWriteKeep, kWriteData, {{"renameat", 1, Role::move}}, kWriteEnd})),
      way("Refused", true, false, {},
          {{"openat", 1, Role::openFolder},
           {"newfstatat", 1, Role::check},
           {"close", 1, Role::closeRefused},
           {"write", 1, Role::message}}),
      // A file system without RENAME_NOREPLACE: a hard link, then the
      // temporary name's removal.
      way("HardLink", false, false, {"-e", "inject=renameat2:error=EINVAL"},
          joined({kWriteStart,
                  kWriteData,
                  {{"linkat", 1, Role::link}, {"unlinkat", 1, Role::unlinkTemporary}},
                  kWriteEnd})),
      // Nor hard links: a look, then a plain move.
      way("NoLinks", false, false,
          {"-e", "inject=renameat2:error=EINVAL", "-e", "inject=linkat:error=EPERM"},
          joined({kWriteStart,
                  kWriteData,
                  {{"newfstatat", 2, Role::lateCheck}, {"renameat", 1, Role::move}},
                  kWriteEnd})),
  };
  return all;
}

const Way& wayNamed(const std::string& name) {
  for (const Way& way : ways())
    if (name == way.name) return way;
  throw std::runtime_error("no way " + name);
}

std::vector<std::string> argsOf(const Way& way, const char* seed = "5") {
  std::vector<std::string> args = way.args;
  args[1] = seed;
  return args;
}

void prepare(const GameFolder& folder, const Way& way) {
  if (!way.existing) return;
  folder.put(kFile, kOld);
  if (chmod((folder / kFile).c_str(), kOldMode) != 0) throw std::runtime_error("chmod");
  if (runningAsRoot() && chown((folder / kFile).c_str(), 1234, 1234) != 0)
    throw std::runtime_error("chown");
}

std::vector<LoggedCall> loggedPath(const Way& way) {
  GameFolder folder;
  prepare(folder, way);
  return loggedWritePath(DUKEMAP_PATH, folder.path(), way);
}

// What a run leaves, and what it says.
struct Outcome {
  int exitCode = 0;
  std::string err;
  bool newMap = true;  // else FILE as before (absent, or kOld)
  bool temporaryChecked = true;
};

Outcome unfaulted(const Way& way) {
  if (way.existing && !way.force)
    return {1, "dukemap: MAPDATA.DAT: exists; give --force to replace it\n", false};
  return {};
}

Outcome expected(const Way& way, Role role, int error) {
  const std::string reason = std::strerror(error);
  Outcome ok = unfaulted(way);
  Outcome failed = {1, "dukemap: MAPDATA.DAT: " + reason + "\n", false};
  Outcome exists = {1, "dukemap: MAPDATA.DAT: exists; give --force to replace it\n", false};
  Outcome unflushed = {
      1, "dukemap: MAPDATA.DAT: written, but flushing its folder failed: " + reason + "\n", true};
  // A call cut short by a signal before it did anything is made again; a
  // close so cut has closed the file all the same.
  if (error == EINTR) return ok;
  switch (role) {
    case Role::openFolder:
      // A folder that cannot be read is opened for its names alone.
      return error == EACCES ? ok : failed;
    case Role::closeRefused:
      return ok;  // nothing was written to tell
    case Role::message:
      return {1, "", false};
    case Role::check:
      // Absent: written in one step that refuses a file found there after all.
      if (error == ENOENT) return way.existing && !way.force ? exists : Outcome{};
      return failed;
    case Role::create:
      return error == EEXIST ? ok : failed;  // the next name is taken
    case Role::move:
    case Role::link:
      return error == EEXIST && !way.force ? exists : failed;
    case Role::lateCheck:
      if (error == EEXIST) return exists;
      return error == ENOENT ? ok : failed;
    case Role::unlinkTemporary:
      // The map is in place; only the second name is left. A real ENOENT
      // means that it is gone, but the injected one leaves it there.
      if (error == ENOENT) return {0, "", true, false};
      return {1,
              "dukemap: cannot remove the temporary file .MAPDATA.DAT.dukemap-0: " + reason + "\n",
              true, false};
    case Role::flushFolder:
    case Role::closeFolder:
      return unflushed;
    default:
      return failed;
  }
}

// The folder after the run, against the outcome: empty when it matches.
std::string diskProblems(const GameFolder& folder, const Way& way, const Outcome& want,
                         bool modeKept, std::uint64_t seed = 5) {
  std::vector<std::string> names = folder.names();
  if (!want.temporaryChecked) std::erase(names, std::string(kTemporary));
  const bool fileThere = want.newMap || way.existing;
  const std::vector<std::string> expectedNames =
      fileThere ? std::vector<std::string>{kFile} : std::vector<std::string>{};
  std::string problems;
  if (names != expectedNames) {
    problems += "the folder holds:";
    for (const auto& n : folder.names()) problems += " " + n;
    problems += "; ";
  }
  if (!fileThere || !folder.has(kFile)) return problems;
  const std::string text = textOf(folder.get(kFile));
  if (text != (want.newMap ? mapOf(seed) : std::string(kOld)))
    problems += want.newMap ? "FILE is not the new map; " : "FILE is not its old bytes; ";
  struct stat info {};
  if (stat((folder / kFile).c_str(), &info) != 0) return problems + "stat failed";
  if (way.existing && (modeKept || !want.newMap) && (info.st_mode & 07777) != kOldMode)
    problems += "the mode is not kept; ";
  if (way.existing && modeKept && runningAsRoot() && (info.st_uid != 1234 || info.st_gid != 1234))
    problems += "the owner is not kept; ";
  return problems;
}

#define REQUIRE_STRACE() FIXTURE_UNAVAILABLE(straceUnavailable())

// ---------------------------------------------------------------------------
// The sweep.

struct SweepCase {
  std::string way;
  PathCall call;
  int error;
};

std::vector<SweepCase> sweepCases() {
  std::vector<SweepCase> cases;
  for (const Way& way : ways())
    for (const PathCall& call : way.path)
      for (const int error : kWriteErrors) cases.push_back({way.name, call, error});
  return cases;
}

void PrintTo(const SweepCase& c, std::ostream* out) {
  *out << c.way << " " << c.call.name << " #" << c.call.nth << " " << strerrorname_np(c.error);
}

std::string sweepName(const ::testing::TestParamInfo<SweepCase>& info) {
  const SweepCase& c = info.param;
  return c.way + "_" + c.call.name + std::to_string(c.call.nth) + "_" + strerrorname_np(c.error);
}

class DukemapSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(DukemapSweep, EachFailedCallEndsRightAndLeavesFileWholeOrAsItWas) {
  REQUIRE_STRACE();
  const SweepCase& c = GetParam();
  const Way& way = wayNamed(c.way);
  const std::vector<LoggedCall> logged = loggedPath(way);
  const LoggedCall* target = findOnPath(logged, c.call);
  ASSERT_NE(target, nullptr) << "no call " << c.call.name << " #" << c.call.nth << " on the path";
  GameFolder folder;
  prepare(folder, way);
  const RunResult run =
      runTraced(DUKEMAP_PATH, folder.path(), failing(way, *target, c.error), argsOf(way));
  const Outcome want = expected(way, c.call.role, c.error);
  EXPECT_EQ(run.exitCode, want.exitCode) << target->text << "\n" << run.err;
  EXPECT_EQ(run.err, want.err) << target->text;
  EXPECT_EQ(run.out, "");
  const bool modeKept = c.call.role != Role::check || c.error != ENOENT;
  EXPECT_EQ(diskProblems(folder, way, want, modeKept), "") << target->text;
}

INSTANTIATE_TEST_SUITE_P(EveryCallEveryError, DukemapSweep, ::testing::ValuesIn(sweepCases()),
                         sweepName);

// The sweep is only as good as its list of calls: each way's path is the
// one this build takes, no call more or less.
TEST(DukemapPath, TheSweepNamesEveryFileCallOnEachWay) {
  REQUIRE_STRACE();
  for (const Way& way : ways())
    EXPECT_EQ(pathNames(loggedPath(way), way), wayNames(way)) << way.name;
}

// Two faults in one run: the map cannot be written, nor its temporary file
// removed. Both are said, and the name of what is left.
TEST(DukemapPath, AFailedRemovalOfTheTemporaryFileIsReported) {
  REQUIRE_STRACE();
  const Way way = wayNamed("New");  // a copy: GCC 14 warns of a reference through a temporary name
  GameFolder folder;
  const RunResult run = runTraced(
      DUKEMAP_PATH, folder.path(),
      {"-e", "inject=write:error=ENOSPC:when=1", "-e", "inject=unlinkat:error=EIO"}, argsOf(way));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "dukemap: MAPDATA.DAT: No space left on device\n"
            "dukemap: cannot remove the temporary file .MAPDATA.DAT.dukemap-0: Input/output "
            "error\n");
  EXPECT_EQ(folder.names(), std::vector<std::string>{kTemporary});
}

// The drawn seed comes from the system's random source: a failure there is
// one line, and a kernel without the call gives its device instead.
TEST(DukemapPath, ADrawnSeedThatCannotBeHadIsOneLine) {
  REQUIRE_STRACE();
  GameFolder folder;
  RunResult traced;
  const std::vector<LoggedCall> calls =
      traceCalls(DUKEMAP_PATH, folder.path(), "getrandom", {}, {"-o", kFile}, &traced);
  ASSERT_EQ(traced.exitCode, 0) << traced.err;
  ASSERT_FALSE(calls.empty());
  std::filesystem::remove(folder / kFile);
  const std::string last = std::to_string(calls.back().when);
  RunResult run = runTraced(DUKEMAP_PATH, folder.path(),
                            {"-e", "inject=getrandom:error=EIO:when=" + last}, {"-o", kFile});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "dukemap: cannot draw a seed: Input/output error\n");
  EXPECT_TRUE(folder.names().empty());
  run = runTraced(DUKEMAP_PATH, folder.path(), {"-e", "inject=getrandom:error=ENOSYS:when=" + last},
                  {"-o", kFile});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.rfind("dukemap: seed ", 0), 0u) << run.err;
  EXPECT_EQ(folder.names(), std::vector<std::string>{kFile});
}

// ---------------------------------------------------------------------------
// Signals while a call is held: before the move into place the temporary
// file goes and FILE stays as it was (255); from the move on, the signal
// waits and the run ends as it would have. A signal ignored when the run
// starts (nohup) changes nothing.

struct SignalCase {
  std::string way;
  std::size_t at;  // index on the way's path
  int signal;
  bool ignored = false;  // the run starts with it ignored
};

std::vector<SignalCase> signalCases() {
  std::vector<SignalCase> cases;
  for (const char* name : {"New", "Replace"})
    for (std::size_t at = 0; at < wayNamed(name).path.size(); ++at)
      for (const int signal : {SIGINT, SIGTERM, SIGHUP}) cases.push_back({name, at, signal});
  // Held at the write, well before the move.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) cases.push_back({"New", 3, signal, true});
  return cases;
}

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << c.way << " call " << c.at << " " << sigabbrev_np(c.signal)
       << (c.ignored ? " ignored" : "");
}

std::string signalName(const ::testing::TestParamInfo<SignalCase>& info) {
  const SignalCase& c = info.param;
  const PathCall& call = wayNamed(c.way).path[c.at];
  return c.way + "_" + call.name + std::to_string(call.nth) + "_" + sigabbrev_np(c.signal) +
         (c.ignored ? "_Ignored" : "");
}

class DukemapSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(DukemapSignal, EndsWith255AndNoTemporaryFileOrFinishesOnceMoved) {
  REQUIRE_STRACE();
  const SignalCase& c = GetParam();
  const Way& way = wayNamed(c.way);
  const PathCall& call = way.path[c.at];
  const std::vector<LoggedCall> logged = loggedPath(way);
  const LoggedCall* target = findOnPath(logged, call);
  ASSERT_NE(target, nullptr);
  GameFolder folder;
  prepare(folder, way);
  TracedRun run(DUKEMAP_PATH, folder.path(),
                {"-e", std::string("inject=") + call.name +
                           ":delay_enter=500000:when=" + std::to_string(target->when)},
                argsOf(way), [&c] {
                  if (c.ignored) (void)std::signal(c.signal, SIG_IGN);
                });
  ASSERT_TRUE(heldIn(run, *target)) << target->text;
  ASSERT_EQ(kill(run.tracee(), c.signal), 0);
  const RunResult result = run.finish();
  bool moved = false;
  for (std::size_t i = 0; i <= c.at; ++i) moved = moved || way.path[i].role == Role::move;
  const Outcome want = moved || c.ignored ? Outcome{} : Outcome{255, "", false};
  EXPECT_EQ(result.exitCode, want.exitCode) << target->text;
  EXPECT_EQ(result.err, want.err);
  EXPECT_EQ(diskProblems(folder, way, want, true), "") << target->text;
}

INSTANTIATE_TEST_SUITE_P(AtEachCall, DukemapSignal, ::testing::ValuesIn(signalCases()), signalName);

// A stop whose removal of the temporary file fails says so in one line, the
// name's control bytes shown, not sent.
TEST(DukemapStop, AFailedRemovalIsOneLineWithTheNameShown) {
  REQUIRE_STRACE();
  const Way way = wayNamed("New");  // a copy: GCC 14 warns of a reference through a temporary name
  const PathCall& call = way.path[3];  // the write
  const std::vector<LoggedCall> logged = loggedPath(way);
  const LoggedCall* target = findOnPath(logged, call);
  ASSERT_NE(target, nullptr);
  GameFolder folder;
  const std::string name = "MAP\x1b[2JDATA";
  TracedRun run(DUKEMAP_PATH, folder.path(),
                {"-e",
                 std::string("inject=") + call.name +
                     ":delay_enter=500000:when=" + std::to_string(target->when),
                 "-e", "inject=unlinkat:error=EIO"},
                {"--seed", "5", "-o", name});
  ASSERT_TRUE(heldIn(run, *target)) << target->text;
  ASSERT_EQ(kill(run.tracee(), SIGTERM), 0);
  const RunResult result = run.finish();
  EXPECT_EQ(result.exitCode, 255);
  EXPECT_EQ(result.err,
            "dukemap: cannot remove the temporary file .MAP\\x1B[2JDATA.dukemap-0: Input/output "
            "error\n");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"." + name + ".dukemap-0"});
}

// ---------------------------------------------------------------------------
// Two runs at once. One is held at each call before its move while the
// other writes FILE: the held one must then find FILE there and say so.
// And many pairs started together: exactly one wins.

class DukemapRace : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DukemapRace, ARunHeldInsideItsWindowLosesToTheOneThatWroteFirst) {
  REQUIRE_STRACE();
  const Way way = wayNamed("New");  // a copy: GCC 14 warns of a reference through a temporary name
  const PathCall& call = way.path[GetParam()];
  const std::vector<LoggedCall> logged = loggedPath(way);
  const LoggedCall* target = findOnPath(logged, call);
  ASSERT_NE(target, nullptr);
  GameFolder folder;
  TracedRun held(DUKEMAP_PATH, folder.path(),
                 {"-e", std::string("inject=") + call.name +
                            ":delay_enter=300000:when=" + std::to_string(target->when)},
                 argsOf(way, "5"));
  ASSERT_TRUE(heldIn(held, *target));
  RunOptions other;
  other.args = argsOf(way, "6");
  const RunResult second = runHeadless(DUKEMAP_PATH, folder.path(), other);
  const RunResult first = held.finish();
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(first.exitCode, 1) << target->text;
  EXPECT_EQ(first.err, "dukemap: MAPDATA.DAT: exists; give --force to replace it\n");
  EXPECT_EQ(folder.names(), std::vector<std::string>{kFile});
  EXPECT_EQ(textOf(folder.get(kFile)), mapOf(6));
}

std::string raceName(const ::testing::TestParamInfo<std::size_t>& info) {
  const PathCall& call = wayNamed("New").path[info.param];
  return std::string(call.name) + std::to_string(call.nth);
}

// Every call of the new file's path before its move.
INSTANTIATE_TEST_SUITE_P(HeldAt, DukemapRace, ::testing::Range<std::size_t>(0, 6), raceName);

TEST(DukemapTwoRuns, OfTwoStartedTogetherExactlyOneWins) {
  for (int round = 0; round < 25; ++round) {
    GameFolder folder;
    std::vector<pid_t> pids;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    for (const char* seed : {"5", "6"}) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // Both wait for the same byte, so they start as close as can be.
        close(ready[1]);
        char go = 0;
        if (read(ready[0], &go, 1) != 1 || chdir(folder.path().c_str()) != 0) _exit(127);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execl(DUKEMAP_PATH, DUKEMAP_PATH, "--seed", seed, "-o", kFile, nullptr);
        _exit(127);
      }
      pids.push_back(pid);
    }
    close(ready[0]);
    ASSERT_EQ(write(ready[1], "gg", 2), 2);
    close(ready[1]);
    std::vector<int> codes;
    for (const pid_t pid : pids) {
      int status = 0;
      waitpid(pid, &status, 0);
      codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    ASSERT_TRUE((codes == std::vector<int>{0, 1} || codes == std::vector<int>{1, 0}))
        << "round " << round << ": exit codes " << codes[0] << " and " << codes[1];
    EXPECT_EQ(folder.names(), std::vector<std::string>{kFile});
    EXPECT_EQ(textOf(folder.get(kFile)), mapOf(codes[0] == 0 ? 5 : 6)) << "round " << round;
  }
}

// ---------------------------------------------------------------------------
// Symlinks planted where the run writes: at the temporary name before the
// run or while its create is held, and at FILE inside the window. Nothing
// is followed: the link's target keeps its bytes.

struct PlantCase {
  const char* name;
  bool atTemporary;  // else at FILE
  bool whileHeld;    // else before the run
  bool dangling;     // the link points at nothing
  bool force;
};

void PrintTo(const PlantCase& c, std::ostream* out) { *out << c.name; }

class DukemapPlantedLink : public ::testing::TestWithParam<PlantCase> {};

TEST_P(DukemapPlantedLink, IsNeverFollowed) {
  REQUIRE_STRACE();
  const PlantCase& c = GetParam();
  GameFolder folder;
  GameFolder elsewhere;
  const fs::path victim = elsewhere / "victim";
  if (!c.dangling) elsewhere.put("victim", "not yours\n");
  const fs::path at = folder / (c.atTemporary ? kTemporary : kFile);
  const auto plant = [&] { fs::create_symlink(victim, at); };
  std::vector<std::string> args = {"--seed", "5", "-o", kFile};
  if (c.force) args.emplace_back("--force");
  RunResult result;
  if (c.whileHeld) {
    // Held at the temporary file's create, or at the write after it.
    const Way way =
        wayNamed("New");  // a copy: GCC 14 warns of a reference through a temporary name
    const PathCall& call = way.path[c.atTemporary ? 2 : 3];
    const std::vector<LoggedCall> logged = loggedPath(way);
    const LoggedCall* target = findOnPath(logged, call);
    ASSERT_NE(target, nullptr);
    TracedRun run(DUKEMAP_PATH, folder.path(),
                  {"-e", std::string("inject=") + call.name +
                             ":delay_enter=300000:when=" + std::to_string(target->when)},
                  args);
    ASSERT_TRUE(heldIn(run, *target));
    plant();
    result = run.finish();
  } else {
    plant();
    RunOptions options;
    options.args = args;
    result = runHeadless(DUKEMAP_PATH, folder.path(), options);
  }
  if (c.dangling) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(victim))) << "the link was followed";
  } else {
    EXPECT_EQ(textOf(elsewhere.get("victim")), "not yours\n");
  }
  const bool refused = !c.atTemporary && !c.force;
  EXPECT_EQ(result.exitCode, refused ? 1 : 0) << result.err;
  if (refused) {
    EXPECT_EQ(result.err, "dukemap: MAPDATA.DAT: exists; give --force to replace it\n");
    EXPECT_TRUE(fs::is_symlink(folder / kFile));
  } else {
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / kFile)));
    EXPECT_EQ(textOf(folder.get(kFile)), mapOf(5));
  }
  std::vector<std::string> left = {kFile};
  if (c.atTemporary) left.emplace_back(kTemporary);  // the planted link, as it was
  std::sort(left.begin(), left.end());
  EXPECT_EQ(folder.names(), left);
  if (c.atTemporary) {
    EXPECT_TRUE(fs::is_symlink(at));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Where, DukemapPlantedLink,
    ::testing::Values(PlantCase{"AtTheTemporaryNameBefore", true, false, false, false},
                      PlantCase{"DanglingAtTheTemporaryNameBefore", true, false, true, false},
                      PlantCase{"AtTheTemporaryNameWhileCreating", true, true, false, false},
                      PlantCase{"DanglingAtTheTemporaryNameWhileCreating", true, true, true, false},
                      PlantCase{"AtTheFileWhileWriting", false, true, false, false},
                      PlantCase{"AtTheFileWhileWritingWithForce", false, true, false, true}),
    [](const ::testing::TestParamInfo<PlantCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duke::testing
