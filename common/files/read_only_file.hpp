// A file opened only to be looked at, and what a path names: dukeview's
// file services. dukeview reports a failure instead of stopping, so each
// call that fails keeps the system's own reason for it; nothing here waits
// (a FIFO or a device is refused), creates or changes anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "files/platform/raw_file.hpp"

namespace duke {

using platform::PathKind;

// What the path names, a symbolic link followed; false with the reason when
// the system cannot tell (a loop of links, a folder that cannot be searched).
[[nodiscard]] inline bool lookAtPath(const std::string& path, PathKind& kind, std::string& reason) {
  return platform::kindOfPath(path, kind, reason);
}

class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile() { platform::discardFile(handle_); }

  // Opens a plain file; false when it is missing, is no plain file or
  // cannot be opened, with reason() telling which.
  [[nodiscard]] bool open(const std::string& path);
  // After a failed open: nothing was there by that name.
  [[nodiscard]] bool missing() const { return kind_ == PathKind::missing; }
  // The file's size when it was opened; reads never go past it, so a file
  // that grows meanwhile reads as the size said.
  [[nodiscard]] std::uint64_t size() const { return size_; }
  // Fills into from the file, short only at its end (got 0 past it).
  [[nodiscard]] bool read(std::span<std::uint8_t> into, std::size_t& got);
  // Back to the first byte.
  [[nodiscard]] bool rewind();
  [[nodiscard]] const std::string& reason() const { return reason_; }

 private:
  platform::FileHandle handle_ = platform::kNoFile;
  PathKind kind_ = PathKind::missing;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  std::string reason_;
};

}  // namespace duke
