#include "console/key_decoder.hpp"

#include "files/screen/cp437.hpp"

namespace duke {

namespace {
constexpr std::uint8_t kEsc = 0x1B;
constexpr int kBackspace = 0x08;
}  // namespace

void KeyDecoder::ground(std::uint8_t byte, std::vector<int>& keys) {
  state_ = State::ground;
  if (byte == kEsc) {
    state_ = State::escape;
  } else if (byte == 0x7F || byte == 0x08) {
    keys.push_back(kBackspace);
  } else if (byte == 0x00) {
    // Ctrl-Space: a key without a character code
  } else if (byte < 0x80) {
    keys.push_back(byte);
  } else if (utf8_) {
    // Lead bytes; overlong forms and surrogates are refused by the minimum.
    if (byte >= 0xC2 && byte <= 0xDF) {
      codePoint_ = byte & 0x1FU;
      continuationLeft_ = 1;
      minimum_ = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      codePoint_ = byte & 0x0FU;
      continuationLeft_ = 2;
      minimum_ = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      codePoint_ = byte & 0x07U;
      continuationLeft_ = 3;
      minimum_ = 0x10000;
    } else {
      return;  // a lone continuation or invalid byte
    }
    state_ = State::utf8;
  }
}

void KeyDecoder::escape(std::uint8_t byte, std::vector<int>& keys) {
  if (byte == '[') {
    state_ = State::csiFirst;
  } else if (byte == 'O') {
    state_ = State::ss3;
  } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
    state_ = State::string;
  } else if (byte == kEsc) {
    state_ = State::escapeAgain;  // Esc twice, or Alt and a sequence
  } else if (byte < 0x20) {
    keys.push_back(kEsc);
    ground(byte, keys);
  } else {
    state_ = State::ground;  // Alt and a key, or a byte above 0x7F: dropped
  }
}

void KeyDecoder::feed(std::uint8_t byte, std::vector<int>& keys) {
  switch (state_) {
    case State::ground:
      ground(byte, keys);
      return;
    case State::escape:
      escape(byte, keys);
      return;
    case State::escapeAgain:
      if (byte == '[' || byte == 'O') {
        escape(byte, keys);  // Alt and a cursor or function key: dropped with it
        return;
      }
      keys.push_back(kEsc);  // the first Esc stood alone
      escape(byte, keys);
      return;
    case State::csiFirst:
      if (byte == '[') {
        state_ = State::linuxKey;  // the Linux console's F1-F5: ESC [ [ A..E
        return;
      }
      state_ = State::csi;
      feed(byte, keys);
      return;
    case State::linuxKey:
      if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::ground;
        return;
      }
      ground(byte, keys);
      return;
    case State::csi:
    case State::ss3:
      if (byte >= 0x20 && byte <= 0x3F) return;  // parameters and intermediates
      if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::ground;  // the final byte ends the sequence
        return;
      }
      ground(byte, keys);  // a broken sequence: drop it, keep the byte
      return;
    case State::string:
      if (byte == 0x07) state_ = State::ground;
      if (byte == kEsc) state_ = State::stringEscape;
      return;
    case State::stringEscape:
      state_ = byte == '\\' ? State::ground : State::string;
      return;
    case State::utf8:
      if ((byte & 0xC0U) != 0x80U) {
        ground(byte, keys);  // the character broke off
        return;
      }
      codePoint_ = (codePoint_ << 6U) | (byte & 0x3FU);
      if (--continuationLeft_ > 0) return;
      state_ = State::ground;
      if (codePoint_ < minimum_ || codePoint_ > 0x10FFFF ||
          (codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF)) {
        return;
      }
      if (const int code = unicodeToCp437(codePoint_); code >= 0) keys.push_back(code);
      return;
  }
}

void KeyDecoder::silence(std::vector<int>& keys) {
  if (state_ == State::escapeAgain) keys.push_back(kEsc);
  if (state_ == State::escape || state_ == State::escapeAgain) keys.push_back(kEsc);
  state_ = State::ground;
}

}  // namespace duke
