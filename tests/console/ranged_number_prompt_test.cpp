// The ranged number prompt: which answers it takes, and what a rejected one
// leaves on the screen.
#include "console/ranged_number_prompt.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/line_input.hpp"
#include "files/screen/screen.hpp"
#include "support/grid_sink.hpp"

namespace duke {
namespace {

using testing::CursorProbe;
using testing::GridSink;
using testing::trimmed;

constexpr int kColumns = 40;
constexpr int kRows = 6;
constexpr std::string_view kPrompt = "Number (10-100) : ";
constexpr int kAfterPrompt = 19;

struct Console {
  GridSink sink{kColumns, kRows};
  Screen screen{sink, kColumns, kRows};
  LineBuffer line;

  std::int16_t ask(CursorProbe& keys, std::int16_t minimum = 10, std::int16_t maximum = 100) {
    RangedNumberPrompt prompt(screen, line, keys);
    const std::int16_t value = prompt.askNumber(kPrompt, minimum, maximum);
    EXPECT_TRUE(keys.usedUp()) << "keys left over";
    return value;
  }
};

TEST(AskNumber, AcceptsTheFirstWordWhenItIsANumberInRange) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"  42  ", 42},
      {"25 30", 25},
      {"$1E", 30},
      {"+30", 30},
      {"0030", 30},
      {"-$FFFFFFE2", 30},
      {"10", 10},
      {"100", 100},
      {"$64", 100},
      // Only the first 32 characters of a word count.
      {std::string(30, '0') + "42999", 42},
  };
  for (const auto& [typed, value] : cases) {
    SCOPED_TRACE(typed);
    Console console;
    CursorProbe keys(console.screen, typed + "\r");
    EXPECT_EQ(console.ask(keys), value);
    const std::string echoed = std::string(kPrompt) + typed;
    EXPECT_EQ(console.sink.row(1), trimmed(echoed.substr(0, kColumns)));
    EXPECT_EQ(keys.cursors.front(), std::make_pair(kAfterPrompt, 1));
  }
}

TEST(AskNumber, RejectsOtherAnswersErasesThemAndAsksAgainAfterThePrompt) {
  const std::vector<std::string> rejected = {
      "abc 50",
      "65566",
      "9",
      "101",
      "-50",
      "12x",
      "1e3",
      "0x10",
      "3.0",
      "$",
      "-",
      "+-5",
      "$-10",
      "4\x82"
      "2",
      "99999999999",
      "$100000000",
      "$FFFF001E",
  };
  for (const std::string& typed : rejected) {
    SCOPED_TRACE(typed);
    Console console;
    CursorProbe keys(console.screen, typed + "\r50\r");
    EXPECT_EQ(console.ask(keys), 50);
    // The next attempt starts right after the prompt, on its row.
    EXPECT_EQ(keys.cursors.at(typed.size() + 1), std::make_pair(kAfterPrompt, 1));
    // The prompt stands once, with only the accepted answer after it.
    EXPECT_EQ(console.sink.row(1), trimmed(std::string(kPrompt) + "50"));
    EXPECT_EQ(console.sink.row(2), trimmed(""));
    EXPECT_EQ(console.screen.cursorColumn(), 1);
    EXPECT_EQ(console.screen.cursorRow(), 2);
  }
}

