// Test doubles for the console input: a display of cells that tests read
// back row by row (with a count of the sink calls, to see how much output a
// key caused), and keys that record the cursor at each read.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/key_source.hpp"
#include "files/screen.hpp"

namespace duke::testing {

class GridSink final : public ScreenSink {
 public:
  GridSink(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(rows, std::string(columns, ' ')) {}

  void glyph(std::uint8_t code) override {
    ++calls;
    cells_.at(row_ - 1).at(column_ - 1) = static_cast<char>(code);
    ++column_;
  }
  void carriageReturn() override {
    ++calls;
    column_ = 1;
  }
  void lineFeed() override {
    ++calls;
    if (row_ < rows_) {
      ++row_;
    } else {
      cells_.erase(cells_.begin());
      cells_.emplace_back(columns_, ' ');
    }
  }
  void backspace() override {
    ++calls;
    --column_;
  }
  void bell() override { ++calls; }
  void clear() override {
    ++calls;
    for (std::string& row : cells_) row.assign(columns_, ' ');
    column_ = row_ = 1;
  }
  void moveCursor(int column, int row) override {
    ++calls;
    column_ = column;
    row_ = row;
  }
  void clearToLineEnd() override {
    ++calls;
    for (int c = column_; c <= columns_; ++c) cells_.at(row_ - 1).at(c - 1) = ' ';
  }
  void flush() override {}

  // Row r (1-based), blanks kept.
  [[nodiscard]] const std::string& row(int r) const { return cells_.at(r - 1); }
  // The sink's own cursor, to check that the model and the display agree.
  [[nodiscard]] int column() const { return column_; }
  [[nodiscard]] int cursorRow() const { return row_; }

  int calls = 0;

 private:
  int columns_;
  int rows_;
  int column_ = 1;
  int row_ = 1;
  std::vector<std::string> cells_;
};

// A row of the given text padded with blanks to the screen's width.
inline std::string padded(const std::string& text, int columns) {
  std::string row = text;
  row.resize(static_cast<std::size_t>(columns), ' ');
  return row;
}

// Key codes of the bytes of a text, as typed.
inline std::vector<int> keysOf(const std::string& text) {
  std::vector<int> keys;
  for (const char c : text) keys.push_back(static_cast<std::uint8_t>(c));
  return keys;
}

// Keys from a list that also records where the cursor stands each time a
// key is read. Like ListKeys it must not run out.
class CursorProbe final : public KeySource {
 public:
  CursorProbe(const Screen& screen, const std::string& keys)
      : screen_(screen), keys_(keysOf(keys)) {}
  int nextKey() override {
    cursors.emplace_back(screen_.cursorColumn(), screen_.cursorRow());
    return keys_.at(next_++);
  }
  [[nodiscard]] bool usedUp() const { return next_ == keys_.size(); }
  std::vector<std::pair<int, int>> cursors;  // {column, row}

 private:
  const Screen& screen_;
  std::vector<int> keys_;
  std::size_t next_ = 0;
};

}  // namespace duke::testing
