#include "console/key_source.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "files/program.hpp"
#include "files/screen.hpp"

namespace duke {

void KeySource::endOfInput() const { quietStop(endMessage_); }

namespace {

// Waits until fd has bytes to read: true, or false when timeoutMs (>= 0)
// ran out first. The interrupt must not slip in between its check and the
// wait, so it is blocked while checked and let through only inside ppoll.
// A wait that fails for another reason returns true: the read that follows
// then tells what happened.
bool waitForInput(int fd, int timeoutMs) {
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
    struct pollfd wanted = {fd, POLLIN, 0};
    struct timespec limit = {timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
    const int ready = ppoll(&wanted, 1, timeoutMs < 0 ? nullptr : &limit, &previous);
    const int error = errno;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (error != EINTR) return true;
  }
}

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
    if (!waitForInput(fd_, decoder_.pending() ? KeyDecoder::kEscapeSilenceMs : -1)) {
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
      screen_.flush();  // what the script typed so far is on the display
      waitForInput(fd_, -1);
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

int ListKeys::nextKey() {
  if (next_ == keys_.size()) endOfInput();
  return keys_[next_++];
}

}  // namespace duke
