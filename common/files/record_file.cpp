/*
 * Passes records to a SystemFile, one write call each, and answers kFileNotOpen when no file is
 * open.
 */
#include "files/record_file.hpp"

#include <algorithm>

namespace duke {

IoResult RecordFile::create(const char* name, std::uint16_t recordSize) {
  recordSize_ = recordSize;
  return file_.create(name);
}

IoResult RecordFile::writeRecord(std::span<const std::uint8_t> record) {
  if (!file_.isOpen()) return kFileNotOpen;
  // recordSize_ is only an upper limit: a shorter record goes out unpadded.
  return file_.write(record.first(std::min<std::size_t>(record.size(), recordSize_)));
}

IoResult RecordFile::close() {
  if (!file_.isOpen()) return kFileNotOpen;
  return file_.close();
}

}  // namespace duke
