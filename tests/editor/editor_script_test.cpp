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

// LF, CR LF and CR each end a line; arguments and an earlier GLOB.DAT
// change nothing.
struct LineEnd {
  const char* name;
  std::string bytes;
};

void PrintTo(const LineEnd& row, std::ostream* os) { *os << row.name; }

class EditorScriptLineEnd : public ::testing::TestWithParam<LineEnd> {};

TEST_P(EditorScriptLineEnd, AnswersFromStandardInputMakeTheSameGameAsTyped) {
  const Day day = today();
  GameFolder game;
  game.putBundledMap();
  game.put("GLOB.DAT", std::string(200, '\x7f'));
  RunOptions options;
  options.args = {"--help", "GLOB.DAT"};
  options.input = recommendedAnswers(GetParam().bytes);
  const RunResult run = runHeadless(DUKEDIT_PATH, game.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // Without a terminal the screen is plain text on standard error.
  EXPECT_NE(run.err.find(questions().back().prompt + questions().back().recommended + "\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(lastLine(run.err), kDoneLine);
  const GameBytes edited = readGame(game);
  EXPECT_EQ(edited.at("GLOB.DAT"), recommendedSettingsBytes());
  expectSameWorld(edited, cleanRun(DUKEINIT_PATH, std::nullopt), today() == day);
}

INSTANTIATE_TEST_SUITE_P(EachEnd, EditorScriptLineEnd,
                         ::testing::Values(LineEnd{"LF", "\n"}, LineEnd{"CRLF", "\r\n"},
                                           LineEnd{"CR", "\r"}),
                         [](const ::testing::TestParamInfo<LineEnd>& info) {
                           return std::string(info.param.name);
                         });

// Answer files as editors save them, Notepad's forms among them: each gives
// GLOB.DAT the bytes of its answers.
struct AnswerFile {
  const char* name;
  std::string script;
  Bytes settings;
};

void PrintTo(const AnswerFile& file, std::ostream* os) { *os << file.name; }

std::string minimumAnswers(const std::string& lineEnd) {
  std::string script;
  for (const Question& q : questions()) script += std::to_string(q.minimum) + lineEnd;
  return script;
}

// 10, 0, 1, 1, 1, then extraNumber 0, 1, manAtArmsCost 5, 1, 1, 1, 1, 1, the
// three 32-bit fields 0, the empty text and the flag 1.
Bytes minimumSettingsBytes() {
  return hexBytes(
      "0A 00 00 00 01 00 01 00 01 00 00 00 01 00 05 00 01 00 01 00 01 00 01 00 01 00 "
      "00 00 00 00 00 00 00 00 00 00 00 00" +
      repeat(" 00", 43) + " 01");
}

std::string withoutLastLineEnd(std::string script) {
  while (!script.empty() && (script.back() == '\n' || script.back() == '\r')) script.pop_back();
  return script;
}

std::vector<AnswerFile> answerFiles() {
  const std::string crlf = recommendedAnswers("\r\n");
  return {
      {"LineFeeds", recommendedAnswers(), recommendedSettingsBytes()},
      {"LineFeedsWithoutTheLastOne", withoutLastLineEnd(recommendedAnswers()),
       recommendedSettingsBytes()},
      {"CrLfWithoutTheLastOne", withoutLastLineEnd(crlf), recommendedSettingsBytes()},
      {"Utf8WithMark", "\xEF\xBB\xBF" + crlf, recommendedSettingsBytes()},
      {"Utf8WithMarkWithoutTheLastLineEnd", "\xEF\xBB\xBF" + withoutLastLineEnd(crlf),
       recommendedSettingsBytes()},
      {"Utf16LittleEndian", utf16WithMark(utf16Of(crlf)), recommendedSettingsBytes()},
      {"Utf16LittleEndianWithoutTheLastLineEnd", utf16WithMark(utf16Of(withoutLastLineEnd(crlf))),
       recommendedSettingsBytes()},
      {"Utf16BigEndian", utf16WithMark(utf16Of(crlf), true), recommendedSettingsBytes()},
      {"Utf16Minimums", utf16WithMark(utf16Of(minimumAnswers("\r\n"))), minimumSettingsBytes()},
      // A character that code page 437 lacks is no answer: "30€" is refused
      // and the next line answers, as with the same text in UTF-8.
      {"Utf16RefusedCharacter", utf16WithMark(u"30\u20ac\r\n" + utf16Of(crlf)),
       recommendedSettingsBytes()},
      {"Utf8RefusedCharacter", "30\xE2\x82\xAC\r\n" + crlf, recommendedSettingsBytes()},
  };
}

class EditorAnswerFiles : public ::testing::TestWithParam<AnswerFile> {};

TEST_P(EditorAnswerFiles, GiveTheSettingsOfTheirAnswers) {
  const AnswerFile& file = GetParam();
  GameFolder game;
  game.putBundledMap();
  RunOptions options;
  options.input = file.script;
  const RunResult run = runHeadless(DUKEDIT_PATH, game.path(), options);
  ASSERT_EQ(run.exitCode, 0) << lastLine(run.err);
  EXPECT_EQ(lastLine(run.err), kDoneLine);
  EXPECT_EQ(game.get("GLOB.DAT"), file.settings);
}

INSTANTIATE_TEST_SUITE_P(Forms, EditorAnswerFiles, ::testing::ValuesIn(answerFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditorScript, TheMinimumOfEveryRangeIsWrittenInFileOrder) {
  GameFolder game;
  game.putBundledMap();
  RunOptions options;
  options.input = minimumAnswers("\n");
  const RunResult run = runHeadless(DUKEDIT_PATH, game.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(game.get("GLOB.DAT"), minimumSettingsBytes());
}

// An input that ends before an answer: the setting left unanswered and the
// question it was asked in.
struct EarlyEnd {
  const char* name;
  std::string input;
  std::string field;
  std::size_t asked;
};

void PrintTo(const EarlyEnd& row, std::ostream* os) { *os << row.name; }

std::string firstAnswers(std::size_t count) {
  std::string answers;
  for (std::size_t i = 0; i < count; ++i) answers += questions()[i].recommended + "\n";
  return answers;
}

class EditorScriptEarlyEnd : public ::testing::TestWithParam<EarlyEnd> {};

// GLOB.DAT is written only once the last answer is in, so a stop before it
// leaves the settings of the game in the folder as they were (where a
// folder had none, GLOB.DAT is there, empty, and nothing else).
TEST_P(EditorScriptEarlyEnd, InputEndingBeforeTheLastAnswerStopsNamingTheSettingAndKeepsTheGame) {
  const EarlyEnd& c = GetParam();
  for (const bool heldAGame : {true, false}) {
    SCOPED_TRACE(heldAGame ? "a folder holding a game" : "a fresh folder");
    GameFolder game;
    game.putBundledMap();
    if (heldAGame) {
      for (const std::string& name : writtenFileNames()) game.put(name, "old " + name);
    }
    const GameBytes before = readGame(game);
    RunOptions options;
    options.input = c.input;
    const RunResult run = runHeadless(DUKEDIT_PATH, game.path(), options);
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.out, "");
    // One line says which setting got no answer and what became of
    // GLOB.DAT; it stands on its own line after the plain screen.
    const std::string& asked = questions()[c.asked - 1].prompt;
    const std::string message = lastLine(run.err);
    EXPECT_NE(message.find(c.field), std::string::npos) << message;
    EXPECT_NE(message.find(asked.substr(0, asked.size() - 3)), std::string::npos) << message;
    const std::string left =
        heldAGame ? "; GLOB.DAT is left as it was" : "; GLOB.DAT is left empty";
    EXPECT_TRUE(message.ends_with(left)) << message;
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_EQ(run.err.find("input ended"), run.err.rfind("input ended")) << "said once";
    if (heldAGame) {
      expectGameAsItWas(game, before);
    } else {
      EXPECT_EQ(game.names(), (std::vector<std::string>{"GLOB.DAT", "MAPDATA.DAT"}));
      EXPECT_EQ(game.get("GLOB.DAT").size(), 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachSetting, EditorScriptEarlyEnd,
    ::testing::Values(EarlyEnd{"NoInput", "", "maxPlayers", 1},
                      EarlyEnd{"RefusedAnswersThenTheEnd", "30\n1000\nabc\n\n   \n",
                               "brigandsPerManAtArms", 3},
                      EarlyEnd{"SevenAnswers", firstAnswers(7), questions()[7].field, 8},
                      EarlyEnd{"AllButTheLastAnswer", firstAnswers(questions().size() - 1),
                               questions().back().field, questions().size()},
                      // A last line without a line end is an answer, and is refused here.
                      EarlyEnd{"LastLineRefused", firstAnswers(questions().size() - 1) + "abc",
                               questions().back().field, questions().size()},
                      EarlyEnd{"Utf16AllButTheLastAnswer",
                               utf16WithMark(utf16Of(firstAnswers(questions().size() - 1))),
                               questions().back().field, questions().size()}),
    [](const ::testing::TestParamInfo<EarlyEnd>& info) { return std::string(info.param.name); });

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
