#include "files/platform/windows/console_sink.hpp"

#include <windows.h>

#include "files/screen/cp437.hpp"

namespace duke::platform::win32 {

namespace {

COORD cell(const ConsoleArea& area, int column, int row) {
  return COORD{static_cast<SHORT>(area.left + column - 1), static_cast<SHORT>(area.top + row - 1)};
}

}  // namespace

ConsoleSink::ConsoleSink(void* output, const ConsoleArea& area) : output_(output), area_(area) {
  for (int code = 0; code < 256; ++code) {
    // Every code page 437 glyph is in the Basic Multilingual Plane.
    glyphs_[static_cast<std::size_t>(code)] =
        static_cast<wchar_t>(cp437ToUnicode(static_cast<std::uint8_t>(code)));
  }
}

void ConsoleSink::drawRun() {
  if (run_.empty()) return;
  const COORD at = cell(area_, runColumn_, row_);
  const auto count = static_cast<DWORD>(run_.size());
  DWORD done = 0;
  WriteConsoleOutputCharacterW(output_, run_.data(), count, at, &done);
  FillConsoleOutputAttribute(output_, area_.attributes, count, at, &done);
  run_.clear();
}

void ConsoleSink::blank(int column, int row, int count) {
  if (count <= 0) return;
  const COORD at = cell(area_, column, row);
  DWORD done = 0;
  FillConsoleOutputCharacterW(output_, L' ', static_cast<DWORD>(count), at, &done);
  FillConsoleOutputAttribute(output_, area_.attributes, static_cast<DWORD>(count), at, &done);
}

void ConsoleSink::glyph(std::uint8_t code) {
  if (run_.empty()) runColumn_ = column_;
  run_.push_back(glyphs_[code]);
  ++column_;
  moved_ = true;
}

void ConsoleSink::carriageReturn() {
  drawRun();
  column_ = 1;
  moved_ = true;
}

void ConsoleSink::lineFeed() {
  drawRun();
  moved_ = true;
  if (row_ < area_.rows) {
    ++row_;
    return;
  }
  // The window's rows move up by one; the bottom row comes in blank.
  const SMALL_RECT window = {area_.left, area_.top,
                             static_cast<SHORT>(area_.left + area_.columns - 1),
                             static_cast<SHORT>(area_.top + area_.rows - 1)};
  SMALL_RECT moved = window;
  moved.Top = static_cast<SHORT>(window.Top + 1);
  CHAR_INFO fill{};
  fill.Char.UnicodeChar = L' ';
  fill.Attributes = area_.attributes;
  if (area_.rows > 1) {
    ScrollConsoleScreenBufferW(output_, &moved, &window, COORD{window.Left, window.Top}, &fill);
  } else {
    blank(1, row_, area_.columns);
  }
}

void ConsoleSink::backspace() {
  drawRun();
  --column_;
  moved_ = true;
}

void ConsoleSink::bell() {
  flush();
  DWORD done = 0;
  WriteConsoleW(output_, L"\a", 1, &done, nullptr);  // the console beeps; the cursor stays
}

void ConsoleSink::clear() {
  run_.clear();
  for (int row = 1; row <= area_.rows; ++row) blank(1, row, area_.columns);
  column_ = 1;
  row_ = 1;
  moved_ = true;
}

void ConsoleSink::moveCursor(int column, int row) {
  drawRun();
  column_ = column;
  row_ = row;
  moved_ = true;
}

void ConsoleSink::clearToLineEnd() {
  drawRun();
  blank(column_, row_, area_.columns - column_ + 1);
}

void ConsoleSink::flush() {
  drawRun();
  // Only a cursor the model moved is set: output the program sends the
  // console by other ways (the error report on standard output) moves the
  // console's cursor on from there, and stays where it left it.
  if (!moved_) return;
  moved_ = false;
  // Past the last column only between a glyph and the model's line end.
  const int column = column_ > area_.columns ? area_.columns : column_;
  SetConsoleCursorPosition(output_, cell(area_, column, row_));
}

}  // namespace duke::platform::win32
