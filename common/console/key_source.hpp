// Where keys come from: the terminal, key by key, or a script's bytes on
// standard input. Each key read is a point at which a pending interrupt
// stops the program.
#pragma once

#include <array>
#include <cstddef>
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

// The keyboard: the terminal in program mode, decoded key by key.
class TerminalKeys final : public KeySource {
 public:
  TerminalKeys(int fd, bool utf8, Screen& screen) : fd_(fd), decoder_(utf8), screen_(screen) {}
  int nextKey() override;

 private:
  int fd_;
  KeyDecoder decoder_;
  Screen& screen_;
  std::deque<int> ready_;
  std::vector<int> decoded_;
};

// A script on standard input: each byte a key code as it stands, with LF,
// CR LF and CR each ending a line (the Enter key).
class ScriptKeys final : public KeySource {
 public:
  ScriptKeys(int fd, Screen& screen) : fd_(fd), screen_(screen) {}
  int nextKey() override;

 private:
  int fd_;
  Screen& screen_;
  std::array<unsigned char, 65536> buffer_{};
  std::size_t used_ = 0;
  std::size_t next_ = 0;
  bool afterCarriageReturn_ = false;
};

}  // namespace duke
