// dukeview answers: a game's settings as dukedit's answers. Fed to a
// headless dukedit they give the same settings again, for a table of
// settings files; a file dukedit would take wrongly gives no answers, one
// line for each problem.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expected_game_bytes.hpp"
#include "support/game_folder.hpp"
#include "support/screens.hpp"

namespace duke::testing {
namespace {

constexpr const char* kGlob = "GLOB.DAT";

// The settings file with each question's field set to its value, the
// others as a new game has them.
Bytes settingsWith(const std::vector<std::int32_t>& values) {
  Bytes bytes = expected::defaultSettings();
  for (std::size_t i = 0; i < questions().size(); ++i) {
    const Question& q = questions()[i];
    for (std::size_t b = 0; b < q.width; ++b)
      bytes[q.offset + b] = static_cast<std::uint8_t>(values[i] >> (8 * b));
  }
  return bytes;
}

std::vector<std::int32_t> each(std::int32_t (*of)(const Question&)) {
  std::vector<std::int32_t> values;
  for (const Question& q : questions()) values.push_back(of(q));
  return values;
}

struct RoundTrip {
  const char* name;
  Bytes settings;
};

void PrintTo(const RoundTrip& row, std::ostream* out) { *out << row.name; }

std::vector<RoundTrip> roundTrips() {
  Bytes played = expected::defaultSettings();
  played[10] = 9;  // extraNumber, as the game may have set it
  played[38] = 1;  // extraText "x"
  played[39] = 'x';
  return {
      {"Defaults", expected::defaultSettings()},
      {"EveryMinimum",
       settingsWith(each([](const Question& q) -> std::int32_t { return q.minimum; }))},
      {"EveryMaximum",
       settingsWith(each([](const Question& q) -> std::int32_t { return q.maximum; }))},
      // The answers an operator typed in the editor's tests.
      {"Typed", settingsWith({37, 4321, 2, 77, 2500, 6, 5, 9, 4, 7, 2, 250, 600, 321, 4000})},
      {"AGameInPlay", played},
  };
}

class ViewAnswers : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ViewAnswers, FedToDukeditGiveTheSameSettings) {
  const RoundTrip& row = GetParam();
  GameFolder old;
  old.put(kGlob, textOf(row.settings));
  RunOptions options;
  options.args = {"answers", old.path().string()};
  const RunResult answers = runHeadless(DUKEVIEW_PATH, old.path(), options);
  ASSERT_EQ(answers.exitCode, 0) << answers.err;
  EXPECT_EQ(answers.err, "");
  GameFolder next;
  next.putBundledMap();
  RunOptions edit;
  edit.input = answers.out;
  const RunResult edited = runHeadless(DUKEDIT_PATH, next.path(), edit);
  ASSERT_EQ(edited.exitCode, 0) << edited.err;
  // The settings the same; the three fields the game keeps as a new game
  // has them.
  Bytes want = row.settings;
  const Bytes fresh = expected::defaultSettings();
  for (const std::size_t at : {10, 11}) want[at] = fresh[at];
  std::copy(fresh.begin() + 38, fresh.end(), want.begin() + 38);
  EXPECT_EQ(next.get(kGlob), want);
}

INSTANTIATE_TEST_SUITE_P(EachFile, ViewAnswers, ::testing::ValuesIn(roundTrips()),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) {
                           return std::string(info.param.name);
                         });

// One line each, the number first, dukedit's asking order, its range.
TEST(ViewAnswersText, IsTheNumberThenTheNameAndRangeInAskingOrder) {
  GameFolder game;
  game.put(kGlob, textOf(expected::defaultSettings()));
  RunOptions options;
  options.args = {"answers"};
  const RunResult run = runHeadless(DUKEVIEW_PATH, game.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string want;
  const std::vector<std::string> values = {"50", "1000", "1", "40",  "1000", "3",  "1",   "3",
                                           "1",  "1",    "3", "100", "25",   "10", "1000"};
  for (std::size_t i = 0; i < questions().size(); ++i) {
    const Question& q = questions()[i];
    want += values[i] + "  " + q.field + " (" + std::to_string(q.minimum) + "-" +
            std::to_string(q.maximum) + ")\n";
  }
  EXPECT_EQ(run.out, want);
}

// The answers the Windows ZIP ships are those of a new game.
TEST(ViewAnswersText, OfANewGameAreTheKitsAnswersFile) {
  GameFolder game;
  game.putBundledMap();
  ASSERT_EQ(runHeadless(DUKEINIT_PATH, game.path()).exitCode, 0);
  RunOptions options;
  options.args = {"answers"};
  const RunResult run = runHeadless(DUKEVIEW_PATH, game.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, textOf(readBytes(NEW_GAME_ANSWERS_PATH)))
      << "write data/answers.txt again: dukeview answers of a new game";
}

struct Refusal {
  const char* name;
  std::string glob;  // empty: none
  std::vector<std::string> args;
  int exitCode;
  std::string err;
};

void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }

class ViewAnswersRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(ViewAnswersRefused, GivesNoAnswersButALineForEachProblem) {
  const Refusal& row = GetParam();
  GameFolder game;
  if (!row.glob.empty()) game.put(kGlob, row.glob);
  RunOptions options;
  options.args = row.args;
  const RunResult run = runHeadless(DUKEVIEW_PATH, game.path(), options);
  EXPECT_EQ(run.exitCode, row.exitCode);
  EXPECT_EQ(run.out, "") << "nothing for dukedit to take";
  EXPECT_EQ(run.err, row.err);
}

std::string outOfRange() {
  Bytes bytes = expected::defaultSettings();
  bytes[0] = 5;      // maxPlayers
  bytes[14] = 0xE9;  // manAtArmsCost 1001
  bytes[15] = 0x03;
  return textOf(bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Each, ViewAnswersRefused,
    ::testing::Values(
        Refusal{"OutOfRange",
                outOfRange(),
                {"answers"},
                1,
                "GLOB.DAT: maxPlayers is 5, outside its range 10 to 100\n"
                "GLOB.DAT: manAtArmsCost is 1001, outside its range 5 to 1000\n"
                "GLOB.DAT: no answers: 2 problems found\n"},
        Refusal{"ShortByOne",
                std::string(81, '\0'),
                {"answers", "GLOB.DAT"},
                1,
                "GLOB.DAT: 81 bytes; the settings are one record of 82 bytes\n"
                "GLOB.DAT: no answers: 1 problem found\n"},
        Refusal{
            "NoSuchFile", "", {"answers", "nothing.dat"}, 2, "dukeview: nothing.dat: missing\n"},
        Refusal{"NoSettingsInTheFolder", "", {"answers", "."}, 2, "dukeview: GLOB.DAT: missing\n"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duke::testing
