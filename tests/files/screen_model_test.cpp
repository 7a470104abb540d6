// The Screen model's control bytes, wrap and scroll, checked on a grid display
// that does nothing by itself: the model's own cursor and the display's must
// agree after every case.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "files/screen/screen.hpp"
#include "support/grid_sink.hpp"

namespace duke::testing {
namespace {

// Only the rows listed are compared, counted from the top, so a case that needs a row to be empty
// has to list it as "". Column and row are the cursor after the run, both counted from 1.
struct ScreenCase {
  const char* name;
  std::function<void(Screen&)> run;
  std::vector<std::string> rows;  // expected rows 1..n (trailing blanks dropped)
  int column;
  int row;
};

// GoogleTest finds this function through the namespace of ScreenCase and then prints the case's
// name; without it a failure would show the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class ScreenModelTest : public ::testing::TestWithParam<ScreenCase> {};

// 80 x 5 keeps the scroll cases short; the rules do not depend on the height.
constexpr int kColumns = 80;
// The cases count on this height: the fifth line end is the one that scrolls, row 5 is a valid
// target and row 6 is not. A move with one bad coordinate is dropped as a whole, so moveCursor(0,
// 5) after "ab" leaves the cursor at column 3 of row 1.
constexpr int kRows = 5;

TEST_P(ScreenModelTest, ShowsWhatADosConsoleShows) {
  const ScreenCase& c = GetParam();
  // The sink is declared before the screen that is built on it, so it also outlives it. Both get
  // the same size, since a display of another width would wrap in a different place from the
  // model.
  GridSink sink(kColumns, kRows);
  Screen screen(sink, kColumns, kRows);
  c.run(screen);
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    EXPECT_EQ(sink.row(static_cast<int>(i) + 1), c.rows[i]) << "row " << i + 1;
  }
  EXPECT_EQ(screen.cursorColumn(), c.column);
  EXPECT_EQ(screen.cursorRow(), c.row);
  EXPECT_EQ(sink.column(), c.column) << "display cursor apart from the model's";
  EXPECT_EQ(sink.cursorRow(), c.row) << "display cursor apart from the model's";
}

// This fills a row exactly, and the wrap comes with its last character, not with the one after it:
// the cursor is then at column 1 of row 2. A line end written next therefore moves on to row 3 and
// leaves row 2 empty.
const std::string k80(80, 'x');
// One column short of a full row: on row 5 it leaves the cursor in column 80, and the "z" after it
// wraps and scrolls at once. The text ends up in row 4 with the cursor at column 1 of the new,
// empty row 5.
const std::string k79(79, 'y');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ScreenModelTest, ::testing::Values(
    ScreenCase{"WrapsAtOncePastTheLastColumn", [](Screen& s) { s.write(k80); }, {k80, ""}, 1, 2},
    ScreenCase{"EightyCharactersThenLineEndLeaveAnEmptyRow", [](Screen& s) { s.writeLine(k80); s.write("next"); }, {k80, "", "next"}, 5, 3},
    ScreenCase{"LongTextGoesOnInColumnOneOfTheNextRow", [](Screen& s) { s.write(k80 + "ab"); }, {k80, "ab"}, 3, 2},
    ScreenCase{"LineEndOnTheBottomRowScrolls", [](Screen& s) { for (const char* t : {"1", "2", "3", "4"}) s.writeLine(t); s.write("5"); s.writeLine(); }, {"2", "3", "4", "5", ""}, 1, 5},
    ScreenCase{"LastColumnOfTheBottomRowScrollsAtOnce", [](Screen& s) { s.moveCursor(1, 5); s.write(k79); s.write("z"); }, {"", "", "", k79 + "z", ""}, 1, 5},
    ScreenCase{"CarriageReturnAndLineFeedApart", [](Screen& s) { s.write("abc\ndef\rX"); }, {"abc", "X  def"}, 2, 2},
    ScreenCase{"BackspaceMovesWithoutErasing", [](Screen& s) { s.write("abc\b\bX"); }, {"aXc"}, 3, 1},
    ScreenCase{"BackspaceInColumnOneDoesNothing", [](Screen& s) { s.writeLine("ab"); s.write("\b\bX"); }, {"ab", "X"}, 2, 2},
    ScreenCase{"BackspaceAfterAWrapStaysInColumnOne", [](Screen& s) { s.write(k80 + "\bX"); }, {k80, "X"}, 2, 2},
    ScreenCase{"MoveCursorToColumnZeroIsIgnored", [](Screen& s) { s.write("ab"); s.moveCursor(0, 5); }, {"ab"}, 3, 1},
    ScreenCase{"MoveCursorToColumn81IsIgnored", [](Screen& s) { s.write("ab"); s.moveCursor(81, 1); }, {"ab"}, 3, 1},
    ScreenCase{"MoveCursorBelowTheBottomRowIsIgnored", [](Screen& s) { s.write("ab"); s.moveCursor(1, 6); }, {"ab"}, 3, 1},
    ScreenCase{"MoveCursorToTheLastCellThenWriteWraps", [](Screen& s) { s.moveCursor(80, 1); s.write("ab"); }, {std::string(79, ' ') + "a", "b"}, 2, 2},
    ScreenCase{"ClearToLineEndBlanksTheRestOfTheRowOnly", [](Screen& s) { s.writeLine("keep this"); s.write("abcdefgh"); s.moveCursor(4, 2); s.clearToLineEnd(); }, {"keep this", "abc"}, 4, 2},
    ScreenCase{"ClearBlanksAllAndHomesTheCursor", [](Screen& s) { s.writeLine("a"); s.write("b"); s.clear(); }, {"", ""}, 1, 1},
    ScreenCase{"BellDoesNotMove", [](Screen& s) { s.write("a\ab"); }, {"ab"}, 3, 1},
    ScreenCase{"ControlCodesWithoutAMoveAreGlyphs", [](Screen& s) { s.write("\x01\x1b\x7f"); }, {"\x01\x1b\x7f"}, 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ScreenModel, BellReachesTheDisplay) {
  // The table's bell case shows only that the cursor stays; a model that swallowed the byte would
  // pass it. Here the sink counts the bells it receives.
  GridSink sink(kColumns, kRows);
  Screen screen(sink, kColumns, kRows);
  screen.write("\a\a");
  EXPECT_EQ(sink.bells(), 2);
}

TEST(ScreenModel, WrapFollowsTheScreenWidth) {
  // A width other than 80 shows that the wrap column comes from the constructor: a fixed 80 would
  // break this row after its eightieth character.
  GridSink sink(100, 3);
  Screen screen(sink, 100, 3);
  screen.write(std::string(100, 'w'));
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(sink.row(1), std::string(100, 'w'));
}

}  // namespace
}  // namespace duke::testing
