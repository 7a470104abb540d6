// The console sink, and the colours of text for a person, on a real
// console. The sink: each case drives the Screen model
// once onto the grid display (which does exactly what the model asks) and
// once onto a console screen buffer through the classic API, and the
// buffer's cells, colours and cursor must be the grid's. Needs a console:
// ctest runs it on a pseudo-terminal (script), where Wine makes one.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "files/platform/console.hpp"
#include "files/platform/windows/console_sink.hpp"
#include "files/platform/windows/console_text.hpp"
#include "files/screen/cp437.hpp"
#include "files/screen/screen.hpp"
#include "support/grid_sink.hpp"

namespace duke::testing {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr WORD kFound = 0x4F;    // the colours the buffer has before a case
constexpr WORD kColours = 0x1E;  // the colours the sink writes and clears with

struct SinkCase {
  const char* name;
  std::function<void(Screen&)> run;
  bool everyCellColoured;  // the case clears the whole screen
};

void PrintTo(const SinkCase& c, std::ostream* out) { *out << c.name; }

const std::string k80(80, 'x');

// A screen buffer of its own (the console's window is left alone), blank in
// other colours than the sink's, so the cells the sink writes show.
class ConsoleBuffer {
 public:
  ConsoleBuffer() {
    handle_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return;
    SetConsoleScreenBufferSize(handle_, COORD{kColumns, kRows});
    DWORD done = 0;
    FillConsoleOutputCharacterW(handle_, L' ', kColumns * kRows, COORD{0, 0}, &done);
    FillConsoleOutputAttribute(handle_, kFound, kColumns * kRows, COORD{0, 0}, &done);
  }
  ~ConsoleBuffer() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

