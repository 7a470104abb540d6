#include "console/key_source.hpp"

#include "files/platform/console.hpp"
#include "files/program.hpp"
#include "files/screen/screen.hpp"

namespace duke {

void KeySource::endOfInput() const { quietStop(endMessage_); }

int TerminalKeys::nextKey() {
  for (;;) {
    pollInterrupt();
    if (!ready_.empty()) {
      const int key = ready_.front();
      ready_.pop_front();
      return key;
    }
    screen_.flush();
    decoded_.clear();
    std::uint8_t bytes[256];
    std::size_t got = 0;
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

int ScriptKeys::nextKey() {
  for (;;) {
    pollInterrupt();
    if (next_ == used_) {
      screen_.flush();  // what the script typed so far is on the display
      std::size_t got = 0;
      const platform::InputRead read = platform::readStandardInput(buffer_, got);
      pollInterrupt();
      if (read == platform::InputRead::ended) endOfInput();
      if (read != platform::InputRead::input) continue;
      used_ = got;
      next_ = 0;
    }
    const std::uint8_t byte = buffer_[next_++];
    if (byte == '\n') {
      if (afterCarriageReturn_) {
        afterCarriageReturn_ = false;
        continue;  // CR LF is one line end
      }
      return 0x0D;
    }
    afterCarriageReturn_ = byte == '\r';
    return byte;
  }
}

}  // namespace duke
