#include "check.hpp"

#include "text_out.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace duke::view {

namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kEndOfData = 0x1A;

std::string number(std::size_t n) { return std::to_string(n); }

// A character as a finding names it: printable ones quoted, others by code.
std::string describe(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code == ' ') return "a blank";
  if (code == kLineFeed) return "a line feed (0x0A)";
  if (code == '\t') return "a tab (0x09)";
  if (code > 0x20 && code < 0x7F) return std::string("'") + c + "'";
  return "byte 0x" + hexByte(code, true);
}

std::string regionCharacter(int country) {
  return std::string("'") + char('0' + country % 10) + "'";
}

std::string rowRange(int first, int last) {
  if (first == last) return "row " + std::to_string(first);
  return "rows " + std::to_string(first) + " to " + std::to_string(last);
}

// A line of the map source as an editor shows it: ended by CR LF, CR, or
// LF alone, or cut short by 0x1A or the end of the file.
enum class LineEnd { crlf, cr, lf, endOfData, none };
struct SourceLine {
  std::string text;
  LineEnd end;
};

std::vector<SourceLine> splitSource(const Bytes& bytes) {
  std::vector<SourceLine> lines;
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    if (b == kEndOfData) {
      lines.push_back({text, LineEnd::endOfData});
      return lines;
    }
    if (b == kCarriageReturn) {
      const bool pair = i + 1 < bytes.size() && bytes[i + 1] == kLineFeed;
      if (pair) ++i;
      lines.push_back({text, pair ? LineEnd::crlf : LineEnd::cr});
      text.clear();
    } else if (b == kLineFeed) {
      lines.push_back({text, LineEnd::lf});
      text.clear();
    } else {
      text.push_back(static_cast<char>(b));
    }
  }
  if (!text.empty()) lines.push_back({text, LineEnd::none});
  return lines;
}

std::string countryLabel(const CountryRecord& country, int n) {
  return trimmedName(country) + " (country " + std::to_string(n) + ")";
}

}  // namespace

std::string Finding::format() const {
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line);
  if (line > 0 && column > 0) out += ":" + std::to_string(column);
  return out + ": " + text;
}

