// dukemap: writes a fair map source for a new game, made from a seed, to
// standard output or to a file. What it asks of the system (the file
// written whole, its streams, the stops, the random seed) goes through the
// platform seam, so the same source builds wherever the kit does.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/platform/raw_file.hpp"
#include "files/platform/system.hpp"
#include "files/platform/whole_file.hpp"
#include "files/shown_name.hpp"
#include "files/usage.hpp"
#include "map_arguments.hpp"
#include "map_generator.hpp"

namespace {

using duke::mapgen::MapArguments;
namespace platform = duke::platform;
using duke::kToolBadUsage;
using duke::kToolFine;

constexpr int kFailed = 1;

constexpr std::string_view kUsageStart =
    "Usage: dukemap [--seed N] [-o FILE [--force]]\n"
    "Write a new map source (MAPDATA.DAT) for a DUKEDOMSTRIFE game: ten regions of\n"
    "61 or 62 cells, each one compact piece around its country's cell, which no\n"
    "foreign cell touches, and every country with two neighbours or more.\n"
    "\n"
    "  --seed N       make the map of seed N (0 to 18446744073709551615); without\n"
    "                 it the seed is drawn at random and shown on standard error\n"
    "  -o FILE        write the map to FILE instead of standard output\n"
    "  --force        with -o: replace FILE if it exists\n";
// Between them the help switches' lines.
constexpr std::string_view kUsageEnd =
    "  -V, --version  show the version and exit\n"
    "\n"
    "The same seed gives the same map within a major version of the kit; the\n"
    "seeds of version 1 give other maps now.\n"
    "Exit status: 0 when the map is written, 1 when it could not be, 2 for wrong\n"
    "usage.\n";

// One line on standard error; a standard error that takes nothing leaves
// the exit status to tell. A file's name may hold any byte: its control
// bytes are shown, not sent to the terminal.
void say(std::string_view what, std::string_view detail) {
  std::string line = "dukemap: ";
  line.append(duke::shownName(what));
  line.append(duke::shownName(detail));
  line.push_back('\n');
  duke::printError(line);
}

int failure(std::string_view what, std::string_view reason) {
  std::string detail = ": ";
  detail.append(reason);
  say(what, detail);
  return kFailed;
}

int usageError(std::string_view message) {
  duke::printError(duke::usageErrorText("dukemap", duke::shownName(message)));
  return kToolBadUsage;
}

// Every write to standard output is checked: a full disk is a failure.
int writeOut(std::string_view bytes, bool text) {
  std::string reason;
  const bool written = text ? duke::printText(bytes, &reason)
                            : platform::writeStreamChecked(platform::Stream::output, bytes, reason);
  return written ? kToolFine : failure("standard output", reason);
}

// Through a temporary file in the same folder, moved into place once
// complete, so FILE is either what it was or the whole new map.
int writeToFile(std::string_view text, const std::string& name, bool force) {
  const platform::WholeFileResult result = platform::writeWholeFile(name, text, force);
  int status = kToolFine;
  switch (result.outcome) {
    case platform::WholeFile::written:
      break;
    case platform::WholeFile::exists:
      status = failure(name, "exists; give --force to replace it");
      break;
    case platform::WholeFile::notRegular:
      status = failure(name, "not a regular file");
      break;
    case platform::WholeFile::failed:
      status = failure(name, result.reason);
      break;
    case platform::WholeFile::unflushed:
      status = failure(name, "written, but flushing its folder failed: " + result.reason);
      break;
    case platform::WholeFile::changed:  // only for a replacement of what was read
      status = failure(name, "changed meanwhile");
      break;
  }
  if (!result.leftover.empty()) {
    say("cannot remove the temporary file ", result.leftover);
    status = kFailed;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  platform::openStandardStreams();
  platform::armWholeFileStops({"dukemap", "dukemap", duke::shownName});
  // The arguments as typed (UTF-8; on Windows from the wide command line).
  const std::vector<std::string> typed = duke::typedArguments(argc, argv);
  const std::vector<std::string_view> args(typed.begin() + (typed.empty() ? 0 : 1), typed.end());
  MapArguments arguments = duke::mapgen::parseMapArguments(args);
  switch (arguments.action) {
    case MapArguments::Action::help:
      return writeOut(std::string(kUsageStart) + duke::helpOptionLines() + std::string(kUsageEnd),
                      true);
    case MapArguments::Action::version:
      return writeOut(duke::versionLine("dukemap"), true);
    case MapArguments::Action::wrongUsage:
      return usageError(arguments.problem);
    case MapArguments::Action::makeMap:
      break;
  }
  if (!arguments.seed) {
    std::uint64_t drawn = 0;
    std::string reason;
    if (!platform::randomBits(drawn, reason)) return failure("cannot draw a seed", reason);
    arguments.seed = drawn;
    // The seed is the only way to make the map again: a standard error
    // that cannot show it stops the run.
    if (!duke::printError("dukemap: seed " + std::to_string(drawn) + "\n", &reason)) return kFailed;
  }
  const std::string text =
      duke::mapgen::mapSourceText(duke::mapgen::generateMap(*arguments.seed).regions);
  return arguments.output ? writeToFile(text, *arguments.output, arguments.force)
                          : writeOut(text, false);
}
