/*
 * Builds the help, version and error texts as plain strings and leaves to the platform layer
 * everything that differs between systems: reading arguments, writing to a stream, and where the
 * manual is. The text builders print nothing themselves. answerHelpOrVersion joins the two halves:
 * it picks a text, prints it and turns the outcome into an exit status.
 */
#include "files/usage.hpp"

#include "files/platform/raw_file.hpp"
#include "files/platform/system.hpp"

namespace duke {

namespace {

constexpr std::string_view kArgumentsLine =
    "Arguments are ignored, except one alone: -h or --help shows this text and\n"
    "-V or --version the version, and neither touches a file.\n";
// Separate from kArgumentsLine because usageOf adds it only where usageListsSlashHelp() is true;
// isHelpSwitch accepts both spellings regardless.
constexpr std::string_view kSlashHelpLine = "/? and -? alone show this text too.\n";

}  // namespace

std::string versionLine(std::string_view program) {
  // DUKE_VERSION must be a macro for a string literal, since it is joined to its neighbours at
  // compile time.
  return std::string(program) + " (DUKEDOMSTRIFE setup kit) " DUKE_VERSION "\n";
}

std::vector<std::string> typedArguments(int argc, char** argv) {
  return platform::programArguments(argc, argv);
}

bool printText(std::string_view text, std::string* reason) {
  return platform::writeText(platform::Stream::output, text, reason);
}

bool printError(std::string_view text, std::string* reason) {
  return platform::writeText(platform::Stream::error, text, reason);
}

bool isHelpSwitch(std::string_view argument) {
  return argument == "-h" || argument == "--help" || argument == "/?" || argument == "-?";
}

std::string helpOptionLines() {
  std::string lines = "  -h, --help     show this help and exit\n";
  if (platform::usageListsSlashHelp()) lines += "  /?, -?         the same as --help\n";
  return lines;
}

std::string usageErrorText(std::string_view program, std::string_view message) {
  std::string text(program);
  // For "dukemap" and "bad seed" the first line is "dukemap: bad seed", the second "Try 'dukemap
  // --help' for more information."
  text.append(": ").append(message).append("\nTry '").append(program);
  text.append(" --help' for more information.\n");
  return text;
}

std::string usageOf(std::string_view program, std::string_view description) {
  std::string text = "Usage: " + std::string(program) + "\n";
  text += description;
  // The description ends its own last line, so this line end leaves a blank line before the
  // argument rule.
  text += "\n";
  text += kArgumentsLine;
  if (platform::usageListsSlashHelp()) text += kSlashHelpLine;
  text += "\nManual: " + platform::manualReference(program) + "\n";
  return text;
}

std::optional<int> answerHelpOrVersion(int argc, const char* const* argv, std::string_view program,
                                       std::string_view description) {
  // argc counts the program name, so 2 means one argument and argv[1] exists; "-h -V" gives 3 and
  // is not answered.
  if (argc != 2) return std::nullopt;
  const std::string_view argument = argv[1];
  std::string text;
  if (isHelpSwitch(argument)) {
    text = usageOf(program, description);
  } else if (argument == "-V" || argument == "--version") {
    text = versionLine(program);
  } else {
    return std::nullopt;
  }
  // A full disk or a closed file behind standard output is a failure, not
  // an answer given.
  std::string reason;
  if (printText(text, &reason)) return 0;
  // The result is ignored: the status is 1 even if standard error fails too.
  printError(std::string(program) + ": standard output: " + reason + "\n");
  return 1;
}

}  // namespace duke
