// The text console as the programs see it: a DOS-style screen of cells with
// a cursor that wraps at once past the last column and scrolls on the bottom
// row. The model decides every move and tells a ScreenSink what to show; the
// sink (a terminal, plain text, a test grid) does the output.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace duke {

class LineBuffer;
class KeySource;

// What the model asks of a display. The model only calls each operation
// where it is well defined, so sinks need no rules of their own:
// glyph() is never called with the cursor past the last column, and
// backspace() never in column 1.
class ScreenSink {
 public:
  virtual ~ScreenSink() = default;
  virtual void glyph(std::uint8_t code) = 0;  // show a code page 437 character, cursor one right
  virtual void carriageReturn() = 0;          // cursor to column 1
  virtual void lineFeed() = 0;                // cursor one row down, scrolling on the bottom row
  virtual void backspace() = 0;               // cursor one column left, nothing erased
  virtual void bell() = 0;
  virtual void clear() = 0;  // blank screen, cursor at column 1, row 1
  virtual void moveCursor(int column, int row) = 0;
  virtual void clearToLineEnd() = 0;
  virtual void flush() = 0;  // everything so far is on the display
};

class Screen {
 public:
  Screen(ScreenSink& sink, int columns, int rows);

  void clear();
  void write(std::string_view text);
  // One character, as write() shows it: for echoing a key.
  void writeCharacter(std::uint8_t code);
  void writeLine(std::string_view text = {});
  [[nodiscard]] int cursorColumn() const { return column_; }
  [[nodiscard]] int cursorRow() const { return row_; }
  void moveCursor(int column, int row);
  void clearToLineEnd();
  // The keyboard line input; see console/line_input.cpp.
  void readLine(LineBuffer& line, KeySource& keys);

  [[nodiscard]] int columns() const { return columns_; }
  [[nodiscard]] int rows() const { return rows_; }

  // Runs after each operation has reached the display: the point at which a
  // pending interrupt is noticed.
  void setOutputHook(std::function<void()> hook) { outputHook_ = std::move(hook); }
  // With deferred flushing, output is handed to the display only by flush(),
  // in fewer writes. The run-time services flush before every file
  // operation and every wait for keys, so the screen is whole whenever the
  // program can wait.
  void setDeferredFlush(bool deferred) { deferredFlush_ = deferred; }
  void flush() { sink_.flush(); }

  // Output for the program's own stops ("^C"): shown at once, no hook.
  void writeUnhooked(std::string_view text);
  // Ends the current row unless the cursor already stands in column 1.
  void endPartialLine();

 private:
  void put(std::uint8_t byte);
  void lineFeed();
  void finish();

  ScreenSink& sink_;
  int columns_;
  int rows_;
  int column_ = 1;
  int row_ = 1;
  bool deferredFlush_ = false;
  std::function<void()> outputHook_;
};

}  // namespace duke
