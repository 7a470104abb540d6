/*
 * Gathers text and hands it to the system once 65536 bytes are waiting or flush is called.
 */
#include "files/standard_output.hpp"

#include "files/platform/raw_file.hpp"
#include "files/platform/system.hpp"

namespace duke {

void StandardOutput::write(std::string_view text) {
  if (failed_) return;
  buffer_ += text;
  if (buffer_.size() >= kBufferSize) (void)flush();
}

bool StandardOutput::flush() {
  if (!failed_ && !buffer_.empty())
    failed_ = !platform::writeText(platform::Stream::output, buffer_, &reason_);
  // Emptied after a failure too, so that text is not tried again; failed_ stays set.
  buffer_.clear();
  return !failed_;
}

bool StandardOutput::isTerminal() { return platform::standardOutputIsTerminal(); }

bool StandardOutput::showsUnicode() { return platform::standardOutputShowsUnicode(); }

}  // namespace duke
