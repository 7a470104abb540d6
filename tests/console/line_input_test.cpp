// The keyboard line input: typing, editing keys, echo with wrap and scroll,
// the template of the previous line and the 126-character limit.
#include "console/line_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_source.hpp"
#include "files/screen/screen.hpp"
#include "support/grid_sink.hpp"

namespace duke {
namespace {

using testing::CursorProbe;
using testing::GridSink;
using testing::keysOf;
using testing::ListKeys;
using testing::trimmed;

constexpr int kColumns = 20;
constexpr int kRows = 5;

std::string lineText(const LineBuffer& line) {
  std::string text;
  for (std::size_t i = 0; i < line.length(); ++i) text += static_cast<char>(line.at(i));
  return text;
}

struct LineCase {
  const char* what;
  std::vector<std::string> lines;  // the keys of each line, each ending in Enter
  int startColumn;
  int startRow;
  std::string line;               // the last line as read
  std::vector<std::string> rows;  // the screen afterwards, rows 1 to 5
  int column;                     // the cursor afterwards
  int row;
};

TEST(ReadLine, KeysEditAndEchoTheLine) {
  // clang-format off
  const std::vector<LineCase> cases = {
      {"typed and ended", {"abc\r"}, 1, 1, "abc", {"abc"}, 1, 2},
      {"Backspace and Ctrl-S erase the last character", {"abcd\b\x13\r"}, 1, 1, "ab", {"ab"}, 1, 2},
      {"Backspace on an empty line does nothing", {"\b\b\x13x\r"}, 1, 1, "x", {"x"}, 1, 2},
      {"Esc and Ctrl-A erase the whole line", {"abc\x1b" "de\x01" "fg\r"}, 1, 1, "fg", {"fg"}, 1, 2},
      {"Tab, Ctrl-Z, Ctrl-C, Ctrl-J and other controls are ignored", {"1\t\x1a\x03\n\x02\x1f\x0b" "2\r"}, 1, 1, "12", {"12"}, 1, 2},
      {"codes up to FF are typed", {"\x82\xff\xe1\r"}, 1, 1, "\x82\xff\xe1", {"\x82\xff\xe1"}, 1, 2},
      {"the echo wraps at once past the right edge", {"abcdefgh\r"}, 15, 1, "abcdefgh", {"              abcdef", "gh"}, 1, 3},
      {"a line that exactly fills a row, then Enter, leaves an empty row", {"abcdefghijklmnopqrst\r"}, 1, 1, "abcdefghijklmnopqrst", {"abcdefghijklmnopqrst"}, 1, 3},
      {"erasing never goes back to the row above", {"abcdefgh\b\b\b\r"}, 15, 1, "abcde", {"              abcdef"}, 1, 3},
      {"Esc on a wrapped line leaves the upper part visible", {"abcdefgh\x1b\r"}, 15, 1, "", {"              abcdef"}, 1, 3},
      {"Enter on the bottom row scrolls", {"ab\r"}, 1, 5, "ab", {"", "", "", "ab", ""}, 1, 5},
      {"the echo on the bottom-right cell scrolls", {"abc\r"}, 19, 5, "abc", {"", "", "                  ab", "c", ""}, 1, 5},
      {"at the first line Ctrl-D and Ctrl-F recall nothing", {"\x04\x06x\r"}, 1, 1, "x", {"x"}, 1, 2},
      {"Ctrl-D recalls one character of the previous line, Ctrl-F the rest", {"12345\r", "ab\x04\x06\r"}, 1, 1, "ab345", {"12345", "ab345"}, 1, 3},
      {"Ctrl-F then Enter repeats the previous line", {"30\r", "\x06\r"}, 1, 1, "30", {"30", "30"}, 1, 3},
      {"the template is the previous line only, up to its line end", {"123456789\r", "ab\r", "\x06\x04\r"}, 1, 1, "ab", {"123456789", "ab", "ab"}, 1, 4},
      {"the template grows as typing goes past it, and erased characters stay in it", {"12\r", "abcdef\b\b\b\x06\r"}, 1, 1, "abcdef", {"12", "abcdef"}, 1, 3},
      {"a line typed over the template and erased recalls what was typed", {"12345\r", "ab\x1b\x06\r"}, 1, 1, "ab345", {"12345", "ab345"}, 1, 3},
      {"blanks of the template are recalled", {"1 2 \r", "\x06\r"}, 1, 1, "1 2 ", {"1 2", "1 2"}, 1, 3},
  };
  // clang-format on
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    GridSink sink(kColumns, kRows);
    Screen screen(sink, kColumns, kRows);
    screen.moveCursor(c.startColumn, c.startRow);
    LineBuffer line;
    for (const std::string& keys : c.lines) {
      ListKeys source(keysOf(keys));
      screen.readLine(line, source);
    }
    EXPECT_EQ(lineText(line), c.line);
    // The line end is kept in the buffer and read as part of the line.
    ASSERT_EQ(line.size(), line.length() + 2);
    EXPECT_EQ(line.at(line.length()), 0x0D);
    EXPECT_EQ(line.at(line.length() + 1), 0x0A);
    for (int r = 1; r <= kRows; ++r) {
      const std::string expected =
          r <= static_cast<int>(c.rows.size()) ? c.rows[static_cast<std::size_t>(r - 1)] : "";
      EXPECT_EQ(sink.row(r), trimmed(expected)) << "row " << r;
    }
    EXPECT_EQ(screen.cursorColumn(), c.column);
    EXPECT_EQ(screen.cursorRow(), c.row);
    EXPECT_EQ(sink.column(), c.column);
    EXPECT_EQ(sink.cursorRow(), c.row);
  }
}

TEST(ReadLine, BackspaceInColumnOneBlanksItAndStays) {
  GridSink sink(kColumns, kRows);
  Screen screen(sink, kColumns, kRows);
  screen.moveCursor(19, 1);
  LineBuffer line;
  CursorProbe keys(screen, "abc\b\b\r");
  screen.readLine(line, keys);
  // Before each key: 19 and 20 on row 1, column 1 of row 2 after the wrap,
  // 1 again after the first Backspace erased "c", and 1 after the second
  // one wrote its blank in column 1.
  const std::vector<std::pair<int, int>> expected = {{19, 1}, {20, 1}, {1, 2},
                                                     {2, 2},  {1, 2},  {1, 2}};
  EXPECT_EQ(keys.cursors, expected);
  EXPECT_EQ(sink.row(1), trimmed("                  ab"));
  EXPECT_EQ(sink.row(2), trimmed(""));
  EXPECT_EQ(lineText(line), "a");
}

TEST(ReadLine, TheLineHoldsAtMost126CharactersAndEachKeyShowsOnlyItsEcho) {
  GridSink sink(kColumns, 10);
  Screen screen(sink, kColumns, 10);
  LineBuffer line;
  std::string typed;
  for (int i = 0; i < 130; ++i) typed += static_cast<char>('A' + i % 26);
  ListKeys keys(keysOf(typed + "\r"));
  screen.readLine(line, keys);
  ASSERT_EQ(line.length(), LineBuffer::kMaxCharacters);
  EXPECT_EQ(lineText(line), typed.substr(0, 126));
  // 126 glyphs, a line end (CR LF) at each of the 6 wraps and one for Enter;
  // the ignored 127th to 130th keys show nothing.
  EXPECT_EQ(sink.calls, 126 + 2 * 6 + 2);
  EXPECT_EQ(sink.row(7), trimmed(typed.substr(120, 6)));
  EXPECT_EQ(screen.cursorRow(), 8);

  // Recalled up to the limit, never past it.
  ListKeys again(keysOf("\x06\x04\r"));
  screen.readLine(line, again);
  EXPECT_EQ(lineText(line), typed.substr(0, 126));
}

}  // namespace
}  // namespace duke
