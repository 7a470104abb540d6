// The VT backend: the exact bytes each Screen operation sends, and the same
// operations read back through libvterm, which must show what the DOS-rule
// grid shows (a VT terminal defers the wrap at the last column; the console
// does not).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vterm.h>

#include <functional>
#include <ostream>
#include <string>

#include "files/platform/posix/terminal_sink.hpp"
#include "files/screen/cp437.hpp"
#include "files/screen/screen.hpp"
#include "support/grid_sink.hpp"

namespace duke::testing {
namespace {

// A TerminalSink writing into a pipe, and everything it wrote.
class CapturedTerminal {
 public:
  explicit CapturedTerminal(bool unicode) {
    // Non-blocking because the write end stays open here: once the pipe is empty, a blocking read
    // in bytes() would wait forever instead of failing with EAGAIN. The write end is non-blocking
    // too, so a test's output has to fit in the pipe's buffer.
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe");
    sink_ = std::make_unique<TerminalSink>(fds_[1], unicode);
  }
  ~CapturedTerminal() {
    close(fds_[0]);
    close(fds_[1]);
  }
  // The reference is good only while this object lives, so a test declares the terminal before the
  // Screen that draws on it.
  ScreenSink& sink() { return *sink_; }
  // Drains the pipe and returns everything captured since construction, not just what is new, so a
  // second call repeats the earlier bytes.
  std::string bytes() {
    char buf[65536];
    ssize_t n;
    while ((n = read(fds_[0], buf, sizeof buf)) > 0)
      bytes_.append(buf, static_cast<std::size_t>(n));
    return bytes_;
  }