std::vector<Finding> checkMapSource(const std::string& name, const Bytes& bytes,
                                    const MapRows& rows) {
  std::vector<Finding> found;
  const std::vector<SourceLine> lines = splitSource(bytes);
  auto add = [&](int line, int column, std::string text) {
    found.push_back({name, line, column, std::move(text)});
  };

  // What an editor shows as line r, cut to the 44 characters the reader keeps.
  auto shownRow = [&](int r) -> std::string {
    if (static_cast<std::size_t>(r) > lines.size()) return {};
    return lines[static_cast<std::size_t>(r - 1)].text.substr(0, kMapColumns);
  };

  // Line ends other than CR LF, each kind once with its count.
  for (const LineEnd kind : {LineEnd::lf, LineEnd::cr}) {
    int count = 0;
    int first = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].end != kind) continue;
      if (count++ == 0) first = static_cast<int>(i + 1);
    }
    if (count == 0) continue;
    const std::string what = kind == LineEnd::lf ? "a line feed alone" : "a carriage return alone";
    std::string text = count == 1 ? "line ends with " + what
                                  : number(static_cast<std::size_t>(count)) + " lines end with " +
                                        what + ", the first here";
    if (kind == LineEnd::lf) {
      text +=
          "; the programs end a line only at a carriage return and read a line feed as a map "
          "character";
      bool laterRowsEmpty = lines.size() > 1;
      for (int r = 2; r <= kMapRows; ++r) laterRowsEmpty = laterRowsEmpty && rows.at(r - 1).empty();
      int firstDiff = 0;
      int lastDiff = 0;
      for (int r = 1; r <= kMapRows; ++r) {
        if (rows.at(static_cast<std::size_t>(r - 1)) == shownRow(r)) continue;
        if (firstDiff == 0) firstDiff = r;
        lastDiff = r;
      }
      if (laterRowsEmpty) {
        if (rows[0].find('\n') == std::string::npos) {
          text += ", so row 1 is the first line";
        } else {
          text += rows[0].size() < static_cast<std::size_t>(kMapColumns)
                      ? ", so row 1 takes the whole file, line feeds included,"
                      : ", so row 1 takes the first 44 bytes of the file, line feeds included,";
        }
        text += " and rows 2 to 14 are empty: the map gets only its first row";
      } else if (firstDiff != 0) {
        text += ", so lines run together and " + rowRange(firstDiff, lastDiff) +
                " of the map differ from the lines of the file";
      }
      text += "; save the map with CR LF line ends";
    } else {
      text +=
          "; the programs take it as a line end, as they take CR LF, but other tools may not: "
          "save the map with CR LF line ends";
    }
    const SourceLine& line = lines[static_cast<std::size_t>(first - 1)];
    add(first, static_cast<int>(line.text.size()) + 1, text);
  }

  // Each of the fourteen lines the reader takes.
  int linesPresent = 0;
  bool cutByEndOfData = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const SourceLine& line = lines[i];
    const int r = static_cast<int>(i + 1);
    if (line.end != LineEnd::endOfData || !line.text.empty()) linesPresent = r;
    if (r > kMapRows) continue;
    const int length = static_cast<int>(line.text.size());
    if (line.end == LineEnd::endOfData) {
      cutByEndOfData = true;
      std::string text = "byte 0x1A ends the map data: the programs read nothing after it, so ";
      if (length == 0) {
        text += rowRange(r, kMapRows) + (r < kMapRows ? " are empty" : " is empty");
      } else {
        text += "row " + std::to_string(r) + " keeps only its first " +
                number(static_cast<std::size_t>(length)) +
                (length == 1 ? " character" : " characters");
        if (r < kMapRows) text += " and " + rowRange(r + 1, kMapRows) + " are empty";
      }
      add(r, length + 1, text);
    }
    if (length > kMapColumns) {
      add(r, kMapColumns + 1,
          "line has " + number(static_cast<std::size_t>(length)) +
              " characters; the programs read only the first 44 and drop the other " +
              number(static_cast<std::size_t>(length - kMapColumns)));
    } else if (length < kMapColumns && line.end != LineEnd::endOfData) {
      add(r, length + 1,
          (length == 0
               ? std::string("line is empty")
               : "line has only " + number(static_cast<std::size_t>(length)) + " characters") +
              "; the programs read " +
              (length + 1 == kMapColumns ? std::string("column 44")
                                         : "columns " + std::to_string(length + 1) + " to 44") +
              " as region 10, as if they held '0'");
    }
    int misfits = 0;
    int firstMisfit = 0;
    int lastMisfit = 0;
    for (int c = 1; c <= std::min(length, kMapColumns); ++c) {
      const char ch = line.text[static_cast<std::size_t>(c - 1)];
      if (ch >= '0' && ch <= '9') continue;
      if (misfits++ == 0) firstMisfit = c;
      lastMisfit = c;
    }
    if (misfits > 0) {
      std::string text =
          describe(line.text[static_cast<std::size_t>(firstMisfit - 1)]) + " is not a digit";
      if (misfits > 1) {
        text += misfits == 2 ? std::string(" (nor is 1 more character of this line, at column ")
                             : " (nor are " + number(static_cast<std::size_t>(misfits - 1)) +
                                   " more characters of this line, up to column ";
        text += std::to_string(lastMisfit) + ")";
      }
      text += "; the programs read a character that is not a digit as region 10, like '0'";
      add(r, firstMisfit, text);
    }
  }
  if (!cutByEndOfData && linesPresent < kMapRows) {
    add(linesPresent + 1, 1,
        "line " + std::to_string(linesPresent + 1) + " is missing: the map source " +
            (linesPresent == 0 ? std::string("is empty")
                               : "ends after " + std::to_string(linesPresent) +
                                     (linesPresent == 1 ? " line" : " lines")) +
            "; the programs read " + rowRange(linesPresent + 1, kMapRows) +
            " as region 10, as if they held '0'");
  }
  for (std::size_t i = kMapRows; i < lines.size(); ++i) {
    if (lines[i].text.empty()) continue;
    add(static_cast<int>(i + 1), 1,
        "the map has 14 rows: this line and any after it are never read");
    break;
  }

  // Each country's cell lies in the region of its own number.
  const CountryTable countries = builtInCountries();
  for (int n = 1; n <= kCountryCount; ++n) {
    const CountryRecord& country = countries[n];
    const std::string& row = rows.at(static_cast<std::size_t>(country.mapRow - 1));
    const std::size_t index = static_cast<std::size_t>(country.mapColumn - 1);
    const std::string_view character =
        index < row.size() ? std::string_view(row).substr(index, 1) : std::string_view();
    const int value = mapValueOf(character);
    if (value == n) continue;
    const std::string holds = character.empty() ? "there is no character there, which reads as"
                                                : "it holds " + describe(character[0]) + ",";
    add(country.mapRow, country.mapColumn,
        countryLabel(country, n) + " has its cell here, but " + holds + " the region of " +
            countryLabel(countries[value], value) + "; the cell should hold " + regionCharacter(n));
  }

  std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  return found;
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
