// The Screen model's display on a Windows console, through the classic
// console API, which every Windows console has (Wine's too) whether or not
// it takes VT sequences.
//
// The sink keeps the model's cursor itself and draws at explicit places:
// glyph runs with WriteConsoleOutputCharacterW (code page 437 as UTF-16)
// and FillConsoleOutputAttribute in the colours found at start-up, blanks
// with FillConsoleOutputCharacterW, the scroll with
// ScrollConsoleScreenBufferW, so the console's own wrap and scroll never
// come into play. The console's cursor is put where the model's is at each
// flush that follows a move. The screen is the console's window as found:
// a buffer larger than the window is left alone outside it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "files/screen/screen.hpp"

namespace duke::platform::win32 {

struct ConsoleArea {
  short left = 0;  // the window's top left cell in the buffer
  short top = 0;
  int columns = 80;
  int rows = 25;
  std::uint16_t attributes = 0x07;  // the colours of each written or cleared cell
};

class ConsoleSink final : public ScreenSink {
 public:
  ConsoleSink(void* output, const ConsoleArea& area);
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
  void drawRun();
  void blank(int column, int row, int count);

  void* output_;
  ConsoleArea area_;
  std::array<wchar_t, 256> glyphs_{};
  int column_ = 1;  // the model's cursor, from 1
  int row_ = 1;
  std::wstring run_;  // glyphs not drawn yet, from runColumn_ on the cursor's row
  int runColumn_ = 1;
  bool moved_ = false;  // the cursor moved since the console's was last set
};

}  // namespace duke::platform::win32
