// The screen of a run without a console: its lines as plain text lines (no
// escape sequences, no moves) on standard error.
#pragma once

#include <cstdint>
#include <vector>

#include "files/screen/cp437.hpp"
#include "files/screen/screen.hpp"

namespace duke {

class PlainSink final : public ScreenSink {
 public:
  explicit PlainSink(bool unicode) : glyphs_(glyphTable(unicode)) {}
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
  const GlyphTable& glyphs_;
  std::vector<char> pending_;  // until the next flush
};

}  // namespace duke
