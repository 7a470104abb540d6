// The seam's process services: the stops armed at start-up, the interrupt
// request, the locale's one question, the date, and what dukeview asks of
// its standard output. The console is in console.hpp, files in raw_file.hpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/date.hpp"

namespace duke::platform {

// Gives every program its three standard streams, first thing, before any
// file is opened: a closed one is opened onto the null device (on Windows a
// missing standard handle becomes the NUL device), so it takes nothing and
// gives nothing, and no file the program opens later can take its place
// and receive what was meant for the screen or a message.
void openStandardStreams() noexcept;

// Arms the stops, once, first thing: the interrupt key (Ctrl-C; also
// Ctrl-Break on Windows) only raises the interrupt request; a terminate or
// hang-up (SIGTERM, SIGHUP; the console window closed) restores the console
// and ends the program at once with 255; a file size limit fails the write
// instead of killing the program; a closed standard output does not turn
// the error report into a signal. A blocked call must see the interrupt
// (no automatic restart).
void armStops();

// Only with a console: a crash puts the console back before it takes its
// course. Left out under the sanitizers, which report crashes themselves.
void armCrashRestore();

// True once the interrupt key was pressed. Set by the system's handler only.
[[nodiscard]] bool interruptRequested() noexcept;

// True when the locale's character set is UTF-8, so code page 437 is shown
// as Unicode and typed UTF-8 is decoded (any spelling: "UTF-8", "utf8").
// Takes the locale from the environment on first use; the answer is kept.
[[nodiscard]] bool localeShowsUnicode();

// Today in the system's local calendar.
[[nodiscard]] CalendarDate localDate();

// True when standard output is a terminal (dukeview's colour decision): on
// Windows any console, which is given the colours as VT sequences or as its
// own colour attributes.
[[nodiscard]] bool standardOutputIsTerminal();

// True when standard output shows code page 437 as Unicode: the locale's
// answer (localeShowsUnicode), and on Windows also a console, which is
// written as its characters.
[[nodiscard]] bool standardOutputShowsUnicode();

// The program's arguments (argv[0] first) in UTF-8, as they were typed: on
// POSIX argv as it stands; on Windows the wide command line, split as the C
// run-time splits it, so that no character is lost to the ANSI code page.
[[nodiscard]] std::vector<std::string> programArguments(int argc, char** argv);

// True where the system's own way to ask a program for help is "/?" (and
// "-?"): the usages list those beside -h and --help. They are answered on
// every system, but named only where users type them.
[[nodiscard]] bool usageListsSlashHelp();

// Where this system's user reads the manual of a program, for its --help:
// its manual page on Linux; the README and WINDOWS.txt of the ZIP on Windows.
[[nodiscard]] std::string manualReference(std::string_view program);

}  // namespace duke::platform
