// dukeset run headless in a game folder: each assignment, refusal and file
// problem against every byte of GLOB.DAT before and after; the listing in
// dukedit's order; the mode of a read-only file kept; a reader in a loop
// beside it that only ever sees a whole record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "files/settings_record.hpp"
#include "support/expected_game_bytes.hpp"
#include "support/game_folder.hpp"

namespace duke::testing {
namespace {

constexpr const char* kGlob = "GLOB.DAT";

// A game's settings as the game may have left them: the defaults, and the
// three fields it owns set to what dukeset must not touch.
Bytes gameSettings() {
  // The default record gives duelsPerDay 3, maxPlayers 50 and the other starting values that the
  // expected lines below quote, so a change of those defaults also changes the wanted output.
  Bytes bytes = expected::defaultSettings();
  // The number is stored low byte first, so 0x1234 is 0x34 at offset 10 and 0x12 at offset 11. Two
  // different bytes make a swapped or half-copied field show up in the comparison.
  bytes[10] = 0x34;  // extraNumber 0x1234
  bytes[11] = 0x12;
  const std::string text = "the game's own";
  // A length byte comes before the characters: 14 goes to offset 38 and the text fills offsets 39
  // to 52. The bytes after it, up to 80, stay as the default record has them.
  bytes[38] = static_cast<std::uint8_t>(text.size());  // extraText
  std::copy(text.begin(), text.end(), bytes.begin() + 39);
  // This is the last byte of the 82-byte record, and the one that the short81 fixture cuts off.
  bytes[81] = 7;  // extraFlag
  return bytes;
}

// A little-endian value at an offset, 2 or 4 bytes wide.
void put(Bytes& bytes, std::size_t offset, int width, std::int32_t value) {
  // Byte i takes bits 8*i and up, and the cast drops the rest. With width 4, 70000 (0x11170) is
  // stored as 70 11 01 00; with width 2, 1000 (0x3E8) is stored as E8 03. The caller sees to it
  // that offset + width stays inside the record, as nothing is checked here.
  for (int i = 0; i < width; ++i)
    bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// What stands under the name GLOB.DAT before the run. The first two are whole records, the next is
// no file at all, then come two files of the wrong size and a directory.
enum class Fixture { game, outOfRange, missing, short81, empty, folder };

// Expects a new folder. Fixtures that need a file leave the switch with break and share the one
// put at the end; missing and folder return early, because that put would create the file they
// must not have.
void prepare(const GameFolder& folder, Fixture fixture) {
  Bytes bytes = gameSettings();
  switch (fixture) {
    case Fixture::game:
      break;
    case Fixture::outOfRange:
      // Only these two fields are spoilt. The expected warnings name both with these very numbers,
      // so the values here and the texts in the tests must change together.
      put(bytes, 0, 2, 5);       // maxPlayers below 10
      put(bytes, 34, 4, 70000);  // initialWheat above 5000
      break;
    case Fixture::missing:
      return;
    case Fixture::short81:
      bytes.resize(81);
      break;
    case Fixture::empty:
      bytes.clear();
      break;
    case Fixture::folder:
      fs::create_directory(folder / kGlob);
      return;
  }
  folder.put(kGlob, textOf(bytes));
}

// One field's new value, in the form put() takes it. {26, 4, 300} means that the bytes 2C 01 00 00
// are wanted from offset 26 on. The table fills these members by position, so their order counts.
struct Change {
  std::size_t offset;
  int width;
  std::int32_t value;
};

// One run and all it must show. Rows are filled by position, so a member added in the middle
// shifts the values of every row. An empty list of changes states that GLOB.DAT must come out byte
// for byte as it went in.
struct ArgumentCase {
  const char* name;
  Fixture fixture;
  std::vector<std::string> args;
  int exitCode;
  std::string out;
  std::string err;
  std::vector<Change> changes;  // what GLOB.DAT holds afterwards, beyond its old bytes
};

// These closing lines belong to rows with a bad argument. A missing or misshapen GLOB.DAT alone
// ends without them, while MissingAndBadArguments has both problems, and there they come last,
// after the file's own line.
const std::string kRefused =
    "dukeset: nothing is written\nTry 'dukeset --help' for more information.\n";

// In these rows exit code 0 goes with a change, a dry run or an unchanged value, and 2 with a
// refusal. Output follows the order of the arguments, not of the offsets: manAtArmsCost at 14 is
// reported before maxPlayers at 0. One bad argument stops the good ones beside it too.
const std::vector<ArgumentCase>& argumentCases() {
  // Built once, on the first call, and kept until the program ends, so the reference handed out
  // stays valid.
  static const std::vector<ArgumentCase> all = {
      {"One", Fixture::game, {"duelsPerDay=5"}, 0, "duelsPerDay 3 -> 5\n", "", {{18, 2, 5}}},
      {"SeveralAtOnceInTheGivenOrder",
       Fixture::game,
       {"manAtArmsCost=1000", "maxPlayers=40", "initialPeasants=300", "initialWheat=0"},
       0,
       "manAtArmsCost 10 -> 1000\nmaxPlayers 50 -> 40\ninitialPeasants 100 -> 300\n"
       "initialWheat 1000 -> 0\n",
       "",
       {{14, 2, 1000}, {0, 2, 40}, {26, 4, 300}, {34, 4, 0}}},
      {"AtTheEndsOfTheRange",
       Fixture::game,
       {"initialGold=10000", "brigandsPerSpace=1"},
       0,
       "initialGold 1000 -> 10000\nbrigandsPerSpace 40 -> 1\n",
       "",
       {{2, 2, 10000}, {6, 2, 1}}},
      {"DryRunWritesNothing",
       Fixture::game,
       {"--dry-run", "duelsPerDay=5"},
       0,
       "duelsPerDay 3 -> 5\n",
       "",
       {}},
      {"TheSameValue", Fixture::game, {"duelsPerDay=3"}, 0, "duelsPerDay 3 (unchanged)\n", "", {}},
      {"OthersOutOfRangeAreKeptWithAWarning",
       Fixture::outOfRange,
       {"duelsPerDay=5"},
       0,
       "duelsPerDay 3 -> 5\n",
       "dukeset: warning: GLOB.DAT: maxPlayers is 5, outside its range 10 to 100\n"
       "dukeset: warning: GLOB.DAT: initialWheat is 70000, outside its range 0 to 5000\n",
       {{18, 2, 5}}},
      {"AnOutOfRangeOneSetRight",
       Fixture::outOfRange,
       {"maxPlayers=10"},
       0,
       "maxPlayers 5 -> 10\n",
       "dukeset: warning: GLOB.DAT: initialWheat is 70000, outside its range 0 to 5000\n",
       {{0, 2, 10}}},
      {"UnknownName",
       Fixture::game,
       {"duelPerDay=5"},
       2,
       "",
       "dukeset: no setting named 'duelPerDay'; did you mean duelsPerDay?\n" + kRefused,
       {}},
      {"NameInTheWrongCase",
       Fixture::game,
       {"MAXPLAYERS=40"},
       2,
       "",
       "dukeset: no setting named 'MAXPLAYERS'; did you mean maxPlayers?\n" + kRefused,
       {}},
      {"AFieldTheGameOwns",
       Fixture::game,
       {"extraNumber=1", "extraText=x", "extraFlag=0"},
       2,
       "",
       "dukeset: extraNumber is kept by the game itself; dukeset changes only the settings\n"
       "dukeset: extraText is kept by the game itself; dukeset changes only the settings\n"
       "dukeset: extraFlag is kept by the game itself; dukeset changes only the settings\n" +
           kRefused,
       {}},
      {"OutOfRange",
       Fixture::game,
       {"duelsPerDay=11", "initialGold=-1"},
       2,
       "",
       "dukeset: duelsPerDay=11: outside the range of duelsPerDay, 1 to 10\n"
       "dukeset: initialGold=-1: outside the range of initialGold, 0 to 10000\n" +
           kRefused,
       {}},
      {"NotANumber",
       Fixture::game,
       {"duelsPerDay=5x", "maxPlayers=", "initialGold=99999999999"},
       2,
       "",
       "dukeset: duelsPerDay=5x: '5x' is not a whole number\n"
       "dukeset: maxPlayers=: '' is not a whole number\n"
       "dukeset: initialGold=99999999999: '99999999999' is not a whole number\n" +
           kRefused,
       {}},
      {"GivenTwice",
       Fixture::game,
       {"duelsPerDay=5", "duelsPerDay=6"},
       2,
       "",
       "dukeset: duelsPerDay is given twice\n" + kRefused,
       {}},
      {"NotAnAssignmentNorAnOption",
       Fixture::game,
       {"duelsPerDay", "--force"},
       2,
       "",
       "dukeset: 'duelsPerDay' is not NAME=VALUE\ndukeset: unknown option '--force'\n" + kRefused,
       {}},
      {"OneBadAmongGoodOnesWritesNothing",
       Fixture::game,
       {"duelsPerDay=5", "maxPlayers=400"},
       2,
       "",
       "dukeset: maxPlayers=400: outside the range of maxPlayers, 10 to 100\n" + kRefused,
       {}},
      {"ControlBytesShownNotSent",
       Fixture::game,
       {"duels\x1b[2JPerDay=5"},
       2,
       "",
       "dukeset: no setting named 'duels\\x1B[2JPerDay'; did you mean duelsPerDay?\n" + kRefused,
       {}},
      {"Missing", Fixture::missing, {"duelsPerDay=5"}, 2, "", "dukeset: GLOB.DAT: missing\n", {}},
      {"MissingAndBadArguments",
       Fixture::missing,
       {"duelsPerDay=50"},
       2,
       "",
       "dukeset: duelsPerDay=50: outside the range of duelsPerDay, 1 to 10\n"
       "dukeset: GLOB.DAT: missing\n" +
           kRefused,
       {}},
      {"ShortByOne",
       Fixture::short81,
       {"duelsPerDay=5"},
       2,
       "",
       "dukeset: GLOB.DAT: 81 bytes; the settings are one record of 82 bytes\n",
       {}},
      {"EmptyAsAStoppedDukeditLeavesIt",
       Fixture::empty,
       {},
       2,
       "",
       "dukeset: GLOB.DAT: 0 bytes; the settings are one record of 82 bytes\n",
       {}},
      {"AFolder",
       Fixture::folder,
       {"duelsPerDay=5"},
       2,
       "",
       "dukeset: GLOB.DAT: is a directory\n",
       {}},
  };
  return all;
}

// GoogleTest finds this overload by the argument's type and prints the row's name in its messages;
// without it, it would fall back to a dump of the struct's raw bytes.
void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

class DukesetArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(DukesetArguments, ChangeOnlyWhatIsAskedOrRefuseWhole) {
  const ArgumentCase& c = GetParam();
  GameFolder folder;
  prepare(folder, c.fixture);
  // False for the missing and folder fixtures, where there are no bytes to read; the content
  // comparison further down is then left out, and the exit code, the texts and the folder's names
  // still count.
  const bool plain = fs::is_regular_file(folder / kGlob);
  const Bytes before = plain ? folder.get(kGlob) : Bytes{};
  RunOptions options;
  options.args = c.args;
  const RunResult run = runHeadless(DUKESET_PATH, folder.path(), options);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  Bytes want = before;
  // The wanted record is the old one with just the listed fields written over it, so a stray
  // change to any other byte, the game's own three fields among them, fails the comparison.
  for (const Change& change : c.changes) put(want, change.offset, change.width, change.value);
  if (plain) {
    EXPECT_EQ(folder.get(kGlob), want) << "every other byte as it was";
  }
  // With the folder fixture GLOB.DAT is a directory, and its name is still expected here; only the
  // missing fixture must leave the folder empty, which also shows that dukeset does not create the
  // file.
  const std::vector<std::string> names =
      c.fixture == Fixture::missing ? std::vector<std::string>{} : std::vector<std::string>{kGlob};
  EXPECT_EQ(folder.names(), names) << "no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(Each, DukesetArguments, ::testing::ValuesIn(argumentCases()),
                         [](const ::testing::TestParamInfo<ArgumentCase>& info) {
                           // GoogleTest takes only letters, digits and underscores here and wants
                           // each name once, which binds the name given to a new row.
                           return info.param.name;
                         });

// Without an assignment: every setting in dukedit's asking order, with its
// value, range and question, from the one parameter table.
TEST(Dukeset, ListsTheSettingsInAskingOrderWithRangesAndQuestions) {
  GameFolder folder;
  // Two values lie outside their ranges, so the run shows that a listing prints them as they are,
  // warns and still ends with 0.
  prepare(folder, Fixture::outOfRange);
  const Bytes before = folder.get(kGlob);
  const RunResult run = runHeadless(DUKESET_PATH, folder.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "dukeset: warning: GLOB.DAT: maxPlayers is 5, outside its range 10 to 100\n"
            "dukeset: warning: GLOB.DAT: initialWheat is 70000, outside its range 0 to 5000\n");
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  // getline drops the newline, and the one that ends the output adds no empty line, so the count
  // can be compared with the table's directly.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto& parameters = settingsParameters();
  // An ASSERT, because the lines are indexed below and a short listing would be read past its end.
  ASSERT_EQ(lines.size(), parameters.size()) << run.out;
  EXPECT_EQ(lines.front(), "maxPlayers               5  (10-100)     Maximum number of players");
  EXPECT_EQ(
      lines[7],
      "duelsPerDay              3  (1-10)       Maximum Duels allowed by each player per day");
  EXPECT_EQ(lines.back(),
            "initialWheat         70000  (0-5000)     Starting Amount of Wheat for new players");
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    // rfind with position 0 tests the start of the line only. The space added to the name makes
    // sure the whole name matched, not just the beginning of a longer one.
    EXPECT_EQ(lines[i].rfind(std::string(parameters[i].field) + " ", 0), 0u) << lines[i];
    EXPECT_NE(lines[i].find(std::string(parameters[i].label)), std::string::npos) << lines[i];
  }
  EXPECT_EQ(folder.get(kGlob), before);
}

// --help, -h, /? and -? anywhere, and --version, answer before anything
// else is looked at (a wrong assignment beside them is no matter) and
// touch no file; into a full device they are one line and exit 1.
TEST(Dukeset, HelpAndVersionTouchNothing) {
  GameFolder folder;
  prepare(folder, Fixture::game);
  const Bytes before = folder.get(kGlob);
  for (const char* help : {"--help", "-h", "/?", "-?"}) {
    RunOptions options;
    // 99 is outside 1 to 10 and would by itself end with 2 and an error line; standing first, it
    // shows that help wins whatever comes before it.
    options.args = {"duelsPerDay=99", help};
    const RunResult run = runHeadless(DUKESET_PATH, folder.path(), options);
    EXPECT_EQ(run.exitCode, 0) << help;
    EXPECT_EQ(run.out.rfind("Usage: dukeset [--dry-run] [NAME=VALUE]...\n", 0), 0u) << help;
    EXPECT_EQ(run.err, "") << help;
  }
  RunOptions options;
  options.args = {"--version"};
  RunResult run = runHeadless(DUKESET_PATH, folder.path(), options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.rfind("dukeset (DUKEDOMSTRIFE setup kit) ", 0), 0u);
  EXPECT_EQ(folder.get(kGlob), before);
  EXPECT_EQ(folder.names(), std::vector<std::string>{kGlob});
  // The checks above have already run by now; the skip leaves out only the part that needs the
  // device.
  if (access("/dev/full", W_OK) != 0)
    GTEST_SKIP() << "cannot make fixture: access(/dev/full): " << std::strerror(errno);
  options.inChild = [] {
    // Opening /dev/full works, but each write to it fails with ENOSPC, which gives the reason in
    // the expected line. If the setup itself fails, the child leaves with 126, which cannot be
    // taken for the expected 1.
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0 || dup2(full, 1) < 0) _exit(126);
  };
  // The same options object is used again, so all three runs keep the full device as standard
  // output. The assignment comes last because it is the one that changes the file.
  for (const char* args : {"--help", "--version", "duelsPerDay=5"}) {
    options.args = {args};
    run = runHeadless(DUKESET_PATH, folder.path(), options);
    EXPECT_EQ(run.exitCode, 1) << args;
    EXPECT_EQ(run.err, "dukeset: standard output: No space left on device\n") << args;
  }
  // The record held 3 here before, so 5 shows that the third run replaced the file although it
  // ended with 1. The low byte is enough for so small a value.
  EXPECT_EQ(folder.get(kGlob)[18], 5) << "the lines come once GLOB.DAT is written";
}

// As dukemap --force keeps a replaced file's mode and owner: a read-only
// GLOB.DAT stays read-only, and the game's user keeps it.
TEST(Dukeset, KeepsTheModeAndOwnerOfGlobDat) {
  GameFolder folder;
  prepare(folder, Fixture::game);
  // Replacing a file by a rename needs write permission on the folder, not on the file, so mode
  // 0444 does not stop the change, even for an ordinary user.
  ASSERT_EQ(chmod((folder / kGlob).c_str(), 0444), 0);
  const bool root = geteuid() == 0;
  // Only root may give a file to another user, so the owner is set, and later checked, in such a
  // run alone.
  if (root) {
    ASSERT_EQ(chown((folder / kGlob).c_str(), 1234, 1234), 0);
  }
  RunOptions options;
  options.args = {"duelsPerDay=5"};
  const RunResult run = runHeadless(DUKESET_PATH, folder.path(), options);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  struct stat info {};
  ASSERT_EQ(stat((folder / kGlob).c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries and keeps the permission, set-id
  // and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  if (root) {
    EXPECT_EQ(std::make_pair(info.st_uid, info.st_gid), std::make_pair(1234u, 1234u));
  }
  EXPECT_EQ(folder.get(kGlob)[18], 5);
}

// A game reading GLOB.DAT while dukeset replaces it, over and over: every
// read is one whole record, the old one or the new one.
TEST(Dukeset, AReaderBesideItSeesOnlyWholeRecords) {
  GameFolder folder;
  prepare(folder, Fixture::game);
  // Three records count as whole: the first one with 3 duels and these two. A mix of old and new
  // bytes, or a file cut short, equals none of them.
  Bytes four = gameSettings();
  put(four, 18, 2, 4);
  Bytes five = gameSettings();
  put(five, 18, 2, 5);
  // The reader and the main thread share these three, hence the atomics; the counters are judged
  // after the join, when they no longer move.
  std::atomic<bool> done{false};
  std::atomic<int> reads{0};
  std::atomic<int> wrong{0};
  std::thread reader([&] {
    while (!done) {
      const Bytes got = readBytes(folder / kGlob);
      if (got != gameSettings() && got != four && got != five) ++wrong;
      ++reads;
    }
  });
  // An ASSERT inside the loop would return while the thread still runs, and destroying a joinable
  // std::thread ends the whole test program.
  std::string failed;  // the first failed run's report, said once the reader is stopped
  for (int round = 0; round < 60 && failed.empty(); ++round) {
    RunOptions options;
    // Even rounds write 4 and odd ones 5, so every run makes a real change and replaces the file.
    // Round 59 is the last and odd, which is why the file must end up equal to five.
    options.args = {round % 2 == 0 ? "duelsPerDay=4" : "duelsPerDay=5"};
    const RunResult run = runHeadless(DUKESET_PATH, folder.path(), options);
    if (run.exitCode != 0) failed = "exit " + std::to_string(run.exitCode) + ": " + run.err;
  }
  // Must come before the join, since the reader's loop ends on nothing else.
  done = true;
  reader.join();
  ASSERT_EQ(failed, "");
  EXPECT_EQ(wrong, 0) << "of " << reads << " reads";
  // More reads than the 60 runs, so that a reader that hardly got a turn does not pass for a
  // proof.
  EXPECT_GT(reads, 60);
  EXPECT_EQ(folder.get(kGlob), five);
}

}  // namespace
}  // namespace duke::testing
