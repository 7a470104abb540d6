// dukeset: changes settings of a game already made, in place. It reads the
// folder's GLOB.DAT, checks every assignment against the settings' ranges
// before anything is written, and writes the record with only those
// settings changed through the whole-file write of the platform seam: the
// file is either as it was or the whole new record, and a GLOB.DAT that
// another program changed since it was read is left to that program.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "files/platform/system.hpp"
#include "files/platform/whole_file.hpp"
#include "files/settings_file.hpp"
#include "files/shown_name.hpp"
#include "files/usage.hpp"
#include "set_arguments.hpp"

namespace {

using duke::SettingParameter;
using duke::set::SetArguments;
namespace platform = duke::platform;
using duke::kToolBadUsage;
using duke::kToolFine;

constexpr int kFailed = 1;

constexpr std::string_view kUsageStart =
    "Usage: dukeset [--dry-run] [NAME=VALUE]...\n"
    "Change settings of the DUKEDOMSTRIFE game in this folder, in its GLOB.DAT:\n"
    "each NAME (as dukeview show and dukeview answers print it) to VALUE, a whole\n"
    "number within the setting's range. Every other byte of GLOB.DAT stays as it\n"
    "was, the fields the game keeps there too. One line for each change:\n"
    "'duelsPerDay 3 -> 5'. Without NAME=VALUE, list the settings with their\n"
    "values, ranges and dukedit's questions.\n"
    "\n"
    "  --dry-run      show the changes and write nothing\n";
// The help lines (helpOptionLines) stand between the two.
constexpr std::string_view kUsageEnd =
    "  -V, --version  show the version and exit\n"
    "\n"
    "Wrong arguments, or a GLOB.DAT missing or not one 82-byte record, are refused\n"
    "before anything is written, one line each. GLOB.DAT is written whole or not\n"
    "at all, and not when another program changed it since dukeset read it.\n"
    "Exit status: 0 when the settings are set (or listed), 1 when GLOB.DAT could\n"
    "not be written, 2 for wrong usage or a GLOB.DAT that cannot be used.\n";

constexpr const char* kFile = duke::kSettingsFileName;

// One line on standard error, its control bytes shown, not sent.
void say(std::string_view text) { duke::printError("dukeset: " + duke::shownName(text) + "\n"); }

int writeOut(std::string_view text) {
  std::string reason;
  if (duke::printText(text, &reason)) return kToolFine;
  say("standard output: " + reason);
  return kFailed;
}

// A warning for each setting outside its range that the run leaves as it
// is: the game gets it all the same.
void warnOutOfRange(const duke::SettingsRecord& record,
                    const std::vector<const SettingParameter*>& changed) {
  for (const SettingParameter& parameter : duke::settingsParameters()) {
    bool set = false;
    for (const SettingParameter* c : changed) set = set || c == &parameter;
    const std::string problem = duke::outOfRange(record, parameter);
    if (!set && !problem.empty()) say("warning: " + std::string(kFile) + ": " + problem);
  }
}

std::string padded(std::string text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

// The settings in dukedit's asking order: name, value, range, question.
std::string listing(const duke::SettingsRecord& record) {
  std::size_t nameWidth = 0;
  for (const SettingParameter& parameter : duke::settingsParameters())
    nameWidth = std::max(nameWidth, parameter.field.size());
  std::string text;
  for (const SettingParameter& parameter : duke::settingsParameters()) {
    // Appended piece by piece: GCC 12 at -O3 sees a false overlap in
    // "(" + text (-Wrestrict).
    std::string range = "(";
    range.append(duke::rangeText(parameter)).append(")");
    text.append(padded(std::string(parameter.field), nameWidth, false)).append(" ");
    text.append(padded(std::to_string(duke::settingValue(record, parameter)), 5, true));
    text.append("  ").append(padded(range, 12, false)).append(" ");
    text.append(parameter.label).append("\n");
  }
  return text;
}

int writeSettings(const duke::SettingsFile& file, const duke::SettingsRecord& record) {
  const auto bytes = record.toBytes();
  const std::string text(bytes.begin(), bytes.end());
  const std::string_view before = file.bytes;
  const platform::WholeFileResult result = platform::writeWholeFile(kFile, text, true, &before);
  int status = kToolFine;
  switch (result.outcome) {
    case platform::WholeFile::written:
      break;
    case platform::WholeFile::changed:
      say(std::string(kFile) +
          ": changed by another program since dukeset read it; not written, run dukeset again");
      status = kFailed;
      break;
    case platform::WholeFile::exists:  // not reached: a replacement is asked for
    case platform::WholeFile::notRegular:
      say(std::string(kFile) + ": not a regular file");
      status = kFailed;
      break;
    case platform::WholeFile::failed:
      say(std::string(kFile) + ": " + result.reason);
      status = kFailed;
      break;
    case platform::WholeFile::unflushed:
      say(std::string(kFile) + ": written, but flushing its folder failed: " + result.reason);
      status = kFailed;
      break;
  }
  if (!result.leftover.empty()) {
    say("cannot remove the temporary file " + result.leftover);
    status = kFailed;
  }
  return status;
}

int run(int argc, char** argv) {
  const std::vector<std::string> typed = duke::typedArguments(argc, argv);
  const std::vector<std::string_view> args(typed.begin() + (typed.empty() ? 0 : 1), typed.end());
  const SetArguments arguments = duke::set::parseSetArguments(args);
  if (arguments.action == SetArguments::Action::help)
    return writeOut(std::string(kUsageStart) + duke::helpOptionLines() + std::string(kUsageEnd));
  if (arguments.action == SetArguments::Action::version)
    return writeOut(duke::versionLine("dukeset"));

  // Every problem is said before anything is written: the arguments', then
  // the file's.
  const duke::SettingsFile file = duke::readSettingsFile(kFile);
  for (const std::string& problem : arguments.problems) say(problem);
  if (!file.read) say(std::string(kFile) + ": " + file.reason);
  if (!arguments.problems.empty())
    duke::printError(duke::usageErrorText("dukeset", "nothing is written"));
  if (!arguments.problems.empty() || !file.read) return kToolBadUsage;

  if (arguments.action == SetArguments::Action::list) {
    warnOutOfRange(file.record, {});
    return writeOut(listing(file.record));
  }
  duke::SettingsRecord record = file.record;
  std::string lines;
  std::vector<const SettingParameter*> changed;
  for (const duke::set::Assignment& assignment : arguments.assignments) {
    const SettingParameter& parameter = *assignment.parameter;
    const std::int64_t was = duke::settingValue(record, parameter);
    parameter.store(record, assignment.value);
    changed.push_back(&parameter);
    lines +=
        std::string(parameter.field) + " " + std::to_string(was) +
        (was == assignment.value ? " (unchanged)" : " -> " + std::to_string(assignment.value)) +
        "\n";
  }
  warnOutOfRange(record, changed);
  if (!arguments.dryRun && !(record == file.record)) {
    const int status = writeSettings(file, record);
    if (status != kToolFine) return status;
  }
  return writeOut(lines);
}

}  // namespace

int main(int argc, char** argv) {
  platform::openStandardStreams();
  platform::armWholeFileStops({"dukeset", "dukeset", duke::shownName});
  return run(argc, argv);
}
