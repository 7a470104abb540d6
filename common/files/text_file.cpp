/*
 * Moves text through one fixed buffer in one direction at a time, which the successful opening
 * call sets in mode_. When writing, used_ counts bytes waiting for passBuffer; when reading, next_
 * up to used_ are the bytes not yet taken. Lines come from readLineFrom, which pulls bytes through
 * LineSource and peekByte.
 */
#include "files/text_file.hpp"

#include <span>

#include "files/text_number.hpp"

namespace duke {

IoResult TextFile::create(const char* name) {
  mode_ = Mode::closed;
  used_ = 0;
  const IoResult result = file_.create(name);
  if (result == kOk) mode_ = Mode::writing;
  return result;
}

IoResult TextFile::openForReading(const char* name) {
  mode_ = Mode::closed;
  used_ = next_ = 0;
  atEnd_ = false;
  const IoResult result = file_.openForReading(name);
  if (result == kOk) mode_ = Mode::reading;
  return result;
}

IoResult TextFile::peekByte(bool& have, std::uint8_t& c) {
  // A refill happens only once every buffered byte is taken. A read of zero bytes sets atEnd_, so
  // later calls report no byte without asking the file again.
  if (next_ == used_ && !atEnd_) {
    std::size_t got = 0;
    if (const IoResult r = file_.read(buffer_, got); r != kOk) return r;
    used_ = got;
    next_ = 0;
    if (got == 0) atEnd_ = true;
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

IoResult TextFile::readLine(std::size_t capacity, std::string& line) {
  line.clear();
  if (mode_ != Mode::reading) return kNotOpenForReading;
  LineSource source{*this};
  return readLineFrom(source, capacity, line);
}

IoResult TextFile::passBuffer() {
  if (used_ == 0) return kOk;
  const IoResult result = file_.write(std::span<const std::uint8_t>(buffer_.data(), used_));
  // Emptied even when the write failed: those bytes are dropped, and the next write starts at
  // index 0.
  used_ = 0;
  return result;
}

IoResult TextFile::write(std::string_view text) {
  if (mode_ != Mode::writing) return kNotOpenForWriting;
  for (const char c : text) {
    buffer_[used_++] = static_cast<std::uint8_t>(c);
    // Passing the buffer on as soon as it fills keeps used_ a valid index for the next character.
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
  const IoResult closed = file_.close();
  // The file is closed even when the last bytes could not be written, and that earlier error is
  // the one returned.
  return last != kOk ? last : closed;
}

}  // namespace duke
