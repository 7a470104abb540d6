#include "check.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "check_text.hpp"
#include "region_report.hpp"

namespace duke::view {

std::string Finding::format() const {
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line);
  if (line > 0 && column > 0) out += ":" + std::to_string(column);
  return out + ": " + text;
}

namespace {

std::string joinPath(const std::string& folder, const char* name) {
  if (folder == "." || folder.empty()) return name;
  return folder + (folder.back() == '/' ? "" : "/") + name;
}

// A record file's size against its layout; true when it holds the records
// a new game has.
bool checkRecordCount(const GameFile& file, const std::string& shown, std::size_t size,
                      std::vector<Finding>& found) {
  const std::size_t whole = size / file.recordSize;
  const std::size_t over = size % file.recordSize;
  const bool growing = file.kind == FileKind::players;
  if (over == 0 && (growing || whole == file.records)) return true;
  std::string text = number(size) + " bytes";
  if (over != 0) {
    text += ", not a whole number of " + number(file.recordSize) + "-byte records (" +
            number(whole) + " and " + number(over) + " bytes over)";
  } else {
    text += ", " + number(whole) + (whole == 1 ? " record" : " records");
  }
  if (!growing) {
    text += "; the " + std::string(file.what) + " are " + number(file.records) +
            (file.records == 1 ? " record" : " records") + " of " + number(file.recordSize) +
            " bytes, " + number(file.records * file.recordSize) + " bytes";
  }
  found.push_back({shown, 0, 0, text});
  return false;
}

void checkNewsLines(const std::string& shown, const Bytes& bytes, std::vector<Finding>& found) {
  int line = 1;
  int lfAlone = 0, firstLf = 0, crAlone = 0, firstCr = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    if (b == kCarriageReturn) {
      if (i + 1 < bytes.size() && bytes[i + 1] == kLineFeed) {
        ++i;
      } else if (crAlone++ == 0) {
        firstCr = line;
      }
      ++line;
    } else if (b == kLineFeed) {
      if (lfAlone++ == 0) firstLf = line;
      ++line;
    } else if (b == kEndOfData) {
      found.push_back(
          {shown, line, 0, "byte 0x1A: readers of the news log take it as the end of the text"});
    }
  }
  auto report = [&](int count, int first, const char* what) {
    if (count == 0) return;
    found.push_back({shown, first, 0,
                     (count == 1 ? std::string("line ends with ")
                                 : number(static_cast<std::size_t>(count)) + " lines end with ") +
                         what + (count == 1 ? "" : ", the first here") +
                         "; the news log's lines end with CR LF"});
  };
  report(lfAlone, firstLf, "a line feed alone");
  report(crAlone, firstCr, "a carriage return alone");
  if (!bytes.empty() && bytes.back() != kLineFeed && bytes.back() != kCarriageReturn) {
    found.push_back({shown, line, 0, "the last line has no line end; it should end with CR LF"});
  }
}

void checkSettings(const std::string& shown, const SettingsRecord& settings,
                   std::vector<Finding>& found) {
  for (const SettingParameter& parameter : settingsParameters()) {
    for (const SettingsField& field : settingsFields()) {
      if (field.name != parameter.field) continue;
      const std::int64_t value = field.get(settings);
      if (value >= parameter.minimum && value <= parameter.maximum) continue;
      found.push_back({shown, 0, 0,
                       std::string(field.name) + " is " + std::to_string(value) +
                           ", outside its range " + std::to_string(parameter.minimum) + " to " +
                           std::to_string(parameter.maximum)});
    }
  }
}

// Positions on the map and no two countries on one cell; true when every
// country has a cell of its own.
bool checkCountries(const std::string& shown, const CountryTable& countries,
                    std::vector<Finding>& found) {
  bool fine = true;
  for (int n = 1; n <= kCountryCount; ++n) {
    const CountryRecord& c = countries[n];
    if (c.mapColumn >= 1 && c.mapColumn <= kMapColumns && c.mapRow >= 1 && c.mapRow <= kMapRows) {
      for (int m = 1; m < n; ++m) {
        if (countries[m].mapColumn != c.mapColumn || countries[m].mapRow != c.mapRow) continue;
        found.push_back({shown, 0, 0,
                         countryLabel(c, n) + " and " + countryLabel(countries[m], m) +
                             " both stand at column " + std::to_string(c.mapColumn) + ", row " +
                             std::to_string(c.mapRow)});
        fine = false;
      }
      continue;
    }
    found.push_back({shown, 0, 0,
                     countryLabel(c, n) + " stands at column " + std::to_string(c.mapColumn) +
                         ", row " + std::to_string(c.mapRow) +
                         ": off the map of columns 1 to 44 and rows 1 to 14"});
    fine = false;
  }
  return fine;
}

