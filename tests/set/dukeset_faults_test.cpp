// dukeset's write of GLOB.DAT under every failure its system calls can
// give and a signal at each of them (strace, through the sweep machinery
// that dukemap's write shares), and another program's change of GLOB.DAT
// while dukeset is inside its window. Each case checks the exit code, the
// lines and what is on disk: GLOB.DAT as it was, or the new record with its
// mode kept; no temporary file left.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "support/expected_game_bytes.hpp"
#include "support/fault_fixtures.hpp"
#include "support/game_folder.hpp"
#include "support/strace.hpp"
#include "support/write_sweep.hpp"

namespace duke::testing {
namespace {

using Role = WriteRole;

constexpr const char* kGlob = "GLOB.DAT";
constexpr mode_t kOldMode = 0640;

Bytes oldSettings() { return expected::defaultSettings(); }
Bytes newSettings() {
  Bytes bytes = expected::defaultSettings();
  bytes[18] = 5;  // duelsPerDay
  return bytes;
}

// The one way: GLOB.DAT replaced, read again before the move to see it
// unchanged, then the change said on standard output.
const WriteWay& replacing() {
  static const WriteWay way = {"Replace",
                               true,
                               {"duelsPerDay=5"},
                               {},
                               joined({kWriteStart,
                                       kWriteKeep,
                                       kWriteData,
                                       {{"openat", 3, Role::recheckOpen},
                                        {"read", 1, Role::recheckRead},
                                        {"read", 2, Role::recheckRead},
                                        {"close", 2, Role::recheckClose},
                                        {"renameat", 1, Role::move},
                                        {"fsync", 2, Role::flushFolder},
                                        {"close", 3, Role::closeFolder},
                                        {"write", 2, Role::message}}})};
  return way;
}

void prepare(const GameFolder& folder) {
  folder.put(kGlob, textOf(oldSettings()));
  if (chmod((folder / kGlob).c_str(), kOldMode) != 0) throw std::runtime_error("chmod");
  if (runningAsRoot() && chown((folder / kGlob).c_str(), 1234, 1234) != 0)
    throw std::runtime_error("chown");
}

// Logged once: every case of a run looks up its call here.
const std::vector<LoggedCall>& loggedPath() {
  static const std::vector<LoggedCall> logged = [] {
    GameFolder folder;
    prepare(folder);
    return loggedWritePath(DUKESET_PATH, folder.path(), replacing());
  }();
  return logged;
}

struct Outcome {
  int exitCode = 0;
  std::string out = "duelsPerDay 3 -> 5\n";
  std::string err;
  bool newRecord = true;  // else GLOB.DAT as it was
};

Outcome failedWith(const std::string& line) {
  return {1, "", "dukeset: GLOB.DAT: " + line + "\n", false};
}

const std::string kChanged =
    "changed by another program since dukeset read it; not written, run dukeset again";

Outcome expected(Role role, int error) {
  const std::string reason = std::strerror(error);
  if (error == EINTR) return {};  // made again; a close so cut has closed all the same
  switch (role) {
    case Role::openFolder:
      return error == EACCES ? Outcome{} : failedWith(reason);  // opened for its names alone
    case Role::check:
    case Role::recheckOpen:
      return error == ENOENT ? failedWith(kChanged) : failedWith(reason);  // gone meanwhile
    case Role::create:
      return error == EEXIST ? Outcome{} : failedWith(reason);  // the next name is taken
    case Role::recheckClose:
      return {};  // the file was read whole
    case Role::flushFolder:
    case Role::closeFolder:
      return {1, "", "dukeset: GLOB.DAT: written, but flushing its folder failed: " + reason + "\n",
              true};
    case Role::message:
      return {1, "", "dukeset: standard output: " + reason + "\n", true};
    default:
      return failedWith(reason);
  }
}

std::string diskProblems(const GameFolder& folder, const Outcome& want) {
  std::string problems;
  if (folder.names() != std::vector<std::string>{kGlob}) {
    problems += "the folder holds:";
    for (const auto& n : folder.names()) problems += " " + n;
    problems += "; ";
  }
  if (!folder.has(kGlob)) return problems;
  if (folder.get(kGlob) != (want.newRecord ? newSettings() : oldSettings()))
    problems += want.newRecord ? "GLOB.DAT is not the new record; " : "GLOB.DAT is not as it was; ";
  struct stat info {};
  if (stat((folder / kGlob).c_str(), &info) != 0) return problems + "stat failed";
  if ((info.st_mode & 07777) != kOldMode) problems += "the mode is not kept; ";
  if (runningAsRoot() && (info.st_uid != 1234 || info.st_gid != 1234))
    problems += "the owner is not kept; ";
  return problems;
}

#define REQUIRE_STRACE() FIXTURE_UNAVAILABLE(straceUnavailable())

TEST(DukesetPath, TheSweepNamesEveryFileCallOfTheWrite) {
  REQUIRE_STRACE();
  EXPECT_EQ(pathNames(loggedPath(), replacing()), wayNames(replacing()));
}

// The calls dukemap's sweep fails with every errno (the same seam code)
// get a few here; dukeset's own (the reading again, the move, its line)
// get them all.
struct SweepCase {
  std::size_t at;  // index on the path
  int error;
};

std::vector<SweepCase> sweepCases() {
  std::vector<SweepCase> cases;
  const auto& path = replacing().path;
  for (std::size_t at = 0; at < path.size(); ++at) {
    const Role role = path[at].role;
    const bool own = role == Role::recheckOpen || role == Role::recheckRead ||
                     role == Role::recheckClose || role == Role::move || role == Role::message;
    for (const int error : own ? kWriteErrors : std::vector<int>{EIO, ENOENT, EINTR})
      cases.push_back({at, error});
  }
  return cases;
}

std::string sweepName(const ::testing::TestParamInfo<SweepCase>& info) {
  const PathCall& call = replacing().path[info.param.at];
  return call.name + std::to_string(call.nth) + "_" + strerrorname_np(info.param.error);
}

class DukesetSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(DukesetSweep, EachFailedCallEndsRightAndLeavesGlobDatWholeOrAsItWas) {
  REQUIRE_STRACE();
  const SweepCase& c = GetParam();
  const PathCall& call = replacing().path[c.at];
  const LoggedCall* target = findOnPath(loggedPath(), call);
  ASSERT_NE(target, nullptr) << "no call " << call.name << " #" << call.nth << " on the path";
  GameFolder folder;
  prepare(folder);
  const RunResult run = runTraced(DUKESET_PATH, folder.path(),
                                  failing(replacing(), *target, c.error), replacing().args);
  const Outcome want = expected(call.role, c.error);
  EXPECT_EQ(run.exitCode, want.exitCode) << target->text << "\n" << run.err;
  EXPECT_EQ(run.err, want.err) << target->text;
  EXPECT_EQ(run.out, want.out) << target->text;
  EXPECT_EQ(diskProblems(folder, want), "") << target->text;
}

INSTANTIATE_TEST_SUITE_P(EveryCall, DukesetSweep, ::testing::ValuesIn(sweepCases()), sweepName);

// A signal while each call is held: before the move GLOB.DAT stays as it
// was and the temporary file goes (255); from the move on the run ends as
// it would have.
class DukesetSignal : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DukesetSignal, EndsWith255AndGlobDatAsItWasOrFinishesOnceMoved) {
  REQUIRE_STRACE();
  const std::size_t at = GetParam();
  const PathCall& call = replacing().path[at];
  const LoggedCall* target = findOnPath(loggedPath(), call);
  ASSERT_NE(target, nullptr);
  GameFolder folder;
  prepare(folder);
  TracedRun run(DUKESET_PATH, folder.path(), holding(*target, 400000), replacing().args);
  ASSERT_TRUE(heldIn(run, *target)) << target->text;
  // The three stops alike: one of them at each call, in turn.
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  ASSERT_EQ(kill(run.tracee(), signals[at % 3]), 0);
  const RunResult result = run.finish();
  bool moved = false;
  for (std::size_t i = 0; i <= at; ++i) moved = moved || replacing().path[i].role == Role::move;
  const Outcome want = moved ? Outcome{} : Outcome{255, "", "", false};
  EXPECT_EQ(result.exitCode, want.exitCode) << target->text;
  EXPECT_EQ(result.out, want.out);
  EXPECT_EQ(result.err, want.err);
  EXPECT_EQ(diskProblems(folder, want), "") << target->text;
}

INSTANTIATE_TEST_SUITE_P(AtEachCall, DukesetSignal,
                         ::testing::Range<std::size_t>(0, replacing().path.size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           const PathCall& call = replacing().path[info.param];
                           return call.name + std::to_string(call.nth);
                         });

// Another program changes GLOB.DAT while dukeset is held before its move:
// dukeset says so and leaves the other's bytes; the same bytes put back
// are no change.
struct ChangeCase {
  const char* name;
  bool inPlace;    // written over in place; else a new file moved over it
  bool sameBytes;  // what the other program writes is what dukeset read
};

class DukesetBeside : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(DukesetBeside, AGlobDatChangedSinceItWasReadIsNotOverwritten) {
  REQUIRE_STRACE();
  const ChangeCase& c = GetParam();
  const LoggedCall* target = findOnPath(loggedPath(), {"write", 1, Role::write});
  ASSERT_NE(target, nullptr);
  GameFolder folder;
  prepare(folder);
  Bytes theirs = oldSettings();
  if (!c.sameBytes) theirs[0] = 99;  // maxPlayers 99, set by the other program
  TracedRun run(DUKESET_PATH, folder.path(), holding(*target, 300000), replacing().args);
  ASSERT_TRUE(heldIn(run, *target));
  if (c.inPlace) {
    folder.put(kGlob, textOf(theirs));
  } else {
    folder.put("other.tmp", textOf(theirs));
    ASSERT_EQ(chmod((folder / "other.tmp").c_str(), kOldMode), 0);
    if (runningAsRoot()) {
      ASSERT_EQ(chown((folder / "other.tmp").c_str(), 1234, 1234), 0);
    }
    fs::rename(folder / "other.tmp", folder / kGlob);
  }
  const RunResult result = run.finish();
  if (c.sameBytes) {
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(diskProblems(folder, Outcome{}), "");
    return;
  }
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "dukeset: GLOB.DAT: " + kChanged + "\n");
  EXPECT_EQ(folder.get(kGlob), theirs);
  EXPECT_EQ(folder.names(), std::vector<std::string>{kGlob});
}

INSTANTIATE_TEST_SUITE_P(Changes, DukesetBeside,
                         ::testing::Values(ChangeCase{"WrittenInPlace", true, false},
                                           ChangeCase{"ReplacedByANewFile", false, false},
                                           ChangeCase{"TheSameBytesWrittenAgain", true, true}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace duke::testing
