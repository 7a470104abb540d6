// A file of text lines ended by CR LF, through a buffer of 128 bytes: written
// text reaches the file system when the buffer is full, at flush and at close.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "files/error_codes.hpp"
#include "files/system_file.hpp"

namespace duke {

// The bytes that end a line and the data of a text file.
inline constexpr std::uint8_t kCarriageReturn = 0x0D;
inline constexpr std::uint8_t kLineFeed = 0x0A;
inline constexpr std::uint8_t kEndOfData = 0x1A;  // nothing after it is read

// Where a line read from text ends, for any source of bytes: peek(have, c)
// looks at the next byte (have is false at the end of the data) and take()
// moves past it. Characters are taken until a CR, a 0x1A, the end of the
// data or the capacity; then the rest of the line is skipped, up to and
// including the next CR and one LF right after it. A 0x1A is never passed
// over, so every later line is empty; a lone LF is an ordinary character.
template <typename Source>
[[nodiscard]] IoResult readLineFrom(Source& source, std::size_t capacity, std::string& line) {
  line.clear();
  bool have = false;
  std::uint8_t c = 0;
  while (line.size() < capacity) {
    if (const IoResult r = source.peek(have, c); r != kOk) return r;
    if (!have || c == kCarriageReturn || c == kEndOfData) break;
    source.take();
    line.push_back(static_cast<char>(c));
  }
  for (;;) {
    if (const IoResult r = source.peek(have, c); r != kOk) return r;
    if (!have || c == kEndOfData) return kOk;
    source.take();
    if (c == kCarriageReturn) break;
  }
  if (const IoResult r = source.peek(have, c); r != kOk) return r;
  if (have && c == kLineFeed) source.take();
  return kOk;
}

// Text already in memory, read line by line by the same rules as a file.
class TextInMemory {
 public:
  explicit TextInMemory(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  [[nodiscard]] std::string readLine(std::size_t capacity) {
    std::string line;
    (void)readLineFrom(*this, capacity, line);  // memory never fails
    return line;
  }
  [[nodiscard]] IoResult peek(bool& have, std::uint8_t& c) const {
    have = next_ < bytes_.size();
    if (have) c = bytes_[next_];
    return kOk;
  }
  void take() { ++next_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
};

class TextFile {
 public:
  static constexpr std::size_t kBufferSize = 128;

  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  [[nodiscard]] IoResult create(const char* name);
  [[nodiscard]] IoResult openForReading(const char* name);

  // The next line, at most capacity characters (1 to 255), ended as
  // readLineFrom tells. Past the end of the data, the empty text.
  [[nodiscard]] IoResult readLine(std::size_t capacity, std::string& line);

  [[nodiscard]] IoResult write(std::string_view text);
  [[nodiscard]] IoResult write(char character);
  [[nodiscard]] IoResult write(std::int64_t number);  // its decimal text
  [[nodiscard]] IoResult write(int number) { return write(static_cast<std::int64_t>(number)); }
  [[nodiscard]] IoResult writeLine(std::string_view text = {});
  [[nodiscard]] IoResult flush();
  [[nodiscard]] IoResult close();

 private:
  enum class Mode { closed, reading, writing };
  [[nodiscard]] IoResult passBuffer();
  // Reads the next byte into c; false at the end of the data.
  [[nodiscard]] IoResult nextByte(bool& have, std::uint8_t& c);
  [[nodiscard]] IoResult peekByte(bool& have, std::uint8_t& c);
  // The file's bytes as readLineFrom takes them.
  struct LineSource {
    TextFile& file;
    [[nodiscard]] IoResult peek(bool& have, std::uint8_t& c) { return file.peekByte(have, c); }
    void take() { ++file.next_; }
  };

  SystemFile file_;
  Mode mode_ = Mode::closed;
  std::array<std::uint8_t, kBufferSize> buffer_{};
  std::size_t used_ = 0;  // bytes in the buffer (writing) or bytes read into it (reading)
  std::size_t next_ = 0;  // next unread byte (reading)
  bool atEnd_ = false;    // the file system has no more bytes
};

}  // namespace duke
