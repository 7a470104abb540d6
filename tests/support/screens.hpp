// What the programs show, written out as the operator sees it: the dukeinit
// screen, and the editor's banner and its questions.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/bytes.hpp"

namespace duke::testing {

inline constexpr const char* kHoldLine = "Please hold.......Initializing Files.....";
inline constexpr const char* kDoneLine = "DUKEDOMSTRIFE GAME INITIALIZED";

// The dukeinit banner box as a terminal shows it, in box characters or in
// ASCII.
inline std::vector<std::string> bannerRows(bool unicode) {
  const std::string h = unicode ? "─" : "-";
  const std::string v = unicode ? "│" : "|";
  const std::string indent(9, ' ');
  return {
      indent + (unicode ? "┌" : "+") + repeat(h, 62) + (unicode ? "┐" : "+"),
      indent + v + "             DUKEDOMSTRIFE GAME INITIALIZER                   " + v,
      indent + v + " The game initializer automatically sets default values for   " + v,
      indent + v + " the DUKEDOMSTRIFE Game.  To set custom values you must use   " + v,
      indent + v + " use the DUKEDIT program instead.                             " + v,
      indent + (unicode ? "└" : "+") + repeat(h, 62) + (unicode ? "┘" : "+"),
  };
}

// Rows 1-14 of a complete dukeinit run, without trailing blanks.
inline std::vector<std::string> completeScreen(bool unicode) {
  std::vector<std::string> rows = bannerRows(unicode);
  for (const char* r : {"", kHoldLine, "", "", kDoneLine, "", "", ""}) rows.emplace_back(r);
  return rows;
}

// The first count lines of that screen in a UTF-8 locale, as standard error
// carries them without a terminal.
inline std::string screenText(std::size_t count) {
  std::string text;
  const auto lines = completeScreen(true);
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}

// One setting the editor asks: the field it fills (its offset and width in
// GLOB.DAT), its range, the value in square brackets and the prompt.
struct Question {
  std::string field;
  std::size_t offset;
  std::size_t width;
  std::int16_t minimum;
  std::int16_t maximum;
  std::string recommended;
  std::string prompt;
};

// The questions in asking order, the tests' own copy of the editor's table
// (every count, last question and screen row of the tests is taken from
// it); manAtArmsCost, eighth in the file, is asked fourteenth.
inline const std::vector<Question>& questions() {
  // clang-format off
  static const std::vector<Question> kQuestions = {
      {"maxPlayers",           0,  2, 10, 100,   "30",   "Maximum number of players (10-100) [30] : "},
      {"initialGold",          2,  2, 0,  10000, "1000", "Amount of Gold Florins new players start with (0-10000) [1000] : "},
      {"brigandsPerManAtArms", 4,  2, 1,  5,     "1",    "Maximum Number of Brigands For Each Man-At-Arms On Map (1-5) [1] : "},
      {"brigandsPerSpace",     6,  2, 1,  200,   "40",   "Maximum Number of Brigands Per space On Map (1-200) [40] : "},
      {"brigandsOnMap",        8,  2, 1,  5000,  "1000", "Maximum Number of Brigands On Entire Map (1-5000) [1000] : "},
      {"treacheryPerDay",      12, 2, 1,  10,    "3",    "Number of times per day each player may commit Treachery (1-10) [3] : "},
      {"keepAttacksPerDay",    16, 2, 1,  7,     "1",    "Number of Keeps that may be attacked per day by each Player (1-7) [1] : "},
      {"duelsPerDay",          18, 2, 1,  10,    "3",    "Maximum Duels allowed by each player per day (1-10) [3] : "},
      {"initialSwordsmanship", 20, 2, 1,  10,    "1",    "Starting Swordsmanship value for new players (1-10) [1] : "},
      {"initialLeadership",    22, 2, 1,  10,    "1",    "Starting Leadership value for new players (1-10) [1] : "},
      {"initialReputation",    24, 2, 1,  10,    "3",    "Starting Reputation value for new players (1-10) [3] : "},
      {"initialPeasants",      26, 4, 0,  300,   "100",  "Starting Number of Peasants for new players (0-300) [100] : "},
      {"initialMenAtArms",     30, 4, 0,  1000,  "25",   "Starting Number of Men at Arms for new players (0-1000) [25] : "},
      {"manAtArmsCost",        14, 2, 5,  1000,  "10",   "Cost for hiring each Man at Arms (5-1000) [10] : "},
      {"initialWheat",         34, 4, 0,  5000,  "1000", "Starting Amount of Wheat for new players (0-5000) [1000] : "},
  };
  // clang-format on
  return kQuestions;
}

// The recommended answers, one line each, ended as given.
inline std::string recommendedAnswers(const std::string& lineEnd = "\n") {
  std::string script;
  for (const Question& q : questions()) script += q.recommended + lineEnd;
  return script;
}

// The seven editor banner rows as a UTF-8 terminal shows them.
inline std::vector<std::string> editorBanner() {
  const std::string indent(9, ' ');
  const auto inside = [&](const std::string& text) {
    EXPECT_EQ(text.size(), 62u) << text;
    return indent + "│" + text + "│";
  };
  return {
      indent + "┌" + repeat("─", 62) + "┐",
      inside(std::string(17, ' ') + "DUKEDOMSTRIFE GAME EDITOR" + std::string(20, ' ')),
      inside(" Enter a number in the suggested range for each parameter." + std::string(4, ' ')),
      inside(" Hit the ENTER key after entering the number to move to the" + std::string(3, ' ')),
      inside(" next parameter.  The number shown by [N] is just a" + std::string(11, ' ')),
      inside(" recommended value only and is NOT entered automatically." + std::string(5, ' ')),
      indent + "└" + repeat("─", 62) + "┘",
  };
}

// The 25 rows (trailing blanks trimmed) at the end of a run in which every
// answer was the recommended one: the last line ends scrolled the top rows
// away (the top border of the banner, with fifteen questions).
inline std::vector<std::string> finalScreenOfRecommendedRun() {
  std::vector<std::string> rows = editorBanner();
  for (const Question& q : questions()) rows.push_back(q.prompt + q.recommended);
  for (const char* r : {"", kHoldLine, kDoneLine, ""}) rows.emplace_back(r);
  rows.erase(rows.begin(), rows.end() - 25);
  return rows;
}

}  // namespace duke::testing
