#include "files/program.hpp"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "files/screen/screen.hpp"
#include "files/terminal.hpp"

namespace duke {

volatile std::sig_atomic_t interruptFlag = 0;

namespace {

// One instance each for the whole run; never destroyed, so signal handlers
// and atexit can use them to the last moment.
Terminal* theTerminal = nullptr;
ScreenSink* theSink = nullptr;
Screen* theScreen = nullptr;
bool theLocaleIsUtf8 = false;

volatile std::sig_atomic_t terminalRestored = 0;

// Once: endProgram restores, and the atexit backstop runs right after it.
void restoreTerminal() {
  if (theTerminal != nullptr && terminalRestored == 0) {
    terminalRestored = 1;
    theTerminal->restore();
  }
}

extern "C" void onInterrupt(int /*signal*/) { interruptFlag = 1; }

extern "C" void onTerminate(int /*signal*/) {
  restoreTerminal();
  _exit(255);
}

extern "C" void onFatal(int signal) {
  restoreTerminal();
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

bool localeShowsUnicode() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

Screen& startProgram() {
  // A file size limit must fail the write (code 101), not kill the program.
  setHandler(SIGXFSZ, SIG_IGN, 0);
  // A closed standard output must not turn an error report into a signal.
  setHandler(SIGPIPE, SIG_IGN, 0);
  setHandler(SIGINT, onInterrupt, 0);
  setHandler(SIGTERM, onTerminate, 0);
  setHandler(SIGHUP, onTerminate, 0);

  const bool unicode = localeShowsUnicode();
  theLocaleIsUtf8 = unicode;
  static Terminal terminal;
  if (terminal.open()) {
    theTerminal = &terminal;
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_UNDEFINED__)
    // These only put the terminal back before the signal takes its course,
    // so a run without a terminal leaves them as they are.
    for (const int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
      setHandler(fatal, onFatal, SA_RESETHAND);
#endif
    (void)std::atexit(restoreTerminal);  // a backstop for any exit that bypasses endProgram
    terminal.enterProgramMode();
    theSink = new TerminalSink(terminal.fd(), unicode,
                               terminal.addsReturnOnLineFeed());  // NOLINT: lives for the whole run
    theScreen = new Screen(*theSink, terminal.columns(), terminal.rows());  // NOLINT
  } else {
    theSink = new PlainSink(STDERR_FILENO, unicode);  // NOLINT
    theScreen = new Screen(*theSink, 80, 25);         // NOLINT
  }
  theScreen->setOutputHook(pollInterrupt);
  return *theScreen;
}

const Terminal* programTerminal() { return theTerminal; }

bool localeIsUtf8() { return theLocaleIsUtf8; }

void flushScreen() {
  if (theScreen != nullptr) theScreen->flush();
}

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
    struct pollfd wanted = {fd, POLLIN, 0};
    const struct timespec* wait = interruptFlag != 0 ? &noWait : timeoutMs < 0 ? nullptr : &limit;
    const int ready = ppoll(&wanted, 1, wait, &previous);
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

void interruptStop() {
  if (theTerminal != nullptr) theTerminal->discardTypeAhead();
  if (theScreen != nullptr) theScreen->writeUnhooked("^C\r\n");
  endProgram(255);
}

void quietStop(std::string_view message) {
  if (theScreen != nullptr) theScreen->endPartialLine();
  std::string line(message);
  line += '\n';
  writeFully(STDERR_FILENO, line);
  endProgram(255);
}

void endProgram(int status) {
  flushScreen();
  restoreTerminal();
  std::exit(status);
}

}  // namespace duke
