/*
 * Turns typed bytes, or the bytes of a script on standard input, into single key codes, one per
 * nextKey call. openKeyboard chooses between the two sources. Both hand out keys already decoded
 * first; when none is left they flush the screen, read a block and decode it, looking for the
 * interrupt before and after the read. Terminal bytes go through KeyDecoder, script bytes through
 * ScriptText, whose state lasts from one read to the next and which needs finish after the last
 * decode.
 */
#include "console/key_source.hpp"

#include <algorithm>
#include <string>

#include "files/platform/console.hpp"
#include "files/program.hpp"
#include "files/screen/cp437.hpp"
#include "files/screen/screen.hpp"

namespace duke {

// nextKey has no code for the end of the input; both sources call this instead of returning a key.
void KeySource::endOfInput() const { quietStop(endMessage_); }

int TerminalKeys::nextKey() {
  for (;;) {
    pollInterrupt();
    // One read can complete several keys or none, so they queue here and leave in typed order,
    // with the interrupt polled before each.
    if (!ready_.empty()) {
      const int key = ready_.front();
      ready_.pop_front();
      return key;
    }
    screen_.flush();
    decoded_.clear();
    std::uint8_t bytes[256];
    std::size_t got = 0;
    // The wait is limited only while the decoder holds something unfinished, since only then does
    // a silence carry meaning: 0x1B and 50 ms of nothing is the Esc key, while 0x1B [ A arriving
    // together gives no key.
    const platform::InputRead read = platform::readKeyboard(
        bytes, got, decoded_, decoder_.pending() ? KeyDecoder::kEscapeSilenceMs : -1);
    pollInterrupt();  // noticed at the key read, before any typed byte
    if (read == platform::InputRead::retry) continue;
    if (read == platform::InputRead::ended) endOfInput();  // the terminal hung up
    if (read == platform::InputRead::timedOut) decoder_.silence(decoded_);
    for (std::size_t i = 0; i < got; ++i) decoder_.feed(bytes[i], decoded_);
    ready_.insert(ready_.end(), decoded_.begin(), decoded_.end());
  }
}

// Makes every line end a single 0x0D and returns false for a byte to be dropped. CR LF LF gives
// two keys: CR passes, the first LF is dropped and clears the flag, the second becomes 0x0D. The
// flag outlives the call, so a CR LF split between two reads still counts once.
bool ScriptText::lineEnd(std::uint8_t& code) {
  if (code == '\n') {
    const bool second = afterCarriageReturn_;
    afterCarriageReturn_ = false;
    if (second) return false;  // CR LF is one line end
    code = 0x0D;
  } else {
    afterCarriageReturn_ = code == '\r';
  }
  return true;
}

void ScriptText::key(std::uint8_t code, std::vector<std::uint8_t>& keys) {
  if (!lineEnd(code)) return;
  lineOpen_ = code != 0x0D;
  keys.push_back(code);
}

// A character without a code page 437 code is passed on as its UTF-8 bytes, one key each: U+20AC
// gives 0xE2, 0x82, 0xAC.
void ScriptText::character(char32_t character, std::vector<std::uint8_t>& keys) {
  if (character < 0x80) {
    key(static_cast<std::uint8_t>(character), keys);
    return;
  }
  if (const int code = unicodeToCp437(character); code >= 0) {
    key(static_cast<std::uint8_t>(code), keys);
    return;
  }
  std::string utf8;
  appendUtf8(utf8, character);
  for (const char byte : utf8) key(static_cast<std::uint8_t>(byte), keys);
}

// Joins surrogate pairs: 0xD83D waits, then 0xDE00 makes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
// When no low half follows, the waiting half becomes U+FFFD and the new unit is still handled in
// its own right.
void ScriptText::unit(char16_t unit, std::vector<std::uint8_t>& keys) {
  const bool high = unit >= 0xD800 && unit <= 0xDBFF;
  const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
  if (highSurrogate_ != 0) {
    const char16_t first = highSurrogate_;
    highSurrogate_ = 0;
    if (low) {
      character(0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) +
                    (static_cast<char32_t>(unit) - 0xDC00),
                keys);
      return;
    }
    character(0xFFFD, keys);  // a high surrogate alone
  }
  if (high) {
    highSurrogate_ = unit;
  } else {
    character(low ? 0xFFFD : unit, keys);
  }
}

