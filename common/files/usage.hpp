// What the programs say about themselves: the version line of all four,
// the one writer of their usage and messages, the switches that ask for the
// usage, and the two arguments that dukeinit and dukedit answer (help and
// -V/--version, each only when it is the one argument given; every other
// argument, and any combination, is ignored and the program builds its game
// as usual).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duke {

// "PROGRAM (DUKEDOMSTRIFE setup kit) VERSION" and a line end: what
// -V/--version prints, the same for every program.
[[nodiscard]] std::string versionLine(std::string_view program);

// The program's arguments, argv[0] first, in UTF-8 as they were typed (on
// Windows from the wide command line, not the ANSI code page), for the
// programs that echo them.
[[nodiscard]] std::vector<std::string> typedArguments(int argc, char** argv);

// Text for a person, written in LF lines: on standard output (usage,
// version) or standard error (complaints), with the system's line ends (CR
// LF on Windows) and, on a console, as the characters it holds (arguments
// that are echoed come as they were typed).
// True when the stream took all of it; else false, with the system's
// reason in *reason when given (a full disk, a closed pipe).
bool printText(std::string_view text, std::string* reason = nullptr);
bool printError(std::string_view text, std::string* reason = nullptr);

// True for an argument that asks for the usage: -h, --help, and "/?" and
// "-?", how Windows' programs are asked, on every system, so that habit
// never runs a program that rebuilds a game.
[[nodiscard]] bool isHelpSwitch(std::string_view argument);

// The usage's line for the help switches, in a table of options ("  -h,
// --help     show this help and exit"), with a line for "/?" and "-?" where
// the system's users type them.
[[nodiscard]] std::string helpOptionLines();

// The usage of dukeinit or dukedit: "Usage: PROGRAM", the program's own
// description (LF lines), the rule for arguments and where the manual is.
[[nodiscard]] std::string usageOf(std::string_view program, std::string_view description);

// The exit statuses that dukeview, dukemap and dukeset share: all went
// well, and wrong usage (said with usageErrorText). Status 1 is each
// tool's own: problems found, or a file not written.
inline constexpr int kToolFine = 0;
inline constexpr int kToolBadUsage = 2;

// What every program says of wrong usage, on standard error before it exits
// with 2: "PROGRAM: MESSAGE" and the line that points to --help. The message
// comes as it is to be shown (its control bytes already escaped).
[[nodiscard]] std::string usageErrorText(std::string_view program, std::string_view message);

// When argv holds exactly one argument and it is a help switch, prints
// usageOf(program, description); when it is "-V" or "--version", the
// version line. Returns the exit status when it answered, before the
// program touches any file or the terminal: 0, or 1 when standard output
// did not take the text (one line on standard error names the reason).
// Returns nothing, having done nothing, for any other arguments.
[[nodiscard]] std::optional<int> answerHelpOrVersion(int argc, const char* const* argv,
                                                     std::string_view program,
                                                     std::string_view description);

}  // namespace duke