 private:
  int fds_[2] = {-1, -1};
  std::unique_ptr<TerminalSink> sink_;
  std::string bytes_;
};

// A case gives unicode only when it wants the ASCII look-alikes.
struct BytesCase {
  const char* name;
  std::function<void(Screen&)> run;
  std::string bytes;
  bool unicode = true;
};

void PrintTo(const BytesCase& c, std::ostream* out) { *out << c.name; }

class TerminalBytes : public ::testing::TestWithParam<BytesCase> {};

// The comparison covers all bytes since the sink was made, so building the Screen must send
// nothing either. The cases that expect an empty string depend on this.
TEST_P(TerminalBytes, SendsOnlyWhatTheOperationChanges) {
  const BytesCase& c = GetParam();
  CapturedTerminal terminal(c.unicode);
  Screen screen(terminal.sink(), 80, 25);
  c.run(screen);
  EXPECT_EQ(terminal.bytes(), c.bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Operations, TerminalBytes, ::testing::Values(
    BytesCase{"Clear", [](Screen& s) { s.clear(); }, "\x1b[H\x1b[2J"},
    BytesCase{"LineEndFromColumnOneIsAPlainLineFeed", [](Screen& s) { s.writeLine("ab"); }, "ab\r\n"},
    BytesCase{"LineFeedAwayFromColumnOneKeepsTheColumn", [](Screen& s) { s.write("ab\n"); }, "ab\x1b" "D"},
    BytesCase{"LastColumnWrapsAtOnce", [](Screen& s) { s.write(std::string(80, 'x')); }, std::string(80, 'x') + "\r\n"},
    BytesCase{"BackspaceAndBell", [](Screen& s) { s.write("ab\b\a"); }, "ab\b\a"},
    BytesCase{"BackspaceInColumnOneSendsNothing", [](Screen& s) { s.write("\b"); }, ""},
    BytesCase{"MoveCursor", [](Screen& s) { s.moveCursor(5, 3); }, "\x1b[3;5H"},
    BytesCase{"MoveCursorOffTheScreenSendsNothing", [](Screen& s) { s.moveCursor(0, 5); s.moveCursor(81, 1); s.moveCursor(1, 26); }, ""},
    BytesCase{"ClearToLineEnd", [](Screen& s) { s.clearToLineEnd(); }, "\x1b[K"},
    BytesCase{"ControlCodesAsGlyphs", [](Screen& s) { s.write("\x1b\x01\x7f"); }, "\u2190\u263A\u2302"},
    BytesCase{"BoxInUnicode", [](Screen& s) { s.write("\xda\xc4\xbf\xb3\xc0\xd9"); }, "┌─┐│└┘"},
    BytesCase{"BoxInAscii", [](Screen& s) { s.write("\xda\xc4\xbf\xb3\xc0\xd9"); }, "+-+|++", false},
    BytesCase{"AccentedLetterInAscii", [](Screen& s) { s.write("\x82"); }, "e", false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Every code shown by the ASCII look-alikes is a printable ASCII byte.
TEST(TerminalBytesAscii, EveryCodeIsOnePrintableByte) {
  // An int counter, since an 8-bit one would wrap from 255 to 0 and the loop would never end.
  for (int code = 0; code < 256; ++code) {
    const char c = cp437ToAscii(static_cast<std::uint8_t>(code));
    // A space passes, but DEL (0x7F) does not: a terminal would not show it as a character.
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "code " << code;
  }
}

// The same operations on the DOS-rule grid and, through the VT backend, on
// libvterm: both screens and cursors must match.
struct ScriptCase {
  const char* name;
  // Called twice, once for each Screen, so a script must do the same on every call and keep no
  // state between them.
  std::function<void(Screen&)> run;
};

void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

class OnAVtTerminal : public ::testing::TestWithParam<ScriptCase> {};

constexpr int kColumns = 80;
constexpr int kRows = 6;

// The script runs first on the grid, which gives the expected picture, then through the sink,
// whose bytes are fed to libvterm in one piece. Cells are compared before the cursor.
TEST_P(OnAVtTerminal, ShowsWhatTheConsoleShows) {
  GridSink grid(kColumns, kRows);
  Screen expected(grid, kColumns, kRows);
  GetParam().run(expected);

  CapturedTerminal terminal(true);
  Screen actual(terminal.sink(), kColumns, kRows);
  GetParam().run(actual);
  const std::string bytes = terminal.bytes();

  VTerm* vt = vterm_new(kRows, kColumns);
  // Set before any input, or each byte of a multi-byte glyph would be taken as a character of its
  // own.
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  // libvterm wants a reset before the screen is used; done after the input it would wipe what was
  // drawn.
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt, bytes.data(), bytes.size());
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
      // libvterm marks a cell never written, or erased, with 0; on the screen that looks the same
      // as a space.
      const char32_t shown = cell.chars[0] != 0 ? cell.chars[0] : U' ';
      const std::string rowText = grid.row(row + 1);
      // A grid row may be shorter than the screen; the columns past its end count as blanks. Rows
      // count from 1 in the grid and from 0 in libvterm, hence row + 1.
      const auto code = static_cast<std::uint8_t>(static_cast<std::size_t>(col) < rowText.size()
                                                      ? rowText[static_cast<std::size_t>(col)]
                                                      : ' ');
      // The grid holds code page 437 bytes and libvterm Unicode, so the byte is converted first:
      // 0xDA is compared as U+250C.
      ASSERT_EQ(static_cast<std::uint32_t>(shown), static_cast<std::uint32_t>(cp437ToUnicode(code)))
          << "row " << row + 1 << " column " << col + 1;
      // A double-width glyph would take two cells and shift the rest of its row.
      ASSERT_LE(cell.width, 1) << "row " << row + 1 << " column " << col + 1;
    }
  }
  VTermPos cursor;
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &cursor);
  // Catches a wrap left pending, which the cells alone cannot show: after 80 characters the
  // console's cursor is in column 1 of the next row, while a VT terminal's would still be in
  // column 80.
  EXPECT_EQ(cursor.col + 1, expected.cursorColumn());
  EXPECT_EQ(cursor.row + 1, expected.cursorRow());
  vterm_free(vt);
}

// Leaves out BEL, BS, LF and CR, which act instead of showing a glyph. The other 252 codes fill
// three rows of 80 and 12 cells of the fourth, so nothing scrolls off the six rows.
std::string everyGlyph() {
  std::string text;
  for (int code = 0; code < 256; ++code) {
    if (code != 0x07 && code != 0x08 && code != 0x0A && code != 0x0D)
      text += static_cast<char>(code);
  }
  return text;
}

// Exactly one full row, so its last character triggers the wrap. Written in row 6, it scrolls at
// once: the text ends in row 5, a "top" in row 1 is gone, and the cursor is at the start of row 6.
const std::string k80(80, 'x');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scripts, OnAVtTerminal, ::testing::Values(
    ScriptCase{"EightyCharactersThenLineEnd", [](Screen& s) { s.writeLine(k80); s.write("next"); }},
    ScriptCase{"LastColumnOfTheBottomRowScrollsAtOnce", [](Screen& s) { s.writeLine("top"); s.moveCursor(1, kRows); s.write(k80); }},
    ScriptCase{"LineEndsPastTheBottomRowScroll", [](Screen& s) { for (int i = 0; i < 9; ++i) s.writeLine("line " + std::to_string(i)); }},
    ScriptCase{"LineFeedMidRowThenCarriageReturn", [](Screen& s) { s.write("abc\ndef\rX"); }},
    ScriptCase{"BackspaceOverTextAndAfterAWrap", [](Screen& s) { s.write("abc\b\bX"); s.moveCursor(1, 2); s.write(k80 + "\b\bY"); }},
    ScriptCase{"ClearToLineEndAfterAMove", [](Screen& s) { s.writeLine("keep"); s.write("abcdefgh"); s.moveCursor(4, 2); s.clearToLineEnd(); s.moveCursor(0, 1); s.write("Z"); }},
    ScriptCase{"ClearThenWrite", [](Screen& s) { s.write("old"); s.clear(); s.write("new"); }},
    ScriptCase{"EveryCodeIsOneCell", [](Screen& s) { s.write(everyGlyph()); }}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace duke::testing
