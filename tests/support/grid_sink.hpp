// Test doubles for the screen and the keyboard. GridSink is a display of
// code page 437 cells whose cursor does exactly what the Screen model asks
// and nothing of its own (no wrap, no scroll past what lineFeed asks), so
// every move the model makes is visible; it counts the calls, to see how
// much output a key caused. CursorProbe is a list of keys that records where
// the cursor stands at each key read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <utility>

#include "console/key_source.hpp"
#include "files/screen/screen.hpp"
#include "support/bytes.hpp"

namespace duke::testing {

class GridSink final : public ScreenSink {
 public:
  GridSink(int columns, int rows)
      : columns_(columns),
        rows_(rows),
        cells_(static_cast<std::size_t>(rows), std::string(columns, ' ')) {}

  void glyph(std::uint8_t code) override {
    ++calls;
    // The model must have wrapped before a glyph would fall off the row.
    ASSERT_LE(column_, columns_) << "glyph past the last column";
    cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] =
        static_cast<char>(code);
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
    ASSERT_GT(column_, 1) << "backspace in column 1";
    --column_;
  }
  void bell() override {
    ++calls;
    ++bells_;
  }
  void clear() override {
    ++calls;
    for (auto& row : cells_) row.assign(static_cast<std::size_t>(columns_), ' ');
    column_ = row_ = 1;
  }
  void moveCursor(int column, int row) override {
    ++calls;
    column_ = column;
    row_ = row;
  }
  void clearToLineEnd() override {
    ++calls;
    auto& row = cells_[static_cast<std::size_t>(row_ - 1)];
    for (int c = column_; c <= columns_; ++c) row[static_cast<std::size_t>(c - 1)] = ' ';
  }
  void flush() override {}

  // Row text, 1-based, trailing blanks removed.
  [[nodiscard]] std::string row(int row) const {
    std::string text = cells_[static_cast<std::size_t>(row - 1)];
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  [[nodiscard]] int column() const { return column_; }
  [[nodiscard]] int cursorRow() const { return row_; }
  [[nodiscard]] int bells() const { return bells_; }

  int calls = 0;  // display operations, flush not counted

 private:
  int columns_;
  int rows_;
  int column_ = 1;
  int row_ = 1;
  int bells_ = 0;
  std::vector<std::string> cells_;
};

// Key codes of the bytes of a text, as typed.
inline std::vector<int> keysOf(const std::string& text) {
  std::vector<int> keys;
  for (const char c : text) keys.push_back(static_cast<std::uint8_t>(c));
  return keys;
}

// A fixed list of keys; past its end the input has ended, as at the end of
// a script.
class ListKeys final : public KeySource {
 public:
  explicit ListKeys(std::vector<int> keys) : keys_(std::move(keys)) {}
  int nextKey() override {
    if (next_ == keys_.size()) endOfInput();
    return keys_[next_++];
  }

 private:
  std::vector<int> keys_;
  std::size_t next_ = 0;
};

// Keys from a list that also records where the cursor stands each time a
// key is read. Unlike ListKeys it must not run out.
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
