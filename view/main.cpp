// dukeview: looks at a game folder without changing anything in it. It
// draws the map, checks the folder's files, and shows any game file field
// by field. Output goes to standard output, complaints to standard error.
//
// Escape sequences it writes, only when drawing the map in colour:
//   ESC [ 30-37 m, ESC [ 90-97 m   foreground colour of the cells that follow
//   ESC [ 0 m                      back to the terminal's colours at each line end
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "check.hpp"
#include "files/platform/system.hpp"
#include "game_files.hpp"
#include "map_view.hpp"
#include "show.hpp"

#ifndef DUKE_VERSION
#define DUKE_VERSION "0"
#endif

namespace {

using namespace duke;
using namespace duke::view;

constexpr int kFine = 0;
constexpr int kProblems = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage =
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
    "  show FILE      show a game file field by field\n"
    "\n"
    "Options:\n"
    "  --color=WHEN   map: colour the cells: auto (on a terminal, unless NO_COLOR\n"
    "                 is set), always or never\n"
    "  --plain        map: the same as --color=never\n"
    "  --json         show: write JSON for scripts\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when all is well, 1 when check found problems, 2 for wrong\n"
    "usage or a FILE or DIR that cannot be read.\n";

int usageError(const std::string& message) {
  std::cerr << "dukeview: " << message << "\nTry 'dukeview --help' for more information.\n";
  return kBadUsage;
}

int fileError(const std::string& path, const std::string& message) {
  std::cerr << "dukeview: " << path << ": " << message << "\n";
  return kBadUsage;
}

bool colourWanted(const std::string& when) {
  if (when == "always") return true;
  if (when == "never") return false;
  const char* noColour = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  return platform::standardOutputIsTerminal() && (noColour == nullptr || *noColour == '\0') &&
         !(term != nullptr && std::strcmp(term, "dumb") == 0);
}

std::string folderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

// The countries beside a map file, when its folder has a whole COUNTRY.DAT.
CountryTable countriesBeside(const std::string& mapPath) {
  Bytes bytes;
  std::string error;
  const std::string path = (std::filesystem::path(folderOf(mapPath)) / kCountryFileName).string();
  if (!readWholeFile(path, bytes, error) || bytes.size() != CountryRecord::kSize * kCountryCount) {
    return makeCountryTable();
  }
  return countriesOf(bytes);
}

int runMap(const std::optional<std::string>& argument, const std::string& colourWhen) {
  std::string path;
  if (argument) {
    path = *argument;
  } else if (std::filesystem::exists(kMapSourceFileName)) {
    path = kMapSourceFileName;
  } else if (std::filesystem::exists(kMapFileName)) {
    path = kMapFileName;
  } else {
    return usageError("no MAPDATA.DAT or MAP.DAT in this folder; name the file to draw");
  }
  Bytes bytes;
  std::string error;
  if (!readWholeFile(path, bytes, error)) return fileError(path, error);
  DrawOptions options;
  options.colour = colourWanted(colourWhen);
  options.unicode = platform::localeShowsUnicode();
  if (looksLikeMapFile(bytes)) {
    const MapGrid grid = gridFromMapFile(bytes);
    std::cout << drawMap(path + ": map file, " + std::to_string(grid.cellsPresent) + " cells", grid,
                         countriesBeside(path), options);
    return kFine;
  }
  MapRows rows;
  if (!readMapSourceRows(path, rows, error)) return fileError(path, error);
  const CountryTable countries = makeCountryTable();
  std::cout << drawMap(path + ": map source, as the programs build MAP.DAT from it",
                       gridFromSource(rows, countries), countries, options);
  return kFine;
}

int runCheck(const std::optional<std::string>& argument) {
  const std::string target = argument.value_or(".");
  std::vector<Finding> found;
  int filesChecked = 0;
  if (isRegularFile(target)) {
    Bytes bytes;
    std::string error;
    MapRows rows;
    if (!readWholeFile(target, bytes, error) || !readMapSourceRows(target, rows, error)) {
      return fileError(target, error);
    }
    found = checkMapSource(target, bytes, rows);
    filesChecked = 1;
  } else {
    std::error_code ec;
    if (!std::filesystem::is_directory(target, ec)) {
      return fileError(target, std::filesystem::exists(target, ec) ? "not a folder or a file"
                                                                   : "no such folder");
    }
    found = checkGameFolder(target, filesChecked);
  }
  for (const Finding& finding : found) std::cout << finding.format() << "\n";
  const std::string files =
      std::to_string(filesChecked) + (filesChecked == 1 ? " file" : " files") + " checked";
  if (found.empty()) {
    std::cout << target << ": no problems found (" << files << ")\n";
    return kFine;
  }
  std::cout << target << ": " << found.size() << (found.size() == 1 ? " problem" : " problems")
            << " found (" << files << ")\n";
  return kProblems;
}

int runShow(const std::string& path, bool json) {
  Bytes bytes;
  std::string error;
  if (!readWholeFile(path, bytes, error)) return fileError(path, error);
  const std::optional<GameFile> file = identifyGameFile(path, bytes.size());
  if (!file) {
    return fileError(path, "not a game file by its name or its size");
  }
  MapRows rows;
  if (file->kind == FileKind::mapSource && !readMapSourceRows(path, rows, error)) {
    return fileError(path, error);
  }
  ShowOptions options;
  options.json = json;
  options.unicode = platform::localeShowsUnicode();
  std::cout << showGameFile(path, *file, bytes, &rows, options);
  return kFine;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words;
  std::string colourWhen = "auto";
  bool json = false;
  bool colourOption = false;
  bool optionsDone = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsDone || arg.size() < 2 || arg[0] != '-') {
      words.push_back(arg);
    } else if (arg == "--") {
      optionsDone = true;
    } else if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return kFine;
    } else if (arg == "-V" || arg == "--version") {
      std::cout << "dukeview (DUKEDOMSTRIFE setup kit) " DUKE_VERSION "\n";
      return kFine;
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--plain") {
      colourWhen = "never";
      colourOption = true;
    } else if (arg.rfind("--color=", 0) == 0 || arg.rfind("--colour=", 0) == 0) {
      colourWhen = arg.substr(arg.find('=') + 1);
      colourOption = true;
      if (colourWhen != "auto" && colourWhen != "always" && colourWhen != "never") {
        return usageError("--color takes auto, always or never, not '" + colourWhen + "'");
      }
    } else {
      return usageError("unknown option '" + arg + "'");
    }
  }
  if (words.empty()) return usageError("no command given: map, check or show");
  const std::string command = words[0];
  const std::vector<std::string> arguments(words.begin() + 1, words.end());
  if (arguments.size() > 1) return usageError("too many arguments for " + command);
  const std::optional<std::string> argument =
      arguments.empty() ? std::nullopt : std::optional<std::string>(arguments[0]);
  if (json && command != "show") return usageError("--json belongs to show");
  if (colourOption && command != "map") return usageError("--color and --plain belong to map");
  if (command == "map") return runMap(argument, colourWhen);
  if (command == "check") return runCheck(argument);
  if (command == "show") {
    if (!argument) return usageError("show needs the FILE to show");
    return runShow(*argument, json);
  }
  return usageError("unknown command '" + command + "'");
}
