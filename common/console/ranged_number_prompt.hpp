// The ranged number prompt: asks on one spot until the first word of a
// typed line is an integer within the range.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/text_number.hpp"

namespace duke {

class Screen;
class LineBuffer;
class KeySource;

class RangedNumberPrompt {
 public:
  static constexpr std::size_t kMaxWord = 32;

  RangedNumberPrompt(Screen& screen, LineBuffer& line, KeySource& keys)
      : screen_(screen), line_(line), keys_(keys) {}

  // Writes the prompt once, then takes answers until one is accepted; a
  // rejected one is erased from the prompt's row with no message. The
  // cursor ends in column 1 below the accepted answer's line.
  std::int16_t askNumber(std::string_view prompt, std::int16_t minimum, std::int16_t maximum);

  // One answer as askNumber takes it: the first word of the next line that
  // has one (the rest of that line is dropped), its number, and whether it
  // is accepted. The word is valid until the next call.
  struct Answer {
    std::string_view word;
    NumberParse number;
    bool accepted = false;
  };
  Answer takeAnswer(std::int16_t minimum, std::int16_t maximum);

 private:
  // The answer's first word, in word_; valid until the next call.
  std::string_view takeWord();

  Screen& screen_;
  LineBuffer& line_;
  KeySource& keys_;
  std::array<char, kMaxWord> word_{};
};

}  // namespace duke