TEST(AskNumber, ComparesAtFullWidthAndReturnsTheValueAs16Bits) {
  struct Case {
    std::string typed;
    std::int16_t minimum;
    std::int16_t maximum;
    std::int16_t value;
  };
  const std::vector<Case> cases = {
      {"-32768", -32768, 32767, -32768}, {"32768\r-1", -32768, 32767, -1},
      {"$FFFFFFFF", -5, 5, -1},          {"$FFFF\r0", -5, 5, 0},
      {"-$14", -100, -10, -20},          {"10000", 0, 10000, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Console console;
    CursorProbe keys(console.screen, c.typed + "\r");
    EXPECT_EQ(console.ask(keys, c.minimum, c.maximum), c.value);
  }
}

TEST(AskNumber, BlankLinesMoveDownAndTheWordIsTakenFromALaterLine) {
  Console console;
  CursorProbe keys(console.screen, "\r   \r  42\r");
  EXPECT_EQ(console.ask(keys), 42);
  EXPECT_EQ(console.sink.row(3), trimmed("  42"));
  EXPECT_EQ(console.screen.cursorRow(), 4);
}

TEST(AskNumber, ARejectedNumberOnALowerRowStaysVisible) {
  // Away from the bottom row an empty line moves the cursor down; the
  // number then typed and rejected is left on the lower row, and only the
  // prompt's row is cleared from the end of the prompt.
  Console console;
  CursorProbe keys(console.screen, "\r5\r50\r");
  EXPECT_EQ(console.ask(keys), 50);
  const std::vector<std::pair<int, int>> cursors = {
      {kAfterPrompt, 1},    {1, 2}, {2, 2}, {kAfterPrompt, 1}, {kAfterPrompt + 1, 1},
      {kAfterPrompt + 2, 1}};
  EXPECT_EQ(keys.cursors, cursors);
  EXPECT_EQ(console.sink.row(1), trimmed(std::string(kPrompt) + "50"));
  EXPECT_EQ(console.sink.row(2), trimmed("5"));
  EXPECT_EQ(console.screen.cursorRow(), 2);
}

TEST(AskNumber, AWrappedAnswerIsErasedOnlyOnThePromptRow) {
  Console console;
  const std::string typed(25, '1');  // 22 on the prompt's row, 3 below
  CursorProbe keys(console.screen, typed + "\r50\r");
  EXPECT_EQ(console.ask(keys), 50);
  EXPECT_EQ(keys.cursors.at(typed.size() + 1), std::make_pair(kAfterPrompt, 1));
  EXPECT_EQ(console.sink.row(1), trimmed(std::string(kPrompt) + "50"));
  EXPECT_EQ(console.sink.row(2), trimmed("111"));
}

TEST(AskNumber, OnTheBottomRowARejectedAnswerScrollsUpWithThePrompt) {
  Console console;
  console.screen.moveCursor(1, kRows);
  CursorProbe keys(console.screen, "abc\r50\r");
  EXPECT_EQ(console.ask(keys), 50);
  // The next attempt is typed on the new bottom row, from the column at
  // which the prompt ended.
  EXPECT_EQ(keys.cursors.at(4), std::make_pair(kAfterPrompt, kRows));
  EXPECT_EQ(console.sink.row(kRows - 2), trimmed(std::string(kPrompt) + "abc"));
  EXPECT_EQ(console.sink.row(kRows - 1), trimmed(std::string(kAfterPrompt - 1, ' ') + "50"));
  EXPECT_EQ(console.sink.row(kRows), trimmed(""));
  EXPECT_EQ(console.screen.cursorColumn(), 1);
  EXPECT_EQ(console.screen.cursorRow(), kRows);
}

TEST(AskNumber, TheRestOfTheLineIsDiscardedAndTheTemplateCarriesOver) {
  Console console;
  // At the first prompt of a run Ctrl-D and Ctrl-F recall nothing.
  CursorProbe first(console.screen,
                    "\x04\x06"
                    "25 30\r");
  EXPECT_EQ(console.ask(first), 25);
  // The 30 is gone with its line: the next prompt reads a new one, where
  // Ctrl-F and Enter give the previous line again.
  CursorProbe second(console.screen, "\x06\r");
  EXPECT_EQ(console.ask(second), 25);
  EXPECT_EQ(console.sink.row(2), trimmed(std::string(kPrompt) + "25 30"));
  EXPECT_EQ(second.cursors.front(), std::make_pair(kAfterPrompt, 2));
}

}  // namespace
}  // namespace duke
