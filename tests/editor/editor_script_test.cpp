// dukedit with its keys from standard input and no terminal: the answers a
// script gives, the files they make, and a script that ends too early.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/game_files.hpp"
#include "support/game_folder.hpp"

namespace duke::testing {
namespace {

std::string lastLine(const std::string& text) {
  std::string body = text;
  if (!body.empty() && body.back() == '\n') body.pop_back();
  const std::size_t start = body.rfind('\n');
  return start == std::string::npos ? body : body.substr(start + 1);
}

TEST(EditorScript, AnswersFromStandardInputMakeTheSameGameAsTyped) {
  // LF, CR LF and CR each end a line; arguments and an earlier GLOB.DAT
  // change nothing.
  for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(::testing::PrintToString(lineEnd));
    const Day day = today();
    GameFolder game;
    game.putBundledMap();
    game.put("GLOB.DAT", std::string(200, '\x7f'));
    RunOptions options;
    options.args = {"--help", "GLOB.DAT"};
    options.input = recommendedAnswers(lineEnd);
    const RunResult run = runHeadless(DUKEDIT_PATH, game.path(), options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Without a terminal the screen is plain text on standard error.
    EXPECT_NE(run.err.find(questions()[14].prompt + "1000\n"), std::string::npos) << run.err;
    EXPECT_EQ(lastLine(run.err), kDoneLine);
    const GameBytes edited = readGame(game);
    EXPECT_EQ(edited.at("GLOB.DAT"), recommendedSettingsBytes());
    expectSameWorld(edited, cleanRun(DUKEINIT_PATH, std::nullopt), today() == day);
  }
}

TEST(EditorScript, TheMinimumOfEveryRangeIsWrittenInFileOrder) {
  GameFolder game;
  game.putBundledMap();
  RunOptions options;
  options.input.emplace();
  for (const Question& q : questions()) *options.input += std::to_string(q.minimum) + "\n";
  const RunResult run = runHeadless(DUKEDIT_PATH, game.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // 10, 0, 1, 1, 1, then extraNumber 0, 1, manAtArmsCost 5, 1, 1, 1, 1, 1,
  // the three 32-bit fields 0, the empty text and the flag 1.
  EXPECT_EQ(game.get("GLOB.DAT"), hexBytes("0A 00 00 00 01 00 01 00 01 00 00 00 01 00 05 00 "
                                           "01 00 01 00 01 00 01 00 01 00 00 00 00 00 00 00 "
                                           "00 00 00 00 00 00" +
                                           repeat(" 00", 43) + " 01"));
}

TEST(EditorScript, InputEndingBeforeTheLastAnswerStopsAtOnceNamingTheSetting) {
  struct Case {
    std::string input;
    std::string field;
    std::size_t asked;
  };
  std::string fourteen;
  for (std::size_t i = 0; i < 14; ++i) fourteen += questions()[i].recommended + "\n";
  const std::vector<Case> cases = {
      {"", "maxPlayers", 1},
      {"30\n1000\nabc\n\n   \n", "brigandsPerManAtArms", 3},
      // The last answer counts only once its line has ended.
      {fourteen + "1000", "initialWheat", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    GameFolder game;
    game.putBundledMap();
    for (const std::string& name : writtenFileNames()) game.put(name, "old " + name);
    const GameBytes before = readGame(game);
    RunOptions options;
    options.input = c.input;
    const RunResult run = runHeadless(DUKEDIT_PATH, game.path(), options);
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.out, "");
    // One line says which setting got no answer; it stands on its own line
    // after the plain screen.
    const std::string& asked = questions()[c.asked - 1].prompt;
    const std::string message = lastLine(run.err);
    EXPECT_NE(message.find(c.field), std::string::npos) << message;
    EXPECT_NE(message.find(asked.substr(0, asked.size() - 3)), std::string::npos) << message;
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_EQ(run.err.find("input ended"), run.err.rfind("input ended")) << "said once";
    expectOnlyGlobEmptied(game, before);
  }
}

TEST(EditorScript, MegabytesOfRejectedAnswersTakeLinearTime) {
  // Each key costs constant work, whatever came before it: a few megabytes
  // of rejected answers, blank lines and overlong lines go through at
  // the speed of reading them.
  GameFolder game;
  game.putBundledMap();
  RunOptions options;
  options.input = repeat("abc 50\n", 300000) + repeat("   \n", 200000) +
                  repeat(std::string(1000, '7') + "\n", 1000) + recommendedAnswers();
  const auto start = std::chrono::steady_clock::now();
  const RunResult run = runHeadless(DUKEDIT_PATH, game.path(), options);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(run.exitCode, 0) << lastLine(run.err);
  EXPECT_EQ(game.get("GLOB.DAT"), recommendedSettingsBytes());
  EXPECT_LT(took, std::chrono::seconds(30));
}

}  // namespace
}  // namespace duke::testing
