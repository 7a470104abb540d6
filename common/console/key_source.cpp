#include "console/key_source.hpp"

#include <unistd.h>

#include <cerrno>

#include "files/program.hpp"
#include "files/screen.hpp"

namespace duke {

void KeySource::endOfInput() const { quietStop(endMessage_); }

namespace {

// Reads what is there after waitForInput; 0 at the end of the input or
// when the input is gone, -1 when there was nothing after all.
ssize_t readInput(int fd, unsigned char* bytes, std::size_t size) {
  const ssize_t n = ::read(fd, bytes, size);
  if (n >= 0) return n;
  if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return -1;
  return 0;
}

}  // namespace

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
    const InputWait waited =
        waitForInput(fd_, decoder_.pending() ? KeyDecoder::kEscapeSilenceMs : -1);
    pollInterrupt();  // noticed at the key read, before any typed byte
    if (waited == InputWait::timedOut) {
      decoder_.silence(decoded_);
    } else {
      unsigned char bytes[256];
      const ssize_t n = readInput(fd_, bytes, sizeof bytes);
      if (n < 0) continue;
      if (n == 0) endOfInput();  // the terminal hung up
      for (ssize_t i = 0; i < n; ++i) decoder_.feed(bytes[i], decoded_);
    }
    ready_.insert(ready_.end(), decoded_.begin(), decoded_.end());
  }
}

int ScriptKeys::nextKey() {
  for (;;) {
    pollInterrupt();
    if (next_ == used_) {
      screen_.flush();              // what the script typed so far is on the display
      (void)waitForInput(fd_, -1);  // the read that follows tells any failure
      pollInterrupt();
      const ssize_t n = readInput(fd_, buffer_.data(), buffer_.size());
      if (n < 0) continue;
      if (n == 0) endOfInput();
      used_ = static_cast<std::size_t>(n);
      next_ = 0;
    }
    const unsigned char byte = buffer_[next_++];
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
