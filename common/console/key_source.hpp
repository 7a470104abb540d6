// Where keys come from: the terminal, key by key, or a script's bytes on
// standard input. Each key read is a point at which a pending interrupt
// stops the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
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

// A script on standard input: each byte a key code as it stands, with LF,
// CR LF and CR each ending a line (the Enter key).
class ScriptKeys final : public KeySource {
 public:
  explicit ScriptKeys(Screen& screen) : screen_(screen) {}
  int nextKey() override;

 private:
  Screen& screen_;
  std::array<std::uint8_t, 65536> buffer_{};
  std::size_t used_ = 0;
  std::size_t next_ = 0;
  bool afterCarriageReturn_ = false;
};

}  // namespace duke
