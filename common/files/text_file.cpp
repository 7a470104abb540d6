#include "files/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "files/program.hpp"
#include "files/record_file.hpp"
#include "files/text_number.hpp"

namespace duke {

namespace {
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kEndOfData = 0x1A;
}  // namespace

TextFile::~TextFile() {
  if (fd_ >= 0) ::close(fd_);
}

IoResult TextFile::create(const char* name) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  mode_ = Mode::closed;
  used_ = 0;
  const IoResult result = createFileForWriting(name, fd_);
  if (result == kOk) mode_ = Mode::writing;
  return result;
}

IoResult TextFile::openForReading(const char* name) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  mode_ = Mode::closed;
  used_ = next_ = 0;
  atEnd_ = false;
  // Opened without waiting: a FIFO would otherwise block the open itself
  // until a writer comes, where no interrupt request could be seen. The
  // wait happens before each read instead (waitForInput).
  const int opened = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (opened < 0) return codeForErrno(errno, FileOperation::openForReading);
  struct stat status {};
  const bool failed = ::fstat(opened, &status) != 0;
  // Reads of a plain file never wait, with O_NONBLOCK or without it; only
  // a file that may wait (a FIFO, a device) is put back to blocking reads.
  const bool mayWait = !failed && !S_ISREG(status.st_mode);
  if (failed || (mayWait && ::fcntl(opened, F_SETFL, 0) != 0)) {
    const int error = errno;
    ::close(opened);
    return codeForErrno(error, FileOperation::openForReading);
  }
  fd_ = opened;
  mayWait_ = mayWait;
  mode_ = Mode::reading;
  return kOk;
}

IoResult TextFile::peekByte(bool& have, std::uint8_t& c) {
  if (next_ == used_ && !atEnd_) {
    if (mayWait_) {
      const InputWait waited = waitForInput(fd_, -1);
      if (waited == InputWait::interrupted) return kInterrupted;
      if (waited == InputWait::failed) return codeForErrno(errno, FileOperation::read);
    }
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0) return codeForErrno(errno, FileOperation::read);
    used_ = static_cast<std::size_t>(n);
    next_ = 0;
    if (n == 0) atEnd_ = true;
  }
  have = next_ < used_;
  if (have) c = buffer_[next_];
  return kOk;
}

IoResult TextFile::nextByte(bool& have, std::uint8_t& c) {
  const IoResult result = peekByte(have, c);
  if (result == kOk && have) ++next_;
  return result;
}

// Characters are taken until a CR, a 0x1A, the end of the data or the
// capacity; then the rest of the line is skipped, up to and including the
// next CR and one LF right after it. A 0x1A is never passed over, so every
// later line is empty; a lone LF is an ordinary character.
IoResult TextFile::readLine(std::size_t capacity, std::string& line) {
  line.clear();
  if (mode_ != Mode::reading) return kNotOpenForReading;
  bool have = false;
  std::uint8_t c = 0;
  while (line.size() < capacity) {
    if (const IoResult r = peekByte(have, c); r != kOk) return r;
    if (!have || c == kCarriageReturn || c == kEndOfData) break;
    ++next_;
    line.push_back(static_cast<char>(c));
  }
  for (;;) {
    if (const IoResult r = peekByte(have, c); r != kOk) return r;
    if (!have || c == kEndOfData) return kOk;
    ++next_;
    if (c == kCarriageReturn) break;
  }
  if (const IoResult r = peekByte(have, c); r != kOk) return r;
  if (have && c == kLineFeed) ++next_;
  return kOk;
}

IoResult TextFile::passBuffer() {
  if (used_ == 0) return kOk;
  const IoResult result = writeAll(fd_, std::span<const std::uint8_t>(buffer_.data(), used_));
  used_ = 0;
  return result;
}

IoResult TextFile::write(std::string_view text) {
  if (mode_ != Mode::writing) return kNotOpenForWriting;
  for (const char c : text) {
    buffer_[used_++] = static_cast<std::uint8_t>(c);
    if (used_ == kBufferSize) {
      if (const IoResult r = passBuffer(); r != kOk) return r;
    }
  }
  return kOk;
}

IoResult TextFile::write(char character) { return write(std::string_view(&character, 1)); }

IoResult TextFile::write(std::int64_t number) { return write(decimalText(number)); }

IoResult TextFile::writeLine(std::string_view text) {
  if (const IoResult r = write(text); r != kOk) return r;
  return write(std::string_view("\r\n"));
}

IoResult TextFile::flush() {
  if (mode_ == Mode::closed) return kFileNotOpen;
  if (mode_ != Mode::writing) return kNotOpenForWriting;
  return passBuffer();
}

IoResult TextFile::close() {
  if (mode_ == Mode::closed) return kFileNotOpen;
  const IoResult last = mode_ == Mode::writing ? passBuffer() : kOk;
  mode_ = Mode::closed;
  const IoResult closed = closeFile(fd_);
  return last != kOk ? last : closed;
}

}  // namespace duke
