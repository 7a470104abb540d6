// TextFile::readLine over any bytes, against a model of where a line ends.
// The first byte picks the capacity (1 to 255); the rest is the file, kept
// in a memory file and opened by its /proc name as any file is.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/text_file.hpp"

namespace {

using duke::kCarriageReturn;
using duke::kEndOfData;
using duke::kLineFeed;

// Takes characters up to a CR, a 0x1A, the end or the capacity; then skips to
// just past the next CR (and one LF after it), never past a 0x1A.
std::string modelLine(const std::uint8_t* data, std::size_t size, std::size_t& at,
                      std::size_t capacity) {
  std::string line;
  while (line.size() < capacity && at < size && data[at] != kCarriageReturn &&
         data[at] != kEndOfData) {
    line.push_back(static_cast<char>(data[at++]));
  }
  while (at < size && data[at] != kEndOfData) {
    if (data[at++] == kCarriageReturn) {
      if (at < size && data[at] == kLineFeed) ++at;
      break;
    }
  }
  return line;
}

int memoryFile() {
  static const int fd = memfd_create("MAPDATA.DAT", 0);
  if (fd < 0) std::abort();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t capacity = 1 + data[0] % 255;
  const std::uint8_t* bytes = data + 1;
  const std::size_t length = size - 1;

  const int fd = memoryFile();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, bytes, length, 0) != static_cast<ssize_t>(length)) {
    std::abort();
  }
  duke::TextFile file;
  if (file.openForReading(("/proc/self/fd/" + std::to_string(fd)).c_str()) != duke::kOk) {
    std::abort();
  }

  std::size_t at = 0;
  std::string line;
  // Each line takes at least one byte until the data is used up, so this
  // many calls reach the end, and every call after it gives the empty text.
  for (std::size_t call = 0; call < length + 3; ++call) {
    if (file.readLine(capacity, line) != duke::kOk) std::abort();
    const std::string want = modelLine(bytes, length, at, capacity);
    if (line != want || line.size() > capacity) std::abort();
    for (const char c : line) {
      if (c == static_cast<char>(kEndOfData) || c == static_cast<char>(kCarriageReturn)) {
        std::abort();
      }
    }
  }
  if (!line.empty()) std::abort();  // the input is used up
  if (file.close() != duke::kOk) std::abort();
  return 0;
}
