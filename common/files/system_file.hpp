// A file as the system holds it, the one way RecordFile and TextFile reach
// the platform's file calls. Any file operation may wait (a FIFO, a hung
// network file system), so each first hands the screen output still pending
// to the display: while a call waits, the screen shows everything written
// to it before. With nothing pending that costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "files/error_codes.hpp"
#include "files/platform/raw_file.hpp"

namespace duke {

class SystemFile {
 public:
  SystemFile() = default;
  SystemFile(const SystemFile&) = delete;
  SystemFile& operator=(const SystemFile&) = delete;
  ~SystemFile() { platform::discardFile(handle_); }

  // Creates the file or truncates it in place, for writing; a file still
  // open is closed first, without a report.
  [[nodiscard]] IoResult create(const char* name);
  // Fails as create would, but keeps an existing file's bytes and leaves
  // nothing open; a missing file is made, empty. holdsBytes tells whether
  // the file holds any.
  [[nodiscard]] static IoResult openKeepingBytes(const char* name, bool& holdsBytes);
  // Opens an existing file for reading only; a file still open is closed
  // first, without a report.
  [[nodiscard]] IoResult openForReading(const char* name);
  // At most into.size() bytes; got is 0 at the end of the data. A file that
  // is not a plain file is waited on with the interrupt let through.
  [[nodiscard]] IoResult read(std::span<std::uint8_t> into, std::size_t& got);
  // One system write of all the bytes; fewer written is kDiskWriteError.
  [[nodiscard]] IoResult write(std::span<const std::uint8_t> bytes);
  // Closed afterwards even when the close failed.
  [[nodiscard]] IoResult close();
  [[nodiscard]] bool isOpen() const { return handle_ != platform::kNoFile; }

 private:
  platform::FileHandle handle_ = platform::kNoFile;
  bool mayWait_ = false;
};

}  // namespace duke
