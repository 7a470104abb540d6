#include "console/key_source.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "files/program.hpp"
#include "files/screen.hpp"

namespace duke {

void KeySource::endOfInput() const { quietStop(endMessage_); }

bool TerminalKeys::waitForInput(int timeoutMs) {
  // The interrupt must not slip in between the check and the wait: it is
  // blocked while checked and let through only inside ppoll.
  sigset_t interrupt;
  sigset_t previous;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  for (;;) {
    sigprocmask(SIG_BLOCK, &interrupt, &previous);
    if (interruptRequested()) {
      sigprocmask(SIG_SETMASK, &previous, nullptr);
      interruptStop();
    }
    struct pollfd wanted = {fd_, POLLIN, 0};
    struct timespec limit = {timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
    const int ready = ppoll(&wanted, 1, timeoutMs < 0 ? nullptr : &limit, &previous);
    const int error = errno;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (error != EINTR) endOfInput();
  }
}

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
    if (!waitForInput(decoder_.pending() ? KeyDecoder::kEscapeSilenceMs : -1)) {
      decoder_.silence(decoded_);
    } else {
      unsigned char bytes[256];
      const ssize_t n = ::read(fd_, bytes, sizeof bytes);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) endOfInput();  // the terminal hung up
      for (ssize_t i = 0; i < n; ++i) decoder_.feed(bytes[i], decoded_);
    }
    ready_.insert(ready_.end(), decoded_.begin(), decoded_.end());
  }
}

int ScriptKeys::nextKey() {
  for (;;) {
    pollInterrupt();
    if (next_ == used_) {
      screen_.flush();  // what the script typed so far is on the display
      const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) endOfInput();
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

int ListKeys::nextKey() {
  if (next_ == keys_.size()) endOfInput();
  return keys_[next_++];
}

}  // namespace duke
