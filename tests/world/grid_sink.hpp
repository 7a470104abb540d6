// A display for tests: a grid of code page 437 cells and a cursor that does
// exactly what the Screen model asks and nothing of its own (no wrap, no
// scroll past what lineFeed asks), so every move the model makes is visible.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/screen.hpp"

namespace duke::testing {

class GridSink final : public ScreenSink {
 public:
  GridSink(int columns, int rows)
      : columns_(columns),
        rows_(rows),
        cells_(static_cast<std::size_t>(rows), std::string(columns, ' ')) {}

  void glyph(std::uint8_t code) override {
    // The model must have wrapped before a glyph would fall off the row.
    ASSERT_LE(column_, columns_) << "glyph past the last column";
    cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] =
        static_cast<char>(code);
    ++column_;
  }
  void carriageReturn() override { column_ = 1; }
  void lineFeed() override {
    if (row_ < rows_) {
      ++row_;
    } else {
      cells_.erase(cells_.begin());
      cells_.emplace_back(columns_, ' ');
    }
  }
  void backspace() override {
    ASSERT_GT(column_, 1) << "backspace in column 1";
    --column_;
  }
  void bell() override { ++bells_; }
  void clear() override {
    for (auto& row : cells_) row.assign(static_cast<std::size_t>(columns_), ' ');
    column_ = row_ = 1;
  }
  void moveCursor(int column, int row) override {
    column_ = column;
    row_ = row;
  }
  void clearToLineEnd() override {
    auto& row = cells_[static_cast<std::size_t>(row_ - 1)];
    for (int c = column_; c <= columns_; ++c) row[static_cast<std::size_t>(c - 1)] = ' ';
  }
  void flush() override { ++flushes_; }

  // Row text, 1-based, trailing blanks removed.
  [[nodiscard]] std::string row(int row) const {
    std::string text = cells_[static_cast<std::size_t>(row - 1)];
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  [[nodiscard]] int column() const { return column_; }
  [[nodiscard]] int cursorRow() const { return row_; }
  [[nodiscard]] int bells() const { return bells_; }

 private:
  int columns_;
  int rows_;
  int column_ = 1;
  int row_ = 1;
  int bells_ = 0;
  int flushes_ = 0;
  std::vector<std::string> cells_;
};

}  // namespace duke::testing
