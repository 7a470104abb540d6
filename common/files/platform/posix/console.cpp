#include "files/platform/console.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "files/platform/posix/terminal_sink.hpp"
#include "files/platform/posix/wait.hpp"

namespace duke::platform {

namespace {

// The controlling terminal, when there is one: the settings as found, for
// every way out, and the size.
struct Terminal {
  int fd = -1;
  int columns = 80;
  int rows = 25;
  bool saved = false;
  struct termios found {};
};

Terminal terminal;
volatile std::sig_atomic_t restored = 0;

// Reads what is there after the wait; 0 at the end of the input or when the
// input is gone, -1 when there was nothing after all.
ssize_t readInput(int fd, std::span<std::uint8_t> bytes) {
  const ssize_t n = ::read(fd, bytes.data(), bytes.size());
  if (n >= 0) return n;
  if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return -1;
  return 0;
}

InputRead takeInput(int fd, std::span<std::uint8_t> bytes, std::size_t& got) {
  const ssize_t n = readInput(fd, bytes);
  if (n < 0) return InputRead::retry;
  if (n == 0) return InputRead::ended;
  got = static_cast<std::size_t>(n);
  return InputRead::input;
}

}  // namespace

bool openConsole() {
  const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  if (tcgetattr(fd, &terminal.found) != 0) {
    ::close(fd);
    return false;
  }
  terminal.fd = fd;
  struct winsize size {};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0) {
    // A terminal that reports no size is taken as the standard 80 x 25.
    if (size.ws_col > 0) terminal.columns = size.ws_col;
    if (size.ws_row > 0) terminal.rows = size.ws_row;
  }
  return true;
}

int consoleColumns() { return terminal.columns; }
int consoleRows() { return terminal.rows; }

void enterKeyMode() {
  if (terminal.fd < 0) return;
  struct termios mode = terminal.found;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
#ifdef ECHOCTL  // not POSIX (Linux and the BSDs): Ctrl-C not echoed as ^C by the terminal
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
#endif
  mode.c_lflag |= ISIG | NOFLSH;  // type-ahead is dropped by the program itself
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  // Only the interrupt character stays a signal: Ctrl-Z and Ctrl-\ arrive as keys.
  mode.c_cc[VQUIT] = _POSIX_VDISABLE;
  mode.c_cc[VSUSP] = _POSIX_VDISABLE;
  terminal.saved = true;
  tcsetattr(terminal.fd, TCSANOW, &mode);
}

void restoreConsole() noexcept {
  if (terminal.fd < 0 || restored != 0) return;
  restored = 1;
  if (terminal.saved) tcsetattr(terminal.fd, TCSANOW, &terminal.found);
}

void discardTypeAhead() noexcept {
  if (terminal.fd >= 0) tcflush(terminal.fd, TCIFLUSH);
}

std::unique_ptr<ScreenSink> makeConsoleSink(bool unicode) {
  // The terminal sends each LF as CR LF itself (OPOST and ONLCR as found).
  const bool addsReturn = (terminal.found.c_oflag & (OPOST | ONLCR)) == (OPOST | ONLCR);
  return std::make_unique<TerminalSink>(terminal.fd, unicode, addsReturn);
}

bool standardInputIsConsole() { return terminal.fd >= 0 && isatty(STDIN_FILENO) == 1; }

InputRead readKeyboard(std::span<std::uint8_t> bytes, std::size_t& got, std::vector<int>& /*keys*/,
                       int timeoutMs) {
  got = 0;
  const posix::InputWait waited = posix::waitForInput(terminal.fd, timeoutMs);
  // Noticed at the key read, before any typed byte.
  if (posix::interruptPending()) return InputRead::interrupted;
  if (waited == posix::InputWait::timedOut) return InputRead::timedOut;
  return takeInput(terminal.fd, bytes, got);
}

InputRead readStandardInput(std::span<std::uint8_t> bytes, std::size_t& got) {
  got = 0;
  (void)posix::waitForInput(STDIN_FILENO, -1);  // the read that follows tells any failure
  if (posix::interruptPending()) return InputRead::interrupted;
  return takeInput(STDIN_FILENO, bytes, got);
}

}  // namespace duke::platform
