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
#include "files/system_file.hpp"

namespace duke {

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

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
  SystemFile file_;
  std::uint16_t recordSize_ = 0;
};

}  // namespace duke
