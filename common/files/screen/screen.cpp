/*
 * Turns output bytes into sink calls while tracking the cursor in column_ and row_, both counted
 * from 1. Text goes through put, which handles control bytes and wrapping. The ordinary writes
 * then call finish; the two used while stopping flush directly instead.
 */
#include "files/screen/screen.hpp"

#include <algorithm>
#include <utility>

namespace duke {

Screen::Screen(ScreenSink& sink, int columns, int rows)
    : sink_(sink), columns_(std::max(columns, 1)), rows_(std::max(rows, 1)) {}

void Screen::finish() {
  // The flush comes before the hook because the hook may end the program.
  if (!deferredFlush_) sink_.flush();
  if (outputHook_) outputHook_();
}

void Screen::clear() {
  sink_.clear();
  column_ = 1;
  row_ = 1;
  finish();
}

void Screen::lineFeed() {
  sink_.lineFeed();
  if (row_ < rows_) ++row_;  // on the bottom row the display scrolls instead
}

void Screen::put(std::uint8_t byte) {
  switch (byte) {
    case 0x0D:
      sink_.carriageReturn();
      column_ = 1;
      return;
    case 0x0A:
      lineFeed();
      return;
    case 0x08:
      // At column 1 a backspace does nothing; it never climbs to the row above.
      if (column_ > 1) {
        sink_.backspace();
        --column_;
      }
      return;
    case 0x07:
      sink_.bell();
      return;
    default:
      sink_.glyph(byte);
      // With 80 columns, a glyph at column 80 leaves the cursor at column 1 of the next row.
      if (column_ < columns_) {
        ++column_;
      } else {
        // A DOS console wraps at once; the terminal would wait for the next
        // character, so the line end is sent here.
        sink_.carriageReturn();
        column_ = 1;
        lineFeed();
      }
  }
}

void Screen::write(std::string_view text) {
  for (const char c : text) put(static_cast<std::uint8_t>(c));
  finish();
}

void Screen::writeCharacter(std::uint8_t code) {
  put(code);
  finish();
}

void Screen::writeLine(std::string_view text) {
  for (const char c : text) put(static_cast<std::uint8_t>(c));
  put(0x0D);
  put(0x0A);
  finish();
}

void Screen::moveCursor(int column, int row) {
  // A position off the screen is ignored whole: no move, flush or hook.
  if (column < 1 || column > columns_ || row < 1 || row > rows_) return;
  column_ = column;
  row_ = row;
  sink_.moveCursor(column, row);
  finish();
}

void Screen::clearToLineEnd() {
  sink_.clearToLineEnd();
  finish();
}

// interruptStop writes through here: running the hook, which polls for that same interrupt, could
// enter the stop again.
void Screen::writeUnhooked(std::string_view text) {
  for (const char c : text) put(static_cast<std::uint8_t>(c));
  sink_.flush();
}

void Screen::endPartialLine() {
  if (column_ != 1) {
    put(0x0D);
    put(0x0A);
  }
  sink_.flush();
}

}  // namespace duke
