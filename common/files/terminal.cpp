#include "files/terminal.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "files/screen/cp437.hpp"

namespace duke {

namespace {

GlyphTable makeGlyphTable(bool unicode) {
  GlyphTable table;
  for (int code = 0; code < 256; ++code) {
    std::string glyph;
    if (unicode) {
      appendUtf8(glyph, cp437ToUnicode(static_cast<std::uint8_t>(code)));
    } else {
      glyph.push_back(cp437ToAscii(static_cast<std::uint8_t>(code)));
    }
    const auto index = static_cast<std::size_t>(code);
    glyph.copy(table.bytes[index].data(), glyph.size());
    table.sizes[index] = static_cast<std::uint8_t>(glyph.size());
  }
  return table;
}

}  // namespace

const GlyphTable& glyphTable(bool unicode) {
  static const GlyphTable kUnicode = makeGlyphTable(true);
  static const GlyphTable kAscii = makeGlyphTable(false);
  return unicode ? kUnicode : kAscii;
}

void appendGlyph(std::string& out, std::uint8_t code, bool unicode) {
  out += glyphTable(unicode).of(code);
}

void writeFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the display is gone; the program goes on without it
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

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
  std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row, column);
  pending_ += sequence;
  atColumnOne_ = column == 1;
}

void TerminalSink::clearToLineEnd() { pending_ += "\x1b[K"; }

void TerminalSink::flush() {
  if (pending_.empty()) return;
  writeFully(fd_, pending_);
  pending_.clear();
}

void PlainSink::glyph(std::uint8_t code) {
  if (code >= 0x20 && code < 0x7F) {
    pending_.push_back(static_cast<char>(code));  // printable ASCII is itself in both tables
  } else {
    const std::string_view shown = glyphs_.of(code);
    pending_.insert(pending_.end(), shown.begin(), shown.end());
  }
}

void PlainSink::flush() {
  if (pending_.empty()) return;
  writeFully(fd_, std::string_view(pending_.data(), pending_.size()));
  pending_.clear();
}

bool Terminal::open() {
  const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  if (tcgetattr(fd, &found_) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  struct winsize size {};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0) {
    // A terminal that reports no size is taken as the standard 80 x 25.
    if (size.ws_col > 0) columns_ = size.ws_col;
    if (size.ws_row > 0) rows_ = size.ws_row;
  }
  return true;
}

void Terminal::enterProgramMode() {
  if (fd_ < 0) return;
  struct termios mode = found_;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHOCTL | IEXTEN);
  mode.c_lflag |= ISIG | NOFLSH;  // type-ahead is dropped by the program itself
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  // Only the interrupt character stays a signal: Ctrl-Z and Ctrl-\ arrive as keys.
  mode.c_cc[VQUIT] = _POSIX_VDISABLE;
  mode.c_cc[VSUSP] = _POSIX_VDISABLE;
  saved_ = true;
  tcsetattr(fd_, TCSANOW, &mode);
}

void Terminal::restore() const {
  if (fd_ >= 0 && saved_) tcsetattr(fd_, TCSANOW, &found_);
}

void Terminal::discardTypeAhead() const {
  if (fd_ >= 0) tcflush(fd_, TCIFLUSH);
}

}  // namespace duke
