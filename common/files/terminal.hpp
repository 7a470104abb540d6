// The real displays behind the Screen model.
//
// TerminalSink speaks to a VT/xterm-like terminal. Everything it ever sends:
//   glyphs          UTF-8 (or ASCII look-alikes when the locale cannot show
//                   code page 437), never a raw control byte
//   CR, LF, BS, BEL the console's own moves and beep
//   ESC D           line feed away from column 1 (keeps the column, scrolls
//                   on the bottom row, whatever the terminal's ONLCR says)
//   ESC [ H, ESC [ 2 J    clear
//   ESC [ row ; col H     move the cursor
//   ESC [ K               clear to the end of the row
// No colour, title or mode sequence is sent: colours stay as found.
//
// PlainSink is for runs without a terminal: the screen's lines as plain text
// lines (no escape sequences) on standard error.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/screen/screen.hpp"

namespace duke {

// What each code page 437 character looks like on the terminal, worked out
// once: its UTF-8 bytes, or its one-byte ASCII look-alike.
struct GlyphTable {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<std::uint8_t, 256> sizes{};
  [[nodiscard]] std::string_view of(std::uint8_t code) const {
    return {bytes[code].data(), sizes[code]};
  }
};
[[nodiscard]] const GlyphTable& glyphTable(bool unicode);

class TerminalSink final : public ScreenSink {
 public:
  TerminalSink(int fd, bool unicode, bool driverAddsReturn = false)
      : fd_(fd), glyphs_(glyphTable(unicode)), driverAddsReturn_(driverAddsReturn) {}
  void glyph(std::uint8_t code) override;
  void carriageReturn() override;
  void lineFeed() override;
  void backspace() override;
  void bell() override;
  void clear() override;
  void moveCursor(int column, int row) override;
  void clearToLineEnd() override;
  void flush() override;

 private:
  int fd_;
  const GlyphTable& glyphs_;
  bool driverAddsReturn_;     // OPOST and ONLCR: the terminal sends each LF as CR LF
  bool atColumnOne_ = false;  // false is always safe: ESC D works in any column
  std::string pending_;
};

class PlainSink final : public ScreenSink {
 public:
  PlainSink(int fd, bool unicode) : fd_(fd), glyphs_(glyphTable(unicode)) {}
  void glyph(std::uint8_t code) override;
  void carriageReturn() override {}
  void lineFeed() override { pending_.push_back('\n'); }
  void backspace() override {}
  void bell() override {}
  void clear() override {}
  void moveCursor(int, int) override {}
  void clearToLineEnd() override {}
  void flush() override;

 private:
  int fd_;
  const GlyphTable& glyphs_;
  std::vector<char> pending_;  // until the next flush
};

// Appends a glyph for a code page 437 character as the locale can show it.
void appendGlyph(std::string& out, std::uint8_t code, bool unicode);
// Writes all of the bytes, going on after a signal cuts a write short.
void writeFully(int fd, std::string_view bytes);

// The controlling terminal, when there is one.
class Terminal {
 public:
  // Opens /dev/tty; false when the program has no controlling terminal.
  bool open();
  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] int columns() const { return columns_; }
  [[nodiscard]] int rows() const { return rows_; }
  // The terminal sends each LF as CR LF itself (OPOST and ONLCR as found).
  [[nodiscard]] bool addsReturnOnLineFeed() const {
    return (found_.c_oflag & (OPOST | ONLCR)) == (OPOST | ONLCR);
  }
  // Keys one at a time with no echo by the terminal, every key of the
  // keyboard table arriving as a byte; only the interrupt character still
  // raises a signal, and the terminal does not echo it.
  void enterProgramMode();
  // Puts back the settings as found. Safe in a signal handler.
  void restore() const;
  void discardTypeAhead() const;

 private:
  int fd_ = -1;
  int columns_ = 80;
  int rows_ = 25;
  bool saved_ = false;
  struct termios found_ {};
};

}  // namespace duke