  [[nodiscard]] bool usable() const { return handle_ != INVALID_HANDLE_VALUE; }
  [[nodiscard]] HANDLE handle() const { return handle_; }
  [[nodiscard]] std::wstring row(int row) const {
    std::wstring text(kColumns, L' ');
    DWORD done = 0;
    ReadConsoleOutputCharacterW(handle_, text.data(), kColumns,
                                COORD{0, static_cast<SHORT>(row - 1)}, &done);
    return text;
  }
  [[nodiscard]] std::vector<WORD> colours(int row) const {
    std::vector<WORD> colours(kColumns);
    DWORD done = 0;
    ReadConsoleOutputAttribute(handle_, colours.data(), kColumns,
                               COORD{0, static_cast<SHORT>(row - 1)}, &done);
    return colours;
  }
  [[nodiscard]] COORD cursor() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(handle_, &info);
    return info.dwCursorPosition;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

class ConsoleSinkTest : public ::testing::TestWithParam<SinkCase> {};

TEST_P(ConsoleSinkTest, ShowsWhatTheModelAsks) {
  ConsoleBuffer buffer;
  if (!buffer.usable())
    GTEST_SKIP() << "no console (CreateConsoleScreenBuffer: " << GetLastError() << ")";
  const SinkCase& c = GetParam();
  GridSink grid(kColumns, kRows);
  Screen model(grid, kColumns, kRows);
  platform::win32::ConsoleArea area;
  area.columns = kColumns;
  area.rows = kRows;
  area.attributes = kColours;
  platform::win32::ConsoleSink sink(buffer.handle(), area);
  Screen console(sink, kColumns, kRows);
  c.run(model);
  c.run(console);
  console.flush();

  for (int row = 1; row <= kRows; ++row) {
    std::string cells = grid.row(row);
    cells.resize(kColumns, ' ');
    std::wstring want;
    for (const char cell : cells)
      want.push_back(static_cast<wchar_t>(cp437ToUnicode(static_cast<std::uint8_t>(cell))));
    EXPECT_EQ(buffer.row(row), want) << "row " << row;
    const std::vector<WORD> colours = buffer.colours(row);
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (c.everyCellColoured || cells[column] != ' ') {
        EXPECT_EQ(colours[column], kColours) << "row " << row << " column " << column + 1;
      }
    }
  }
  const COORD cursor = buffer.cursor();
  EXPECT_EQ(cursor.X + 1, grid.column());
  EXPECT_EQ(cursor.Y + 1, grid.cursorRow());
}

// Output that reaches the console by other ways (the error report on
// standard output) moves its cursor on; a flush with no move since leaves it.
TEST(ConsoleSinkCursor, IsSetOnlyAfterTheModelMovedIt) {
  ConsoleBuffer buffer;
  if (!buffer.usable())
    GTEST_SKIP() << "no console (CreateConsoleScreenBuffer: " << GetLastError() << ")";
  platform::win32::ConsoleArea area;
  platform::win32::ConsoleSink sink(buffer.handle(), area);
  Screen console(sink, kColumns, kRows);
  console.writeLine("shown");
  console.flush();
  EXPECT_EQ(buffer.cursor().Y, 1);
  SetConsoleCursorPosition(buffer.handle(), COORD{0, 2});  // as a report's line end does
  console.flush();
  EXPECT_EQ(buffer.cursor().Y, 2);
  console.write("x");
  console.flush();
  EXPECT_EQ(buffer.cursor().Y, 1) << "a move after the report is the model's again";
}

// A console without VT processing is given the colour sequences of
// dukeview's map as its own colour attributes: the foreground changes, the
// background stays, no character of any sequence is shown, and the colours
// found are the console's again at the end, whatever the text left open.
TEST(ConsoleText, ColourSequencesBecomeTheConsolesAttributes) {
  ConsoleBuffer buffer;
  if (!buffer.usable())
    GTEST_SKIP() << "no console (CreateConsoleScreenBuffer: " << GetLastError() << ")";
  SetConsoleTextAttribute(buffer.handle(), kFound);
  unsigned long error = 0;
  ASSERT_TRUE(platform::win32::writeWithAttributes(
      buffer.handle(), L"a\x1b[34mb\x1b[94mc\x1b[39md\x1b[96m\x1b[0me\x1b[2Jf\x1b[31;32mg\x1b[31m",
      error))
      << error;
  EXPECT_EQ(buffer.row(1).substr(0, 8), L"abcdefg ");
  const std::vector<WORD> colours = buffer.colours(1);
  // White on red found; blue, light blue, back, back, back, green.
  const std::vector<WORD> expected = {0x4F, 0x41, 0x49, 0x4F, 0x4F, 0x4F, 0x42};
  EXPECT_EQ(std::vector<WORD>(colours.begin(), colours.begin() + 7), expected);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_NE(GetConsoleScreenBufferInfo(buffer.handle(), &info), 0);
  EXPECT_EQ(info.wAttributes, kFound);
}

// VT processing switched on for colour is put back by the restore every way
// out takes; a console that only seems to take it (Wine's shows the
// sequences as characters) is given attributes, its mode and cells as found.
TEST(ConsoleText, VirtualTerminalModeIsPutBackAsFound) {
  ConsoleBuffer buffer;
  if (!buffer.usable())
    GTEST_SKIP() << "no console (CreateConsoleScreenBuffer: " << GetLastError() << ")";
  DWORD found = 0;
  ASSERT_NE(GetConsoleMode(buffer.handle(), &found), 0);
  ASSERT_EQ(found & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0U);
  const bool taken = platform::win32::takesVirtualTerminal(buffer.handle());
  EXPECT_EQ(buffer.row(1), std::wstring(kColumns, L' '));
  EXPECT_EQ(buffer.cursor().X, 0);
  DWORD now = 0;
  GetConsoleMode(buffer.handle(), &now);
  EXPECT_EQ(now, taken ? found | ENABLE_VIRTUAL_TERMINAL_PROCESSING : found);
  platform::restoreConsole();
  GetConsoleMode(buffer.handle(), &now);
  EXPECT_EQ(now, found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleSinkTest,
    ::testing::Values(
        SinkCase{"WrapsAtOncePastTheLastColumn", [](Screen& s) { s.write(k80 + "ab"); }, false},
        SinkCase{"EightyCharactersThenLineEndLeaveAnEmptyRow",
                 [](Screen& s) {
                   s.writeLine(k80);
                   s.write("next");
                 },
                 false},
        SinkCase{"LineEndOnTheBottomRowScrolls",
                 [](Screen& s) {
                   s.moveCursor(1, kRows);
                   s.write("bottom");
                   s.writeLine();
                   s.write("new");
                 },
                 false},
        SinkCase{"LastColumnOfTheBottomRowScrollsAtOnce",
                 [](Screen& s) {
                   s.moveCursor(1, kRows);
                   s.write(k80);
                   s.write("z");
                 },
                 false},
        SinkCase{"BackspaceMovesWithoutErasing", [](Screen& s) { s.write("abc\b\bX"); }, false},
        SinkCase{"MoveAndClearToLineEnd",
                 [](Screen& s) {
                   s.moveCursor(30, 4);
                   s.write("text");
                   s.moveCursor(32, 4);
                   s.clearToLineEnd();
                 },
                 false},
        SinkCase{"ClearBlanksAllAndHomesTheCursor",
                 [](Screen& s) {
                   s.write("gone");
                   s.clear();
                   s.write("kept");
                 },
                 true},
        SinkCase{"CodePage437Glyphs",
                 [](Screen& s) { s.write("\x01\x02\x7F\x82\xB3\xC9\xCD\xDB\xE1\xFE"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duke::testing
