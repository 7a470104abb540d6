#include "files/program.hpp"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "files/platform/console.hpp"
#include "files/platform/raw_file.hpp"
#include "files/screen/plain_sink.hpp"
#include "files/screen/screen.hpp"

namespace duke {

namespace {

// Everything the run's screen needs, made once by startProgram and never
// destroyed, so the stops and the atexit backstop can use it to the last
// moment.
struct Run {
  Run(std::unique_ptr<ScreenSink> display, int columns, int rows)
      : sink(std::move(display)), screen(*sink, columns, rows) {}
  std::unique_ptr<ScreenSink> sink;
  Screen screen;
};

Run* theRun = nullptr;

void restoreAtExit() { platform::restoreConsole(); }

}  // namespace

Screen& startProgram() {
  platform::armStops();
  const bool unicode = platform::localeShowsUnicode();
  if (platform::openConsole()) {
    // These only put the terminal back before the crash takes its course,
    // so a run without a terminal leaves them as they are.
    platform::armCrashRestore();
    (void)std::atexit(restoreAtExit);  // a backstop for any exit that bypasses endProgram
    platform::enterKeyMode();
    theRun = new Run(platform::makeConsoleSink(unicode), platform::consoleColumns(),  // NOLINT
                     platform::consoleRows());
  } else {
    theRun = new Run(std::make_unique<PlainSink>(unicode), 80, 25);  // NOLINT
  }
  theRun->screen.setOutputHook(pollInterrupt);
  return theRun->screen;
}

void flushScreen() {
  if (theRun != nullptr) theRun->screen.flush();
}

void interruptStop() {
  platform::discardTypeAhead();
  if (theRun != nullptr) theRun->screen.writeUnhooked("^C\r\n");
  endProgram(255);
}

void quietStop(std::string_view message) {
  if (theRun != nullptr) theRun->screen.endPartialLine();
  std::string line(message);
  line += '\n';
  platform::writeText(platform::Stream::error, line);  // in CR LF lines on Windows
  endProgram(255);
}

void endProgram(int status) {
  flushScreen();
  platform::restoreConsole();
  std::exit(status);
}

}  // namespace duke
