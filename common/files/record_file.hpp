// A headerless file of fixed-size records, written front to back with one
// system write per record and no buffering, so every record written before a
// failure is in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "files/error_codes.hpp"
#include "files/stored_forms.hpp"

namespace duke {

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Creates the file or truncates it in place (following a symlink, as any
  // open does) and opens it for writing.
  [[nodiscard]] IoResult create(const char* name, std::uint16_t recordSize);
  [[nodiscard]] IoResult writeRecord(std::span<const std::uint8_t> record);
  template <std::size_t N>
  [[nodiscard]] IoResult writeRecord(const RecordBytes<N>& record) {
    return writeRecord(std::span<const std::uint8_t>(record));
  }
  [[nodiscard]] IoResult close();

 private:
  int fd_ = -1;
  std::uint16_t recordSize_ = 0;
};

// open(2) for a new or truncated file, as both file kinds create them.
[[nodiscard]] IoResult createFileForWriting(const char* name, int& fd);
// One write(2) of all the bytes; fewer written is a disk write error.
[[nodiscard]] IoResult writeAll(int fd, std::span<const std::uint8_t> bytes);
[[nodiscard]] IoResult closeFile(int& fd);

}  // namespace duke
