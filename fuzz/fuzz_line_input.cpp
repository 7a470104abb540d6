// The key decoder and the line input (and the prompt around it) over any
// stream of terminal bytes, shown through the real terminal sink into a
// memory file. Whatever is typed: the line never holds more than 126
// characters, the cursor never leaves the screen, and the terminal receives
// only glyphs, CR, LF, BS, BEL and the sink's own sequences.
//
// Input: columns, rows, flags, start column, start row, then chunks of
// terminal bytes, each a length byte and that many bytes; a length of 0 is
// a silence (the Esc timeout).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/key_decoder.hpp"
#include "console/key_source.hpp"
#include "console/line_input.hpp"
#include "console/ranged_number_prompt.hpp"
#include "files/platform/posix/terminal_sink.hpp"
#include "files/screen/screen.hpp"
#include "support/terminal_bytes.hpp"

namespace {

class FuzzKeys final : public duke::KeySource {
 public:
  FuzzKeys(const std::uint8_t* data, std::size_t size, bool utf8, const duke::Screen& screen,
           const duke::LineBuffer& line)
      : data_(data), size_(size), decoder_(utf8), screen_(screen), line_(line) {}

  // After the input: Esc, 5, Enter, over and over, which any prompt whose
  // range holds 5 accepts.
  int nextKey() override {
    checkState();
    while (ready_ >= keys_.size()) {
      keys_.clear();
      ready_ = 0;
      if (at_ >= size_) {
        if (decoder_.pending()) {
          decoder_.silence(keys_);
          continue;
        }
        exhausted_ = true;
        static constexpr int kFinish[] = {0x1B, '5', 0x0D};
        return kFinish[finish_++ % 3];
      }
      const std::size_t chunk = data_[at_++];
      if (chunk == 0) {
        decoder_.silence(keys_);
        continue;
      }
      for (std::size_t i = 0; i < chunk && at_ < size_; ++i) decoder_.feed(data_[at_++], keys_);
    }
    const int key = keys_[ready_++];
    if (key < 0x01 || key > 0xFF) std::abort();
    return key;
  }
  [[nodiscard]] bool exhausted() const { return exhausted_; }

  void checkState() const {
    if (line_.length() > duke::LineBuffer::kMaxCharacters) std::abort();
    if (screen_.cursorColumn() < 1 || screen_.cursorColumn() > screen_.columns()) std::abort();
    if (screen_.cursorRow() < 1 || screen_.cursorRow() > screen_.rows()) std::abort();
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  duke::KeyDecoder decoder_;
  const duke::Screen& screen_;
  const duke::LineBuffer& line_;
  std::vector<int> keys_;
  std::size_t ready_ = 0;
  bool exhausted_ = false;
  unsigned finish_ = 0;
};

int memoryFile() {
  static const int fd = memfd_create("terminal", 0);
  if (fd < 0) std::abort();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const int columns = 1 + data[0] % 160;
  const int rows = 1 + data[1] % 60;
  const bool utf8 = (data[2] & 1U) != 0;
  const bool unicode = (data[2] & 2U) != 0;
  const bool prompt = (data[2] & 4U) != 0;

  const int fd = memoryFile();
  if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) std::abort();
  duke::TerminalSink sink(fd, unicode);
  duke::Screen screen(sink, columns, rows);
  screen.moveCursor(1 + data[3] % columns, 1 + data[4] % rows);
  duke::LineBuffer line;
  FuzzKeys keys(data + 5, size - 5, utf8, screen, line);
  if (prompt) {
    duke::RangedNumberPrompt ask(screen, line, keys);
    while (!keys.exhausted()) {
      const std::int16_t value = ask.askNumber("Number (1-10) [5] : ", 1, 10);
      if (value < 1 || value > 10) std::abort();
      keys.checkState();
    }
  } else {
    while (!keys.exhausted()) {
      screen.readLine(line, keys);
      keys.checkState();
      if (line.size() != line.length() + 2 || line.at(line.length()) != 0x0D ||
          line.at(line.length() + 1) != 0x0A) {
        std::abort();
      }
    }
  }
  screen.flush();

  std::string out(static_cast<std::size_t>(lseek(fd, 0, SEEK_CUR)), '\0');
  if (pread(fd, out.data(), out.size(), 0) != static_cast<ssize_t>(out.size())) std::abort();
  if (!duke::testing::foreignTerminalBytes(out, unicode, columns, rows).empty()) std::abort();
  return 0;
}
