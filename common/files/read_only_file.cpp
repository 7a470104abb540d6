/*
 * Reads one plain file front to back through the platform's raw-file calls, never past the size
 * noted at open.
 */
#include "files/read_only_file.hpp"

#include <algorithm>

namespace duke {

bool ReadOnlyFile::open(const std::string& path) {
  platform::discardFile(handle_);
  size_ = position_ = 0;
  reason_.clear();
  return platform::openPlainFile(path, handle_, kind_, size_, reason_);
}

bool ReadOnlyFile::read(std::span<std::uint8_t> into, std::size_t& got) {
  got = 0;
  if (handle_ == platform::kNoFile) {
    reason_ = "not open";
    return false;
  }
  // Clamping position_ keeps the unsigned subtraction from wrapping. With size 10 and position 8,
  // a 4-byte request is cut to 2.
  const std::uint64_t left = size_ - std::min(position_, size_);
  into = into.first(static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), left)));
  while (got < into.size()) {
    std::size_t n = 0;
    if (!platform::readPlainFile(handle_, into.subspan(got), n, reason_)) return false;
    // A file that has shrunk ends here: got stays short and the call still succeeds.
    if (n == 0) break;
    got += n;
  }
  position_ += got;
  return true;
}

bool ReadOnlyFile::rewind() {
  if (!platform::rewindPlainFile(handle_, reason_)) return false;
  position_ = 0;
  return true;
}

}  // namespace duke