void ScriptText::decode(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& keys) {
  std::size_t at = 0;
  // Runs byte by byte until the form is known to be plain bytes, and to the end for UTF-16.
  for (; at < bytes.size() && form_ != Form::bytes; ++at) {
    const std::uint8_t byte = bytes[at];
    switch (form_) {
      case Form::bytes:
        break;
      case Form::utf16Little:
      case Form::utf16Big:
        // -1 means no half unit is waiting; a unit split between two reads is completed by the
        // next one.
        if (oddByte_ < 0) {
          oddByte_ = byte;
        } else {
          const auto first = static_cast<unsigned>(oddByte_);
          oddByte_ = -1;
          unit(static_cast<char16_t>(form_ == Form::utf16Little ? first | (byte << 8U)
                                                                : (first << 8U) | byte),
               keys);
        }
        break;
      case Form::start: {
        // Holds back at most three bytes until a mark is certain or ruled out. EF BB 41 is no
        // mark, so all three become keys.
        head_[headSize_++] = byte;
        static constexpr std::uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
        const bool utf8Prefix = std::equal(
            head_.begin(), head_.begin() + static_cast<std::ptrdiff_t>(headSize_), kUtf8Mark);
        if (utf8Prefix && headSize_ < 3) break;  // may still be the mark
        if (headSize_ == 1 && (byte == 0xFF || byte == 0xFE)) break;
        if (utf8Prefix) {
          form_ = Form::bytes;  // the mark, skipped
        } else if (headSize_ == 2 && head_[0] == 0xFF && byte == 0xFE) {
          form_ = Form::utf16Little;
        } else if (headSize_ == 2 && head_[0] == 0xFE && byte == 0xFF) {
          form_ = Form::utf16Big;
        } else {
          form_ = Form::bytes;  // no mark: the bytes are keys
          for (std::size_t i = 0; i < headSize_; ++i) key(head_[i], keys);
        }
        headSize_ = 0;
        break;
      }
    }
  }
  if (form_ != Form::bytes || at == bytes.size()) return;
  // The common case, one key a byte: written in one pass, as fast as read.
  const std::size_t start = keys.size();
  // Room for the most keys possible, one a byte; the second resize cuts off what dropped line
  // feeds left over.
  keys.resize(start + bytes.size() - at);
  std::uint8_t* out = keys.data() + start;
  for (; at < bytes.size(); ++at) {
    std::uint8_t code = bytes[at];
    if (lineEnd(code)) *out++ = code;
  }
  keys.resize(static_cast<std::size_t>(out - keys.data()));
  // If no key was added, the only byte was an LF after a CR, and that CR has already closed the
  // line.
  if (keys.size() > start) lineOpen_ = keys.back() != 0x0D;
}

// The order matters: held-back first bytes, then the mark for a broken character, then the Enter
// that closes an open last line. A script of just "y" gives y and 0x0D; an empty one gives
// nothing.
void ScriptText::finish(std::vector<std::uint8_t>& keys) {
  for (std::size_t i = 0; i < headSize_; ++i) key(head_[i], keys);
  headSize_ = 0;
  if (oddByte_ >= 0 || highSurrogate_ != 0) character(0xFFFD, keys);  // cut off in a character
  oddByte_ = -1;
  highSurrogate_ = 0;
  if (lineOpen_) key(0x0D, keys);
}

int ScriptKeys::nextKey() {
  for (;;) {
    pollInterrupt();
    if (next_ < keys_.size()) return keys_[next_++];
    // Tested after the queue, so the keys that finish added are handed out before the program
    // stops.
    if (ended_) endOfInput();
    screen_.flush();  // what the script typed so far is on the display
    std::size_t got = 0;
    const platform::InputRead read = platform::readStandardInput(buffer_, got);
    pollInterrupt();
    // The queue is used up at this point, so clearing it loses no key; after a read that brought
    // neither input nor the end, the loop simply tries again.
    keys_.clear();
    next_ = 0;
    if (read == platform::InputRead::ended) {
      text_.finish(keys_);
      ended_ = true;
    } else if (read == platform::InputRead::input) {
      text_.decode(std::span<const std::uint8_t>(buffer_.data(), got), keys_);
    }
  }
}

std::unique_ptr<KeySource> openKeyboard(Screen& screen) {
  if (platform::standardInputIsConsole()) {
    return std::make_unique<TerminalKeys>(platform::localeShowsUnicode(), screen);
  }
  return std::make_unique<ScriptKeys>(screen);
}

}  // namespace duke
