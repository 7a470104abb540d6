// The console's display on POSIX: a VT/xterm-like terminal. Everything it
// ever sends:
//   glyphs          UTF-8 (or ASCII look-alikes when the locale cannot show
//                   code page 437), never a raw control byte
//   CR, LF, BS, BEL the console's own moves and beep
//   ESC D           line feed away from column 1 (keeps the column, scrolls
//                   on the bottom row, whatever the terminal's ONLCR says)
//   ESC [ H, ESC [ 2 J    clear
//   ESC [ row ; col H     move the cursor
//   ESC [ K               clear to the end of the row
// No colour, title or mode sequence is sent: colours stay as found.
#pragma once

#include <cstdint>
#include <string>

#include "files/screen/cp437.hpp"
#include "files/screen/screen.hpp"

namespace duke {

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

}  // namespace duke
