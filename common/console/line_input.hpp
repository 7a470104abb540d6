// The keyboard line input: one line buffer for the whole program, typed over
// the previous line (the template), with the console's editing keys.
//
// Keys (codes): 20-FF append and echo, up to 126 characters; Backspace (08)
// and Ctrl-S (13) erase the last character, never going back to the row
// above; Esc (1B) and Ctrl-A (01) erase the whole line; Ctrl-D (04) recalls
// one character of the template, Ctrl-F (06) the rest of it; Enter (0D) ends
// the line with CR LF; every other code is ignored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace duke {

class LineBuffer {
 public:
  static constexpr std::size_t kMaxCharacters = 126;

  // The current line's characters (without the line end).
  [[nodiscard]] std::size_t length() const { return length_; }
  // Whole bytes of the ended line, CR LF included.
  [[nodiscard]] std::size_t size() const { return ended_ ? length_ + 2 : length_; }
  [[nodiscard]] std::uint8_t at(std::size_t index) const { return bytes_.at(index); }

  // Reading the ended line, for the prompt.
  [[nodiscard]] bool usedUp() const { return readPosition_ >= size(); }
  [[nodiscard]] std::uint8_t peek() const { return bytes_.at(readPosition_); }
  // The bytes not read yet, line end included.
  [[nodiscard]] std::span<const std::uint8_t> unread() const {
    return std::span(bytes_).subspan(readPosition_, size() - readPosition_);
  }
  void advance(std::size_t count = 1) { readPosition_ += count; }
  void discardRest() { readPosition_ = size(); }

  // Editing, for Screen::readLine.
  void startLine();
  bool append(std::uint8_t character);  // false when the line is full
  bool removeLast();                    // false when the line is empty
  // The template's character after the line, if a recall can take it.
  [[nodiscard]] bool canRecall() const;
  void recall();
  void endLine();

 private:
  std::array<std::uint8_t, kMaxCharacters + 2> bytes_{};
  std::size_t length_ = 0;
  std::size_t templateLength_ = 0;
  std::size_t readPosition_ = 0;
  bool ended_ = false;
};

}  // namespace duke
