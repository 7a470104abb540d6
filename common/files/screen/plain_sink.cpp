#include "files/screen/plain_sink.hpp"

#include <string_view>

#include "files/platform/raw_file.hpp"

namespace duke {

void PlainSink::glyph(std::uint8_t code) {
  if (code >= 0x20 && code < 0x7F) {
    pending_.push_back(static_cast<char>(code));  // printable ASCII is itself in both tables
  } else {
    // One code can become several bytes here, as UTF-8 needs up to three for these characters.
    const std::string_view shown = glyphs_.of(code);
    pending_.insert(pending_.end(), shown.begin(), shown.end());
  }
}

void PlainSink::flush() {
  if (pending_.empty()) return;
  // Text lines, as the system ends them: CR LF on Windows.
  platform::writeText(platform::Stream::error, std::string_view(pending_.data(), pending_.size()));
  pending_.clear();
}

}  // namespace duke