void checkMapMarks(const std::string& shown, const MapGrid& grid, const CountryTable& countries,
                   std::vector<Finding>& found) {
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      const MapCell& cell = grid.at(column, row);
      const std::string where =
          "cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
      if (column == kCentralColumn && row == kCentralRow) {
        if (cell.symbol.text() != "@" || cell.cellKind != CellKind::central) {
          found.push_back({shown, 0, 0,
                           "the central " + where +
                               " is not marked: it should have symbol '@' "
                               "and cellKind 1"});
        }
        continue;
      }
      std::optional<int> here;
      for (int n = 1; n <= kCountryCount; ++n) {
        if (countries[n].mapColumn == column && countries[n].mapRow == row) here = n;
      }
      const bool marked = cell.symbol.text() == "^";
      const bool kind = cell.cellKind == CellKind::country;
      if (here && (!marked || !kind)) {
        found.push_back({shown, 0, 0,
                         where + " is " + countryLabel(countries[*here], *here) +
                             "'s in COUNTRY.DAT, but it is not marked: it should have symbol '^' "
                             "and cellKind 2"});
      } else if (!here && (marked || kind)) {
        found.push_back({shown, 0, 0,
                         where + " is marked as a country's cell (" +
                             (marked ? "symbol '^'" : "cellKind 2") +
                             "), but no country of COUNTRY.DAT stands there"});
      }
    }
  }
}

}  // namespace

std::vector<Finding> checkGameFolder(const std::string& folder, int& filesChecked) {
  std::vector<Finding> found;
  filesChecked = 0;
  std::optional<SettingsRecord> settings;
  std::optional<CountryTable> countries;
  std::optional<MapGrid> map;
  std::size_t players = 0;
  int missingGameFiles = 0;
  std::vector<Finding> missing;

  for (const GameFile& file : gameFiles()) {
    const std::string path = joinPath(folder, file.name);
    Bytes bytes;
    std::string error;
    if (!readWholeFile(path, bytes, error)) {
      if (!std::filesystem::exists(std::filesystem::symlink_status(path))) error = "missing";
      if (file.kind == FileKind::mapSource) {
        found.push_back(
            {path, 0, 0, error + "; dukeinit and dukedit build the map from this file"});
      } else {
        ++missingGameFiles;
        missing.push_back({path, 0, 0, error});
      }
      continue;
    }
    ++filesChecked;
    switch (file.kind) {
      case FileKind::news:
        checkNewsLines(path, bytes, found);
        break;
      case FileKind::mapSource: {
        MapRows rows;
        if (!readMapSourceRows(path, rows, error)) {
          found.push_back({path, 0, 0, error});
          break;
        }
        const std::vector<Finding> source = checkMapSource(path, bytes, rows);
        found.insert(found.end(), source.begin(), source.end());
        break;
      }
      default:
        if (!checkRecordCount(file, path, bytes.size(), found)) break;
        if (file.kind == FileKind::settings) settings = recordAt<SettingsRecord>(bytes, 0);
        if (file.kind == FileKind::players) players = bytes.size() / file.recordSize;
        if (file.kind == FileKind::map) map = gridFromMapFile(bytes);
        if (file.kind == FileKind::countries) countries = countriesOf(bytes);
        break;
    }
  }

  if (missingGameFiles == static_cast<int>(gameFiles().size()) - 1) {
    found.insert(
        found.begin(),
        {folder, 0, 0, "no game files here: dukeinit or dukedit makes a new game in this folder"});
  } else {
    found.insert(found.begin(), missing.begin(), missing.end());
  }
  if (settings) {
    checkSettings(joinPath(folder, kSettingsFileName), *settings, found);
    if (players > static_cast<std::size_t>(std::max<int>(settings->maxPlayers, 0))) {
      found.push_back({joinPath(folder, kPlayerFileName), 0, 0,
                       number(players) + " players, more than maxPlayers (" +
                           std::to_string(settings->maxPlayers) + ") in GLOB.DAT"});
    }
  }
  if (countries && checkCountries(joinPath(folder, kCountryFileName), *countries, found) && map) {
    checkMapMarks(joinPath(folder, kMapFileName), *map, *countries, found);
    checkMapFileRegions(joinPath(folder, kMapFileName), *map, *countries, found);
  }
  // Findings about the folder first, then file by file in the order the
  // programs write them.
  auto rank = [&](const Finding& f) {
    for (std::size_t i = 0; i < gameFiles().size(); ++i) {
      if (f.file == joinPath(folder, gameFiles()[i].name)) return static_cast<int>(i);
    }
    return -1;
  };
  std::stable_sort(found.begin(), found.end(),
                   [&](const Finding& a, const Finding& b) { return rank(a) < rank(b); });
  return found;
}

}  // namespace duke::view
