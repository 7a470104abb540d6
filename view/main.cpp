// dukeview: looks at a game folder without changing anything in it. It
// draws the map, checks the folder's files, and shows any game file field
// by field. Output goes to standard output, complaints to standard error.
//
// Escape sequences it writes, only when drawing the map in colour:
//   ESC [ 30-37 m, ESC [ 90-97 m   foreground colour of the cells that follow
//   ESC [ 0 m                      back to the terminal's colours at each line end
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "answers_check.hpp"
#include "check.hpp"
#include "files/platform/system.hpp"
#include "files/read_only_file.hpp"
#include "files/settings_file.hpp"
#include "files/standard_output.hpp"
#include "files/usage.hpp"
#include "game_files.hpp"
#include "map_view.hpp"
#include "show.hpp"

namespace {

using namespace duke;
using namespace duke::view;

// Exit status for problems found by check or answers, and for standard output that failed. Wrong
// usage and unreadable files end with kToolBadUsage instead.
constexpr int kProblems = 1;

constexpr std::string_view kUsageStart =
    "Usage: dukeview COMMAND [OPTION]... [ARGUMENT]\n"
    "Look at a DUKEDOMSTRIFE game folder; nothing in it is changed.\n"
    "\n"
    "Commands:\n"
    "  map [FILE]     draw a map source (MAPDATA.DAT) or a map file (MAP.DAT), told\n"
    "                 apart by their content; without FILE, this folder's\n"
    "                 MAPDATA.DAT, or else its MAP.DAT\n"
    "  check [DIR]    check the game folder DIR (without DIR, this folder): one line\n"
    "                 per problem, a summary last; given a file, check it as a map\n"
    "                 source alone\n"
    "  check --answers FILE\n"
    "                 check FILE as answers for dukedit (dukedit < FILE): each line\n"
    "                 as dukedit takes it, against the settings' ranges\n"
    "  show FILE      show a game file field by field\n"
    "  answers [DIR|FILE]\n"
    "                 the settings of the game in DIR (without DIR, this folder),\n"
    "                 or of the settings file FILE, as answers for dukedit: one a\n"
    "                 line in its asking order, the number first; a file that is\n"
    "                 not one whole record, or holds a setting outside its range,\n"
    "                 gives no answers but one line for each problem\n"
    "\n"
    "Options:\n"
    "  --color=WHEN   map: colour the cells: auto (on a terminal, unless NO_COLOR\n"
    "                 is set), always or never\n"
    "  --plain        map: the same as --color=never\n"
    "  --json         show: write JSON for scripts\n"
    "  --answers      check: FILE is answers for dukedit, not a map source\n";
// Between them the help switches' lines.
constexpr std::string_view kUsageEnd =
    "  -V, --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when all is well, 1 when check or answers found problems or\n"
    "standard output could not be written, 2 for wrong usage or a FILE or DIR\n"
    "that cannot be read.\n";

// Hands back the exit status, so a caller can print and leave in one return statement. The message
// may quote what was typed, so it goes through shownName.
int usageError(const std::string& message) {
  printError(usageErrorText("dukeview", shownName(message)));
  return kToolBadUsage;
}

int fileError(const std::string& path, const std::string& message) {
  printError("dukeview: " + shownName(path) + ": " + shownName(message) + "\n");
  return kToolBadUsage;
}

// Standard output as the commands write it: a write failure ends the run
// with one line and status 1, whatever the command found.
class OutputSink final : public TextSink {
 public:
  // A failed write is not reported here; it shows in stopped() and, at the end, in finish().
  void write(std::string_view text) override { out_.write(text); }
  // Lets code that writes a lot through a TextSink give up once output has failed.
  [[nodiscard]] bool stopped() const override { return out_.failed(); }

  // The status to end with, once everything is written.
  [[nodiscard]] int finish(int status) {
    // A failed flush outranks the status passed in: even a command ending with kToolBadUsage then
    // ends with kProblems. Each path that has written output must leave through here, or the
    // failure would go untold.
    if (out_.flush()) return status;
    printError("dukeview: standard output: " + out_.reason() + "\n");
    return kProblems;
  }

