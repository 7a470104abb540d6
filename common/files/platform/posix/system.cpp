#include "files/platform/system.hpp"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <ctime>

#include "files/platform/console.hpp"
#include "files/platform/posix/wait.hpp"

// ppoll (Linux with _GNU_SOURCE; the BSDs have it too) waits for one
// descriptor whatever its number; POSIX.1-2008's pselect is the same wait
// for a descriptor below FD_SETSIZE, where a program's few files are.
#if defined(__linux__) && defined(_GNU_SOURCE)
#define DUKE_HAVE_PPOLL 1
#endif

namespace duke::platform {

namespace {

volatile std::sig_atomic_t interruptFlag = 0;

extern "C" void onInterrupt(int /*signal*/) { interruptFlag = 1; }

extern "C" void onTerminate(int /*signal*/) {
  restoreConsole();
  _exit(255);
}

extern "C" void onFatal(int signal) {
  restoreConsole();
  (void)std::signal(signal, SIG_DFL);
  (void)std::raise(signal);
}

void setHandler(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;  // never SA_RESTART: a blocked call must see the signal
  sigaction(signal, &action, nullptr);
}

}  // namespace

void openStandardStreams() noexcept {
  // In order, so the open takes the lowest free descriptor: the closed one.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int held = open("/dev/null", O_RDWR);
    // Without a null device (a bare chroot) the root folder holds the
    // place: reads and writes on it fail, and no file can take it.
    if (held < 0) held = open("/", O_RDONLY | O_DIRECTORY);
    if (held < 0) _exit(255);  // a game file would take the stream's place
    if (held != fd) {
      (void)dup2(held, fd);
      (void)close(held);
    }
  }
}

void armStops() {
  // A file size limit must fail the write (code 101), not kill the program.
  setHandler(SIGXFSZ, SIG_IGN, 0);
  // A closed standard output must not turn an error report into a signal.
  setHandler(SIGPIPE, SIG_IGN, 0);
  setHandler(SIGINT, onInterrupt, 0);
  setHandler(SIGTERM, onTerminate, 0);
  setHandler(SIGHUP, onTerminate, 0);
}

void armCrashRestore() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_UNDEFINED__)
  for (const int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    setHandler(fatal, onFatal, SA_RESETHAND);
#endif
}

bool interruptRequested() noexcept { return interruptFlag != 0; }

bool localeShowsUnicode() {
  static const bool unicode = [] {
    if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  }();
  return unicode;
}

CalendarDate localDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CalendarDate{static_cast<std::uint16_t>(local.tm_year + 1900),
                      static_cast<std::uint16_t>(local.tm_mon + 1),
                      static_cast<std::uint16_t>(local.tm_mday)};
}

bool standardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool standardOutputShowsUnicode() { return localeShowsUnicode(); }

std::vector<std::string> programArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

bool usageListsSlashHelp() { return false; }

std::string manualReference(std::string_view program) {
  const std::string name(program);
  return "man 6 " + name + " (in the kit: man -l man/" + name + ".6)";
}

namespace posix {

bool interruptPending() noexcept { return interruptFlag != 0; }

InputWait waitForInput(int fd, int timeoutMs) {
  sigset_t interrupt;
  sigset_t previous;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigprocmask(SIG_BLOCK, &interrupt, &previous);
  const struct timespec noWait = {0, 0};
  const struct timespec limit = {timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
  InputWait result = InputWait::failed;
  int error = 0;
  for (;;) {
    const struct timespec* wait = interruptFlag != 0 ? &noWait : timeoutMs < 0 ? nullptr : &limit;
#ifdef DUKE_HAVE_PPOLL
    struct pollfd wanted = {fd, POLLIN, 0};
    const int ready = ppoll(&wanted, 1, wait, &previous);
#else
    if (fd < 0 || fd >= FD_SETSIZE) {
      error = EBADF;
      break;
    }
    fd_set wanted;
    FD_ZERO(&wanted);
    FD_SET(fd, &wanted);
    const int ready = pselect(fd + 1, &wanted, nullptr, nullptr, wait, &previous);
#endif
    error = errno;
    if (ready > 0) {
      result = InputWait::readable;
      break;
    }
    if (interruptFlag != 0) {
      result = InputWait::interrupted;
      break;
    }
    if (ready == 0) {
      result = InputWait::timedOut;
      break;
    }
    if (error != EINTR) break;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return result;
}

void writeFully(int fd, std::string_view bytes) noexcept {
  (void)writeAll(fd, bytes);  // the display is gone; the program goes on without it
}

bool writeAll(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;  // nothing taken and no reason given: the disk is full
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace posix

}  // namespace duke::platform
