#include "files/platform/posix/terminal_sink.hpp"

#include <cstdio>

#include "files/platform/posix/wait.hpp"

namespace duke {

void TerminalSink::glyph(std::uint8_t code) {
  if (code >= 0x20 && code < 0x7F) {
    pending_ += static_cast<char>(code);  // printable ASCII is itself in both tables
  } else {
    pending_ += glyphs_.of(code);
  }
  atColumnOne_ = false;
}

void TerminalSink::carriageReturn() {
  pending_ += '\r';
  atColumnOne_ = true;
}

void TerminalSink::lineFeed() {
  // In column 1 a plain LF is right with or without the terminal's ONLCR;
  // with it, the CR just before the LF is the terminal's to send.
  if (!atColumnOne_) {
    pending_ +=
        "\x1b"
        "D";
  } else if (driverAddsReturn_ && !pending_.empty() && pending_.back() == '\r') {
    pending_.back() = '\n';
  } else {
    pending_ += '\n';
  }
}

void TerminalSink::backspace() {
  pending_ += '\b';
  atColumnOne_ = false;
}

void TerminalSink::bell() { pending_ += '\a'; }

void TerminalSink::clear() {
  pending_ += "\x1b[H\x1b[2J";
  atColumnOne_ = true;
}

void TerminalSink::moveCursor(int column, int row) {
  char sequence[32];
  (void)std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row, column);
  pending_ += sequence;
  atColumnOne_ = column == 1;
}

void TerminalSink::clearToLineEnd() { pending_ += "\x1b[K"; }

void TerminalSink::flush() {
  if (pending_.empty()) return;
  platform::posix::writeFully(fd_, pending_);
  pending_.clear();
}

}  // namespace duke
