// What the editor asks and shows, written out as the operator sees it, and
// the game files of a reference run of dukeinit to compare with.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "support/game_folder.hpp"

namespace duke::testing {

struct Question {
  std::string prompt;
  std::string recommended;  // the value in square brackets
  std::string minimum;
};

// The fifteen prompts in asking order.
inline const std::vector<Question>& questions() {
  static const std::vector<Question> kQuestions = {
      {"Maximum number of players (10-100) [30] : ", "30", "10"},
      {"Amount of Gold Florins new players start with (0-10000) [1000] : ", "1000", "0"},
      {"Maximum Number of Brigands For Each Man-At-Arms On Map (1-5) [1] : ", "1", "1"},
      {"Maximum Number of Brigands Per space On Map (1-200) [40] : ", "40", "1"},
      {"Maximum Number of Brigands On Entire Map (1-5000) [1000] : ", "1000", "1"},
      {"Number of times per day each player may commit Treachery (1-10) [3] : ", "3", "1"},
      {"Number of Keeps that may be attacked per day by each Player (1-7) [1] : ", "1", "1"},
      {"Maximum Duels allowed by each player per day (1-10) [3] : ", "3", "1"},
      {"Starting Swordsmanship value for new players (1-10) [1] : ", "1", "1"},
      {"Starting Leadership value for new players (1-10) [1] : ", "1", "1"},
      {"Starting Reputation value for new players (1-10) [3] : ", "3", "1"},
      {"Starting Number of Peasants for new players (0-300) [100] : ", "100", "0"},
      {"Starting Number of Men at Arms for new players (0-1000) [25] : ", "25", "0"},
      {"Cost for hiring each Man at Arms (5-1000) [10] : ", "10", "5"},
      {"Starting Amount of Wheat for new players (0-5000) [1000] : ", "1000", "0"},
  };
  return kQuestions;
}

// The recommended answers, one line each, ended as given.
inline std::string recommendedAnswers(const std::string& lineEnd = "\n") {
  std::string script;
  for (const Question& q : questions()) script += q.recommended + lineEnd;
  return script;
}

inline std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The seven banner rows as a UTF-8 terminal shows them.
inline std::vector<std::string> editorBanner() {
  const std::string indent(9, ' ');
  const auto inside = [&](const std::string& text) {
    EXPECT_EQ(text.size(), 62u) << text;
    return indent + "│" + text + "│";
  };
  return {
      indent + "┌" + repeated("─", 62) + "┐",
      inside(std::string(17, ' ') + "DUKEDOMSTRIFE GAME EDITOR" + std::string(20, ' ')),
      inside(" Enter a number in the suggested range for each parameter." + std::string(4, ' ')),
      inside(" Hit the ENTER key after entering the number to move to the" + std::string(3, ' ')),
      inside(" next parameter.  The number shown by [N] is just a" + std::string(11, ' ')),
      inside(" recommended value only and is NOT entered automatically." + std::string(5, ' ')),
      indent + "└" + repeated("─", 62) + "┘",
  };
}

inline constexpr const char* kHoldLine = "Please hold.......Initializing Files.....";
inline constexpr const char* kDoneLine = "DUKEDOMSTRIFE GAME INITIALIZED";

// The 25 rows (trailing blanks trimmed) at the end of a run in which every
// answer was the recommended one: the last line end scrolled the top border
// away.
inline std::vector<std::string> finalScreenOfRecommendedRun() {
  std::vector<std::string> rows = editorBanner();
  for (const Question& q : questions()) rows.push_back(q.prompt + q.recommended);
  for (const char* r : {"", kHoldLine, kDoneLine, ""}) rows.emplace_back(r);
  rows.erase(rows.begin());
  return rows;
}

inline std::string trimmedRow(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

inline const std::vector<std::string>& gameFileNames() {
  static const std::vector<std::string> kNames = {
      "GLOB.DAT", "PLAYER.DAT", "COUNTRY.DAT", "MESSAGE.DAT", "MAP.DAT", "GEN.DAT", "NEWS.DAT"};
  return kNames;
}

using GameFiles = std::map<std::string, Bytes>;

inline GameFiles readGame(const GameFolder& game) {
  GameFiles files;
  for (const std::string& name : gameFileNames()) {
    if (game.has(name)) files[name] = game.get(name);
  }
  return files;
}

inline int localDay() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts.tm_yday;
}

// The files of dukeinit with the bundled map, made now.
inline GameFiles dukeinitGame() {
  GameFolder game;
  game.putBundledMap();
  const RunResult run = runHeadless(DUKEINIT_PATH, game.path());
  EXPECT_EQ(run.exitCode, 0) << run.out;
  return readGame(game);
}

// The editor's files equal dukeinit's, apart from GLOB.DAT, which the
// caller checks, and NEWS.DAT when the day changed between the runs.
inline void expectSameWorld(const GameFiles& edited, const GameFiles& reference, bool sameDay) {
  for (const std::string& name : gameFileNames()) {
    if (name == "GLOB.DAT" || (name == "NEWS.DAT" && !sameDay)) continue;
    ASSERT_EQ(edited.count(name), 1u) << name;
    EXPECT_EQ(edited.at(name), reference.at(name)) << name;
  }
}

// GLOB.DAT of dukeinit, and of the editor with the recommended answers.
inline Bytes defaultSettingsBytes() {
  return hexBytes(
      "32 00 E8 03 01 00 28 00 E8 03 00 00 03 00 0A 00 "
      "01 00 03 00 01 00 01 00 03 00 64 00 00 00 19 00 "
      "00 00 E8 03 00 00" +
      repeated(" 00", 43) + " 01");
}

inline Bytes recommendedSettingsBytes() {
  Bytes bytes = defaultSettingsBytes();
  bytes[0] = 0x1E;  // the prompt recommends 30 players, the default is 50
  return bytes;
}

}  // namespace duke::testing
