#include "console/ranged_number_prompt.hpp"

#include <span>

#include "console/key_source.hpp"
#include "console/line_input.hpp"
#include "files/screen/screen.hpp"
#include "files/text_number.hpp"

namespace duke {

// Blanks and line ends (codes up to 20) are skipped, across lines; then
// characters above 20 are taken until a blank or the line end, at most 32.
std::string_view RangedNumberPrompt::takeWord() {
  for (;;) {
    if (line_.usedUp()) screen_.readLine(line_, keys_);
    if (line_.peek() > 0x20) break;
    line_.advance();
  }
  const std::span<const std::uint8_t> rest = line_.unread();
  std::size_t size = 0;
  while (size < kMaxWord && size < rest.size() && rest[size] > 0x20) {
    word_[size] = static_cast<char>(rest[size]);
    ++size;
  }
  line_.advance(size);
  return {word_.data(), size};
}

RangedNumberPrompt::Answer RangedNumberPrompt::takeAnswer(std::int16_t minimum,
                                                          std::int16_t maximum) {
  Answer answer;
  answer.word = takeWord();
  line_.discardRest();  // the next attempt always reads a new line
  answer.number = textToNumber(answer.word);
  // Compared at full width: 65566 is not 30.
  answer.accepted =
      answer.number.ok && answer.number.value >= minimum && answer.number.value <= maximum;
  return answer;
}

std::int16_t RangedNumberPrompt::askNumber(std::string_view prompt, std::int16_t minimum,
                                           std::int16_t maximum) {
  screen_.write(prompt);
  for (;;) {
    const int column = screen_.cursorColumn();
    const int row = screen_.cursorRow();
    const Answer answer = takeAnswer(minimum, maximum);
    if (answer.accepted) return static_cast<std::int16_t>(answer.number.value);
    screen_.moveCursor(column, row);
    screen_.clearToLineEnd();
  }
}

}  // namespace duke
