// A file of text lines ended by CR LF, through a buffer of 128 bytes: written
// text reaches the file system when the buffer is full, at flush and at close.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/error_codes.hpp"
#include "files/system_file.hpp"

namespace duke {

// The bytes that end a line and the data of a text file.
inline constexpr std::uint8_t kCarriageReturn = 0x0D;
inline constexpr std::uint8_t kLineFeed = 0x0A;
inline constexpr std::uint8_t kEndOfData = 0x1A;  // nothing after it is read

class TextFile {
 public:
  static constexpr std::size_t kBufferSize = 128;

  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  [[nodiscard]] IoResult create(const char* name);
  [[nodiscard]] IoResult openForReading(const char* name);

  // The next line, at most capacity characters (1 to 255); see text_file.cpp
  // for where a line ends. Past the end of the data, the empty text.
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

  SystemFile file_;
  Mode mode_ = Mode::closed;
  std::array<std::uint8_t, kBufferSize> buffer_{};
  std::size_t used_ = 0;  // bytes in the buffer (writing) or bytes read into it (reading)
  std::size_t next_ = 0;  // next unread byte (reading)
  bool atEnd_ = false;    // the file system has no more bytes
};

}  // namespace duke
