// Where keys come from: the terminal, key by key, or a script's bytes on
// standard input. Each key read is a point at which a pending interrupt
// stops the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "console/key_decoder.hpp"

namespace duke {

class Screen;

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key's code, 0x01 to 0xFF. Does not return when the input has
  // ended: the program stops with the end-of-input message instead.
  virtual int nextKey() = 0;

  // What the stop at the end of the input says on standard error.
  void setEndOfInputMessage(std::string message) { endMessage_ = std::move(message); }

 protected:
  [[noreturn]] void endOfInput() const;

 private:
  std::string endMessage_ = "input ended";
};

// The keyboard: the console in key mode. A terminal's bytes are decoded
// key by key; a console that delivers whole keys hands them over as they are.
class TerminalKeys final : public KeySource {
 public:
  TerminalKeys(bool utf8, Screen& screen) : decoder_(utf8), screen_(screen) {}
  int nextKey() override;

 private:
  KeyDecoder decoder_;
  Screen& screen_;
  std::deque<int> ready_;
  std::vector<int> decoded_;
};

// A script's bytes to the keys they stand for, as answer files are saved:
// - each byte a key code as it stands; LF, CR LF and CR each end a line
//   (the Enter key, 0x0D), and so does the end of the script after a last
//   line with characters on it (a file saved without a final line end);
// - a UTF-8 byte-order mark (EF BB BF) at the very start is skipped;
// - a script that starts with a UTF-16 byte-order mark (FF FE, or FE FF for
//   big-endian) is UTF-16 text: a character below 0x80 is that key, another
//   one its code page 437 code; one without a code (or a broken one, as
//   U+FFFD) gives its UTF-8 bytes, the keys the same text saved as UTF-8
//   gives, so that neither form can turn an answer into another one.
// Pure: bytes in, keys out, so it is tested with tables.
class ScriptText {
 public:
  // Appends the keys of the next bytes of the script.
  void decode(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& keys);
  // The script has ended: appends what its last bytes still owe (the
  // bytes of a mark that was not one, the Enter of a last line left open).
  void finish(std::vector<std::uint8_t>& keys);

 private:
  enum class Form { start, bytes, utf16Little, utf16Big };
  // LF, CR LF and CR to Enter; false for the LF of a CR LF, which is no key.
  bool lineEnd(std::uint8_t& code);
  void key(std::uint8_t code, std::vector<std::uint8_t>& keys);
  void unit(char16_t unit, std::vector<std::uint8_t>& keys);
  void character(char32_t character, std::vector<std::uint8_t>& keys);

  Form form_ = Form::start;
  std::array<std::uint8_t, 3> head_{};  // the first bytes, while they may be a mark
  std::size_t headSize_ = 0;
  int oddByte_ = -1;  // the first byte of a UTF-16 unit
  char16_t highSurrogate_ = 0;
  bool afterCarriageReturn_ = false;
  bool lineOpen_ = false;  // keys since the last line end
};

// A script on standard input, read through ScriptText.
class ScriptKeys final : public KeySource {
 public:
  explicit ScriptKeys(Screen& screen) : screen_(screen) {}
  int nextKey() override;

 private:
  Screen& screen_;
  ScriptText text_;
  std::array<std::uint8_t, 65536> buffer_{};
  std::vector<std::uint8_t> keys_;
  std::size_t next_ = 0;
  bool ended_ = false;
};

// The keys of this run: the terminal's when standard input is one, else
// the script on standard input.
[[nodiscard]] std::unique_ptr<KeySource> openKeyboard(Screen& screen);

}  // namespace duke
