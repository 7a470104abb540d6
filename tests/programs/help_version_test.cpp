// -h/--help (and Windows' own /? and -?) and -V/--version, each alone, answer on standard output
// and touch nothing: in a folder that holds a game, every file stays byte for byte as it was. Any
// other arguments are ignored and the game is built.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/game_files.hpp"
#include "support/game_folder.hpp"
#include "support/pty_screen.hpp"
#include "support/screens.hpp"

namespace duke::testing {
namespace {

// The suites below cross this list with their arguments, so a program added here joins each of
// them and needs its own answers in pathOf, nameOf and the expected texts.
const std::vector<Program> kPrograms = {Program::init, Program::edit};

void expectAnswer(const std::string& program, const std::string& argument, const std::string& out) {
  // The version answer is compared whole, so one extra line or a missing final newline fails.
  // DUKE_VERSION has to be a string literal, since it is joined to its neighbours at compile time.
  if (argument == "-V" || argument == "--version") {
    EXPECT_EQ(out, program + " (DUKEDOMSTRIFE setup kit) " DUKE_VERSION "\n");
  } else {
    // rfind with position 0 can match only at the start, so this is a prefix test. The usage text
    // after its first line stays free, apart from the two phrases looked for below.
    EXPECT_EQ(out.rfind("Usage: " + program + "\n", 0), 0u) << out;
    EXPECT_NE(out.find("current folder"), std::string::npos) << out;
    EXPECT_NE(out.find("man 6 " + program), std::string::npos) << out;
  }
}

// "-h" prints as "h", "--version" as "version", "/?" as "slash_question", "-?" as "question".
std::string argumentName(const std::string& argument) {
  if (argument == "/?") return "slash_question";
  if (argument == "-?") return "question";
  return argument.substr(argument.find_first_not_of('-'));
}

using AnswerCase = std::tuple<Program, std::string>;

std::string answerCaseName(const ::testing::TestParamInfo<AnswerCase>& info) {
  const auto& [program, argument] = info.param;
  return nameOf(program) + "_" + argumentName(argument);
}

class HelpAndVersion : public ::testing::TestWithParam<AnswerCase> {};

// The program run headless with the one argument in a folder that holds a
// game, standard output set up by inChild when given.
RunResult answerIn(const GameFolder& folder, Program program, const std::string& argument,
                   std::function<void()> inChild = {}) {
  RunOptions options;
  options.args = {argument};
  // Input is supplied so that a dukedit that wrongly ignored the argument would run on and change
  // files, which the snapshots then show.
  options.input = recommendedAnswers();  // dukedit would take these and rebuild the game
  options.inChild = std::move(inChild);
  return runHeadless(pathOf(program), folder.path(), options);
}

TEST_P(HelpAndVersion, AloneTheyAnswerAndLeaveTheGameAsItWas) {
  const auto& [program, argument] = GetParam();
  GameFolder folder;
  makeGame(folder);
  // Taken after makeGame and before the run, so any difference later comes from the program alone.
  const auto before = snapshot(folder);
  const RunResult run = answerIn(folder, program, argument);
  EXPECT_EQ(run.exitCode, 0);
  expectAnswer(nameOf(program), argument, run.out);
  EXPECT_EQ(run.err, "") << "no screen, no message";
  EXPECT_TRUE(snapshot(folder) == before) << "a file changed";
}

INSTANTIATE_TEST_SUITE_P(EachForm, HelpAndVersion,
                         ::testing::Combine(::testing::ValuesIn(kPrograms),
                                            ::testing::Values("-h", "--help", "/?", "-?", "-V",
                                                              "--version")),
                         answerCaseName);

// A standard output that takes nothing (a full disk) is a failure: exit
// 1 and one line naming the reason, every file as it was.
TEST_P(HelpAndVersion, IntoAFullDeviceFailWithTheReason) {
  const auto& [program, argument] = GetParam();
  GameFolder folder;
  makeGame(folder);
  const auto before = snapshot(folder);
  const RunResult run = answerIn(folder, program, argument, [] {
    // /dev/full opens normally but refuses every write with ENOSPC. The descriptor made by dup2
    // does not inherit O_CLOEXEC, so standard output survives the exec while the extra one closes.
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    // _exit leaves the child without running the test program's exit handlers. 126 differs from
    // the expected 1, so a failed setup cannot pass for the program's own failure.
    if (full < 0 || dup2(full, STDOUT_FILENO) < 0) _exit(126);
  });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, nameOf(program) + ": standard output: No space left on device\n");
  EXPECT_TRUE(snapshot(folder) == before) << "a file changed";
}

class HelpAndVersionOnATerminal : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(HelpAndVersionOnATerminal, NothingIsDrawn) {
  const auto& [program, argument] = GetParam();
  GameFolder folder;
  makeGame(folder);
  const auto before = snapshot(folder);
  PtyScreen pty(25, 80);
  pty.spawn({pathOf(program), argument}, folder.path().c_str());
  EXPECT_EQ(pty.waitForExit(), 0);
  // The terminal's bytes and standard output are captured apart, so the answer can be checked in
  // full while the screen must have received nothing, not even a control sequence.
  EXPECT_EQ(pty.received(), "") << "the terminal is not touched";
  expectAnswer(nameOf(program), argument, pty.standardOutput());
  EXPECT_TRUE(snapshot(folder) == before) << "a file changed";
}

INSTANTIATE_TEST_SUITE_P(EachProgram, HelpAndVersionOnATerminal,
                         ::testing::Combine(::testing::ValuesIn(kPrograms),
                                            ::testing::Values("--help", "-V")),
                         answerCaseName);

// Arguments that are not one of the four forms alone.
struct OtherArguments {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  std::vector<std::string> arguments;
};

void PrintTo(const OtherArguments& row, std::ostream* os) { *os << row.name; }

const std::vector<OtherArguments> kOtherArguments = {
    {"FileNamesAndHelp", {"/?", "-h", "--help", "MAPDATA.DAT", "NEWS.DAT", ""}},
    {"MapSourceFirst", {"MAPDATA.DAT", "/?", "--help", "-x"}},
    {"HelpAndVersion", {"--help", "--version"}},
    {"HelpAndEmpty", {"-h", ""}},
    {"OneDashHelp", {"-help"}},
    {"UpperCaseHelp", {"--HELP"}},
    {"JoinedShortForms", {"-hV"}},
    {"VersionWithValue", {"--version=1"}},
    {"LowerCaseV", {"-v"}},
};

using OtherCase = std::tuple<Program, OtherArguments>;

class AnyOtherArgumentsAreIgnored : public ::testing::TestWithParam<OtherCase> {};

TEST_P(AnyOtherArgumentsAreIgnored, AndTheWholeGameIsBuilt) {
  const auto& [program, row] = GetParam();
  GameFolder folder;
  // Only the map source is put in, with no earlier game, so the files checked afterwards must come
  // from this run.
  folder.putBundledMap();
  RunOptions options;
  options.args = row.arguments;
  options.input = recommendedAnswers();
  // The news banner carries the date, so the day is read on both sides of the run in case midnight
  // passes between them.
  const Day before = today();
  const RunResult run = runHeadless(pathOf(program), folder.path(), options);
  const Day after = today();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // Only dukeinit's screen is compared here; for dukedit the exit code, the empty standard output
  // and the files decide.
  if (program == Program::init) {
    EXPECT_EQ(run.err, screenText(14));
  }
  expectWholeGame(folder, program, bundledMap(), before, after);
  std::vector<std::string> want;
  for (const GameFile& file : kGameFiles) want.emplace_back(file.name);
  // Vectors compare element by element, so the table's order must not matter.
  std::sort(want.begin(), want.end());
  EXPECT_EQ(folder.names(), want) << "no other file may be left behind";
}

std::string otherCaseName(const ::testing::TestParamInfo<OtherCase>& info) {
  return nameOf(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

// Two programs by ten rows give 20 tests, named like the program, an underscore and "OneDashHelp".
INSTANTIATE_TEST_SUITE_P(EachList, AnyOtherArgumentsAreIgnored,
                         ::testing::Combine(::testing::ValuesIn(kPrograms),
                                            ::testing::ValuesIn(kOtherArguments)),
                         otherCaseName);

}  // namespace
}  // namespace duke::testing