 private:
  StandardOutput out_;
};

// The two explicit choices win over the terminal and the environment. For auto, output must be a
// terminal, an empty NO_COLOR counts as not set, and a TERM of "dumb" turns colour off while a
// missing TERM does not.
bool colourWanted(const std::string& when) {
  if (when == "always") return true;
  if (when == "never") return false;
  const char* noColour = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  return StandardOutput::isTerminal() && (noColour == nullptr || *noColour == '\0') &&
         !(term != nullptr && std::strcmp(term, "dumb") == 0);
}

// Picks the file, reads its start once, and lets the content rather than the name decide how it is
// drawn. A map file is tried first and anything else is taken for a source.
int runMap(const std::optional<std::string>& argument, const std::string& colourWhen,
           OutputSink& out) {
  std::string path;
  if (argument) {
    path = *argument;
  } else {
    // The first of the two names that stands for anything; one that cannot
    // be looked at is taken, and its reason told when it is read.
    for (const char* name : {kMapSourceFileName, kMapFileName}) {
      PathKind kind = PathKind::missing;
      std::string reason;
      // A false return means the name could not be looked at, which differs from its being
      // missing. Stopping there keeps an unreadable MAPDATA.DAT from being passed over silently in
      // favour of MAP.DAT.
      if (!lookAtPath(name, kind, reason) || kind != PathKind::missing) {
        path = name;
        break;
      }
    }
    if (path.empty()) {
      return usageError("no MAPDATA.DAT or MAP.DAT in this folder; name the file to draw");
    }
  }
  // Enough to tell a map file (at most 616 records and one byte to show
  // more) from a map source (at most kMapSourceLimit bytes).
  constexpr std::uint64_t kMapFileBytes = MapCell::kSize * kMapColumns * kMapRows;
  // One byte past 616 records is 29569, below kMapSourceLimit, so the limit in force is 65536;
  // std::max keeps both needs met should either constant change.
  const FileStart start = readFileStart(path, std::max(kMapFileBytes + 1, kMapSourceLimit));
  if (!start.read) return fileError(path, start.reason);
  DrawOptions options;
  options.colour = colourWanted(colourWhen);
  options.unicode = StandardOutput::showsUnicode();
  // This test has to come before the source's size limit: a map file of 1400 records is 67200
  // bytes, over that limit, and is still drawn from its first 616 records.
  if (looksLikeMapFile(start.bytes, start.size)) {
    const MapGrid grid = gridFromMapFile(start.bytes);
    std::string title = path + ": map file, " + std::to_string(grid.cellsPresent) + " cells";
    // Extra records are told in the title rather than refused: 29616 bytes give "of its 617
    // records".
    if (start.size > kMapFileBytes) {
      title += " of its " + std::to_string(start.size / MapCell::kSize) +
               " records; the map is the first 616";
    }
    // A finished map belongs to a game whose countries may have their own cells, so it is drawn
    // with the country file beside it.
    out.write(drawMap(title, grid, countriesBeside(path), options));
    return out.finish(kToolFine);
  }
  if (start.size > kMapSourceLimit) {
    return fileError(path, std::to_string(start.size) +
                               " bytes, far too long for a map source (14 lines of 44 "
                               "characters) and no map file");
  }
  // A map source is drawn with a new game's countries, whatever country file lies in its folder,
  // because the picture shows what would be built from it.
  const CountryTable countries = makeCountryTable();
  out.write(drawMap(path + ": map source, as the programs build MAP.DAT from it",
                    gridFromSource(mapSourceRows(start.bytes), countries), countries, options));
  return out.finish(kToolFine);
}

// The kind of the target picks the check: an answers file when asked for, a lone map source for a
// plain file, or the whole game folder. All of them fill the same lists, so the printing and the
// exit status below are shared.
int runCheck(const std::optional<std::string>& argument, bool answers, OutputSink& out) {
  const std::string target = argument.value_or(".");
  std::vector<Finding> found;
  std::vector<Finding> notes;
  std::string inPlay;  // not a problem: a line of its own before the summary
  int filesChecked = 0;
  PathKind kind = PathKind::missing;
  std::string reason;
  if (!lookAtPath(target, kind, reason)) return fileError(target, reason);
  if (answers) {
    // With --answers a folder is refused too, although a plain check would accept one.
    if (kind != PathKind::plain) {
      return fileError(target, kind == PathKind::missing ? "no such file" : "not a file");
    }
    const FileStart start = readFileStart(target, kAnswersLimit);
    if (!start.read) return fileError(target, start.reason);
    AnswersCheck check = checkAnswersStart(target, start);
    found = std::move(check.found);
    // Notes are printed like findings but stay out of the count and the exit status: a file with
    // two notes and no findings still ends with "no problems found" and kToolFine.
    notes = std::move(check.notes);
    filesChecked = 1;
  } else if (kind == PathKind::plain) {
    const FileStart start = readFileStart(target, kMapSourceLimit);
    if (!start.read) return fileError(target, start.reason);
    found = checkMapSourceStart(target, start);
    filesChecked = 1;
  } else if (kind == PathKind::folder) {
    // filesChecked and inPlay are filled in by the call; inPlay stays empty for a folder that
    // holds no game in play.
    found = checkGameFolder(target, filesChecked, inPlay);
  } else {
    return fileError(target,
                     kind == PathKind::missing ? "no such folder" : "not a folder or a file");
  }
  const bool unicode = StandardOutput::showsUnicode();
  for (const Finding& finding : notes) out.write(finding.format(unicode) + "\n");
  for (const Finding& finding : found) out.write(finding.format(unicode) + "\n");
  if (!inPlay.empty()) out.write(shownName(inPlay) + "\n");
  const std::string files =
      std::to_string(filesChecked) + (filesChecked == 1 ? " file" : " files") + " checked";
  // Only found decides between success and kProblems, so neither notes nor the game-in-play line
  // can make a check fail.
  if (found.empty()) {
    out.write(shownName(target) + ": no problems found (" + files + ")\n");
    return out.finish(kToolFine);
  }
  out.write(shownName(target) + ": " + std::to_string(found.size()) +
            (found.size() == 1 ? " problem" : " problems") + " found (" + files + ")\n");
  return out.finish(kProblems);
}

// Opens the file once and passes the open file on, so the size it is identified by and the fields
// shown come from the same opened file.
int runShow(const std::string& path, bool json, OutputSink& out) {
  ReadOnlyFile source;
  if (!source.open(path)) {
    return fileError(path, source.reason());
  }
  const std::optional<GameFile> file = identifyGameFile(path, source.size());
  if (!file) return fileError(path, "not a game file by its name or its size");
  ShowOptions options;
  options.json = json;
  options.unicode = StandardOutput::showsUnicode();
  // Of the game files only the map gets the countries beside it, so the others cause no second
  // file to be read.
  if (file->kind == FileKind::map) options.countries = countriesBeside(path);
  std::string reason;
  if (!showGameFile(path, *file, source, out, options, reason)) {
    // What was shown before the failure goes out first.
    const int status = out.finish(kToolBadUsage);
    // The reason follows the flushed output, and the status returned is the one from finish:
    // kToolBadUsage, or kProblems if the flush failed as well.
    fileError(path, reason);
    return status;
  }
  return out.finish(kToolFine);
}

// The settings as dukedit's answers: "40  maxPlayers (10-100)", the number
// first (dukedit takes the first word of a line), in its asking order. A
// file dukedit would take wrongly gives no answers at all: its problems go
// to standard error, nothing to standard output.
int runAnswers(const std::optional<std::string>& argument, OutputSink& out) {
  // Without an argument the current folder is taken; any folder, given or assumed, is then
  // replaced by the settings file inside it.
  std::string path = argument.value_or(".");
  PathKind kind = PathKind::missing;
  std::string reason;
  if (!lookAtPath(path, kind, reason)) return fileError(path, reason);
  if (kind == PathKind::folder) path = joinPath(path, kSettingsFileName);
  const SettingsFile file = readSettingsFile(path);
  // A file that cannot be read ends here with kToolBadUsage. One that was read but has the wrong
  // size goes on, to be listed as a problem and end with kProblems.
  if (!file.read && !file.wrongSize) return fileError(path, file.reason);
  std::vector<std::string> problems;
  if (file.wrongSize) problems.push_back(file.reason);
  for (const SettingParameter& parameter : settingsParameters()) {
    // The fields of a file of the wrong size are not judged, so its size stays the only problem
    // listed.
    if (file.wrongSize) break;
    std::string problem = outOfRange(file.record, parameter);
    if (!problem.empty()) problems.push_back(std::move(problem));
  }
  if (!problems.empty()) {
    std::string lines;
    // The lines are gathered first and go to standard error in one call, closing with the count.
    for (const std::string& problem : problems)
      lines += Finding{path, 0, 0, problem}.format(StandardOutput::showsUnicode()) + "\n";
    lines += shownName(path) + ": no answers: " + std::to_string(problems.size()) +
             (problems.size() == 1 ? " problem" : " problems") + " found\n";
    printError(lines);
    return kProblems;
  }
  // Reached only when every setting is within its range. The order of settingsParameters is the
  // order of the answers, so changing it changes which question each line answers.
  for (const SettingParameter& parameter : settingsParameters()) {
    out.write(std::to_string(settingValue(file.record, parameter)) + "  " +
              nameAndRange(parameter) + "\n");
  }
  return out.finish(kToolFine);
}

// Sorts the arguments into options and words in one pass, then checks that they fit together, and
// only then runs a command. A wrong option therefore stops the run before any file is opened.
int run(int argc, char** argv) {
  OutputSink out;
  const std::vector<std::string> typed = typedArguments(argc, argv);
  std::vector<std::string> words;
  std::string colourWhen = "auto";
  bool json = false;
  bool answers = false;
  bool colourOption = false;
  bool optionsDone = false;
  for (std::size_t i = 1; i < typed.size(); ++i) {
    const std::string& arg = typed[i];
    // Help and version act as soon as they are met: "--version --bogus" prints the version, while
    // "--bogus --version" is an error.
    if (!optionsDone && isHelpSwitch(arg)) {
      out.write(std::string(kUsageStart) + helpOptionLines() + std::string(kUsageEnd));
      // A lone "-" and an empty argument count as words, and so does everything after "--", which
      // is how a file whose name starts with a dash can be given.
      return out.finish(kToolFine);
    } else if (optionsDone || arg.size() < 2 || arg[0] != '-') {
      words.push_back(arg);
    } else if (arg == "--") {
      optionsDone = true;
    } else if (arg == "-V" || arg == "--version") {
      out.write(versionLine("dukeview"));
      return out.finish(kToolFine);
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--answers") {
      answers = true;
    } else if (arg == "--plain") {
      colourWhen = "never";
      // Remembered apart from colourWhen, as "--color=auto" leaves that at its default and must
      // still be refused for commands other than map.
      colourOption = true;
    } else if (arg.rfind("--color=", 0) == 0 || arg.rfind("--colour=", 0) == 0) {
      // Both spellings are cut after the "=", and the last colour option wins: "--plain
      // --color=always" gives always.
      colourWhen = arg.substr(arg.find('=') + 1);
      colourOption = true;
      if (colourWhen != "auto" && colourWhen != "always" && colourWhen != "never") {
        return usageError("--color takes auto, always or never, not '" + colourWhen + "'");
      }
    } else {
      return usageError("unknown option '" + arg + "'");
    }
  }
  if (words.empty()) return usageError("no command given: map, check, show or answers");
  const std::string command = words[0];
  const std::vector<std::string> arguments(words.begin() + 1, words.end());
  // Every command takes at most one argument, so this is tested ahead of the command's name: an
  // unknown command with two arguments is told about the arguments first.
  if (arguments.size() > 1) return usageError("too many arguments for " + command);
  const std::optional<std::string> argument =
      arguments.empty() ? std::nullopt : std::optional<std::string>(arguments[0]);
  // Options are tied to their commands here, after the loop, because they may stand before the
  // command: "--json show FILE" works as well as "show FILE --json".
  if (json && command != "show") return usageError("--json belongs to show");
  if (answers && command != "check") return usageError("--answers belongs to check");
  if (answers && !argument) return usageError("check --answers needs the answers FILE");
  if (colourOption && command != "map") return usageError("--color and --plain belong to map");
  if (command == "map") return runMap(argument, colourWhen, out);
  if (command == "check") return runCheck(argument, answers, out);
  if (command == "answers") return runAnswers(argument, out);
  if (command == "show") {
    if (!argument) return usageError("show needs the FILE to show");
    return runShow(*argument, json, out);
  }
  return usageError("unknown command '" + command + "'");
}

}  // namespace

// No system failure throws here; what could is the memory running out, and
// that too ends with one line rather than an abort.
int main(int argc, char** argv) {
  platform::openStandardStreams();
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    printError(std::string("dukeview: ") + e.what() + "\n");
    // Not kProblems, which a script would read as a check that ran and found something.
    return kToolBadUsage;
  }
}
