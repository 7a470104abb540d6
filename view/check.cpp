/*
 * Reads the files of a game folder and turns what is wrong with them into findings, each naming a
 * file and, where one is known, a line. readGameFolder goes through the table of game files,
 * checks each file by itself, and keeps in a FolderReading the settings, map, countries, player
 * count and news state it could take. checkAcrossFiles needs that reading: it compares the files
 * with one another and puts the findings in order. A part whose file could not be read, or had the
 * wrong size, stays unset, and the checks that need it are skipped. gameInPlayNote words a note
 * from the same reading, and checkMapSourceStart also works alone on a start already read.
 */
#include "check.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "files/read_only_file.hpp"
#include "files/settings_file.hpp"
#include "files/text_file.hpp"

#include "check_text.hpp"
#include "region_report.hpp"
#include "text_form.hpp"

namespace duke::view {

namespace {

// A record file's size against its layout; true when it holds the records
// a new game has.
bool checkRecordCount(const GameFile& file, const std::string& shown, std::uint64_t size,
                      std::vector<Finding>& found) {
  // With 100-byte records, 250 bytes give 2 whole records and 50 bytes over.
  const std::uint64_t whole = size / file.recordSize;
  const std::uint64_t over = size % file.recordSize;
  const bool growing = file.kind == FileKind::players;
  // The player file may hold any whole number of records, zero included; every other file must
  // match the table's count exactly.
  if (over == 0 && (growing || whole == file.records)) return true;
  std::string text = number(size) + " bytes";
  if (over != 0) {
    text += ", not a whole number of " + number(file.recordSize) + "-byte records (" +
            number(whole) + " and " + number(over) + " bytes over)";
  } else {
    // Reached only for a file of fixed count whose records are whole but too many or too few,
    // since a growing file with nothing over has already passed.
    text += ", " + number(whole) + (whole == 1 ? " record" : " records");
  }
  // A growing file has no expected size to state, so its finding ends with the bytes left over.
  if (!growing) {
    text += "; the " + std::string(file.what) + (file.whatIsOne ? " is " : " are ") +
            number(file.records) + (file.records == 1 ? " record" : " records") + " of " +
            number(file.recordSize) + " bytes, " + number(file.records * file.recordSize) +
            " bytes";
  }
  found.push_back({shown, 0, 0, text});
  return false;
}

// The news log's line ends, fed as it is read: a CR LF pair may straddle
// two pieces.
class NewsLineCheck {
 public:
  void feed(std::span<const std::uint8_t> piece) {
    for (const std::uint8_t b : piece) {
      // A CR is judged only when the next byte comes, which may be in the next call; this is why
      // the pending state is a member and not a local.
      if (crPending_) {
        crPending_ = false;
        if (b == kLineFeed) {
          // The LF of a pair skips the rest of the loop: its line was counted at the CR, and the
          // grown test below must not see it, or the fourth line's own LF would count as news.
          last_ = b;
          continue;
        }
        if (crAlone_++ == 0) firstCr_ = line_ - 1;
      }
      // A byte after the fourth line's end: the game has made news.
      if (line_ > kNewGameLines) grown_ = true;
      if (b == kCarriageReturn) {
        crPending_ = true;
        ++line_;
      } else if (b == kLineFeed) {
        if (lfAlone_++ == 0) firstLf_ = line_;
        ++line_;
      } else if (b == kEndOfData && endsOfData_++ == 0) {
        // The count goes up only for this byte value, because the right side of the && is not
        // evaluated otherwise; the line is kept for the first one only.
        firstEndOfData_ = line_;
      }
      last_ = b;
    }
  }

  // More than the lines of a new game's news log.
  [[nodiscard]] bool grown() const { return grown_; }

  // Call once, after the last piece: only then is it known that a CR at the very end has no LF
  // after it, and that the last line is open.
  void finish(const std::string& shown, std::vector<Finding>& found) {
    if (crPending_ && crAlone_++ == 0) firstCr_ = line_ - 1;
    crPending_ = false;
    if (endsOfData_ > 0) {
      found.push_back({shown, lineOf(firstEndOfData_), 0,
                       (endsOfData_ == 1 ? std::string("byte 0x1A")
                                         : "byte 0x1A, the first of " + number(endsOfData_)) +
                           ": readers of the news log take it as the end of the text"});
    }
    report(shown, found, lfAlone_, firstLf_, "a line feed alone");
    report(shown, found, crAlone_, firstCr_, "a carriage return alone");
    // An empty log gets no finding here, since it has no last line.
    if (any() && last_ != kLineFeed && last_ != kCarriageReturn) {
      found.push_back(
          {shown, lineOf(line_), 0, "the last line has no line end; it should end with CR LF"});
    }
  }

 private:
  [[nodiscard]] bool any() const { return line_ > 1 || last_ != kNothing; }

  // One finding stands for all line ends of a kind, placed at the first: three bare LFs read "3
  // lines end with a line feed alone, the first here".
  static void report(const std::string& shown, std::vector<Finding>& found, std::uint64_t count,
                     std::uint64_t first, const char* what) {
    if (count == 0) return;
    found.push_back(
        {shown, lineOf(first), 0,
         (count == 1 ? std::string("line ends with ") : number(count) + " lines end with ") + what +
             (count == 1 ? "" : ", the first here") + "; the news log's lines end with CR LF"});
  }

  // One above the largest byte value, so no byte of the file can be mistaken for "nothing fed
  // yet".
  static constexpr int kNothing = 0x100;
  static constexpr std::uint64_t kNewGameLines = 4;
  // A line number as a finding gives it: a file of more lines than that
  // points to its last one.
  static int lineOf(std::uint64_t n) {
    return static_cast<int>(std::min<std::uint64_t>(n, std::numeric_limits<int>::max()));
  }

  // 1-based number of the line being read; it advances at the CR or the lone LF, not at the LF of
  // a pair.
  std::uint64_t line_ = 1;
  int last_ = kNothing;
  bool crPending_ = false;
  std::uint64_t lfAlone_ = 0, crAlone_ = 0, endsOfData_ = 0;
  std::uint64_t firstLf_ = 0, firstCr_ = 0, firstEndOfData_ = 0;
  bool grown_ = false;
};

void checkSettings(const std::string& shown, const SettingsRecord& settings,
                   std::vector<Finding>& found) {
  // outOfRange gives an empty text for a value that needs no finding.
  for (const SettingParameter& parameter : settingsParameters()) {
    std::string problem = outOfRange(settings, parameter);
    if (!problem.empty()) found.push_back({shown, 0, 0, std::move(problem)});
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
      // Comparing only with lower numbers names each pair once: countries 1, 2 and 3 on one cell
      // give the findings 2 and 1, 3 and 1, 3 and 2.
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
        // The central cell has its own symbol and kind, so the country tests below must not judge
        // it.
        continue;
      }
      // At most one country can match, because checkAcrossFiles calls this only after
      // checkCountries has found every country on a cell of its own.
      std::optional<int> here;
      for (int n = 1; n <= kCountryCount; ++n) {
        if (countries[n].mapColumn == column && countries[n].mapRow == row) here = n;
      }
      const bool marked = cell.symbol.text() == "^";
      const bool kind = cell.cellKind == CellKind::country;
      // Both marks are required on a country's cell, while on a cell without a country either one
      // alone is already a finding.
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

namespace {

// Bytes asked for per read, so memory use stays the same however long the log is.
constexpr std::size_t kReadPiece = 65536;

// The news log on its own, read piece by piece: it grows as a game goes on.
bool checkNewsFile(const std::string& path, std::vector<Finding>& found, bool& grown,
                   std::string& reason) {
  ReadOnlyFile file;
  if (!file.open(path)) {
    // readGameFolder compares the reason with this exact word to count missing files, so the two
    // must change together.
    reason = file.missing() ? "missing" : file.reason();
    return false;
  }
  NewsLineCheck check;
  std::vector<std::uint8_t> piece(kReadPiece);
  for (;;) {
    std::size_t got = 0;
    if (!file.read(piece, got)) {
      reason = file.reason();
      return false;
    }
    // A successful read of zero bytes is the end of the file.
    if (got == 0) break;
    check.feed(std::span<const std::uint8_t>(piece.data(), got));
  }
  // Findings and the grown flag are handed over only after the whole log was read; a read that
  // fails midway leaves both untouched.
  check.finish(path, found);
  grown = check.grown();
  return true;
}

// A record file on its own: its size first, and its records only when
// they are as many as its layout holds; PLAYER.DAT by its size alone.
bool checkRecordFile(const GameFile& file, const std::string& path, FolderReading& reading,
                     std::string& reason) {
  ReadOnlyFile opened;
  if (!opened.open(path)) {
    reason = opened.missing() ? "missing" : opened.reason();
    return false;
  }
  // A wrong size still returns true: the file was read and has its finding, so it counts as
  // checked. Its records stay unset, which keeps later checks from working on misplaced data.
  if (!checkRecordCount(file, path, opened.size(), reading.found)) return true;
  if (file.kind == FileKind::players) {
    reading.players = static_cast<std::size_t>(opened.size() / file.recordSize);
    return true;
  }
  // The size was just found equal to this product, so the buffer takes the whole file.
  Bytes bytes(file.recordSize * file.records);
  std::size_t got = 0;
  if (!opened.read(bytes, got)) {
    reason = opened.reason();
    return false;
  }
  if (got != bytes.size()) {  // cut short since it was opened
    reason = "ends after " + number(got) + " of its " + number(bytes.size()) + " bytes";
    return false;
  }
  // A file of none of these three kinds is read through to prove it readable, but its contents are
  // not kept.
  if (file.kind == FileKind::settings) reading.settings = recordAt<SettingsRecord>(bytes, 0);
  if (file.kind == FileKind::map) reading.map = gridFromMapFile(bytes);
  if (file.kind == FileKind::countries) reading.countries = countriesOf(bytes);
  return true;
}

}  // namespace

std::vector<Finding> checkMapSourceStart(const std::string& name, const FileStart& start) {
  if (start.size > kMapSourceLimit) {
    return {{name, 0, 0,
             number(start.size) +
                 " bytes, far too long for a map source of 14 lines of 44 characters (644 bytes "
                 "with CR LF line ends); no more of it is read"}};
  }
  // A file in another form than plain text: a finding that names the form,
  // instead of the findings line by line that are only what the form does
  // to the rows; NUL bytes in plain text come before those, which say
  // where they are.
  const TextFormOf form = textFormOf(start.bytes);
  // The finding about the form goes in first, ahead of those about single rows.
  std::vector<Finding> found;
  if (form.form != TextForm::plain) {
    std::string effect;
    switch (form.form) {
      case TextForm::utf16Little:
      case TextForm::utf16Big:
        effect = "a NUL byte beside every character, so the rows are not the lines an editor shows";
        break;
      case TextForm::utf8Mark:
        effect =
            "so row 1 starts with the mark's three bytes, read as region 10, and loses its last "
            "three characters";
        break;
      default:
        effect = "each NUL byte a map character, read as region 10";
        break;
    }
    found.push_back({name, 0, 0,
                     "the map source is " + textFormName(form) +
                         ", not plain text: the programs read its bytes as they stand, " + effect +
                         "; " + savedAsPlainText()});
    // A UTF-16 or marked UTF-8 file ends here; one that merely holds NUL bytes goes on to the row
    // checks.
    if (form.form != TextForm::nulBytes) return found;
  }
  for (Finding& finding : checkMapSource(name, start.bytes, mapSourceRows(start.bytes)))
    found.push_back(std::move(finding));
  return found;
}

// Never stops at a bad file: each failure is recorded and the next entry of the table is tried.
FolderReading readGameFolder(const std::string& folder) {
  FolderReading reading;
  reading.folder = folder;
  for (const GameFile& file : gameFiles()) {
    const std::string path = joinPath(folder, file.name);
    std::string reason;
    bool read = true;
    if (file.kind == FileKind::mapSource) {
      const FileStart start = readFileStart(path, kMapSourceLimit);
      if (start.read) {
        const std::vector<Finding> source = checkMapSourceStart(path, start);
        reading.found.insert(reading.found.end(), source.begin(), source.end());
      } else {
        // A failed map source goes straight to the findings and not to the unread list, so it is
        // reported even when checkAcrossFiles drops that list.
        reading.found.push_back({path, 0, 0,
                                 (start.missing ? std::string("missing") : start.reason) +
                                     "; dukeinit and dukedit build the map from this file"});
      }
      read = start.read;
    } else if (file.kind == FileKind::news) {
      read = checkNewsFile(path, reading.found, reading.newsGrown, reason);
    } else {
      read = checkRecordFile(file, path, reading, reason);
    }
    if (read) {
      ++reading.filesChecked;
    } else if (file.kind != FileKind::mapSource) {
      // The map source is never counted here, which is why checkAcrossFiles compares this count
      // with the table's size less one.
      if (reason == "missing") ++reading.missingGameFiles;
      reading.unread.push_back({path, 0, 0, reason});
    }
  }
  return reading;
}

std::string gameInPlayNote(const FolderReading& reading) {
  // An empty text means there is no sign of a game in play, so no note to show.
  if (reading.players == 0 && !reading.newsGrown) return "";
  std::string signs;
  if (reading.players > 0) {
    signs = number(reading.players) + (reading.players == 1 ? " player" : " players");
  }
  // Either sign is enough; with 3 players and a grown log the brackets hold "3 players, news past
  // the first four lines".
  if (reading.newsGrown) {
    if (!signs.empty()) signs += ", ";
    signs += "news past the first four lines";
  }
  return reading.folder + ": a game in play (" + signs +
         "); dukeinit or dukedit in this folder replace it with a new game";
}

// Takes the reading by value and adds to that copy's findings, so the caller's own reading stays
// as it was.
std::vector<Finding> checkAcrossFiles(FolderReading reading) {
  const std::string& folder = reading.folder;
  std::vector<Finding>& found = reading.found;
  // When every file but the map source is missing, one finding about the folder replaces a
  // "missing" for each; if even one is present or fails for another reason, the unread files are
  // listed singly.
  if (reading.missingGameFiles == static_cast<int>(gameFiles().size()) - 1) {
    found.insert(
        found.begin(),
        {folder, 0, 0, "no game files here: dukeinit or dukedit makes a new game in this folder"});
  } else {
    found.insert(found.begin(), reading.unread.begin(), reading.unread.end());
  }
  if (reading.settings) {
    checkSettings(joinPath(folder, kSettingsFileName), *reading.settings, found);
    // A negative maxPlayers counts as 0 here; converted to the unsigned type as it is, it would
    // become huge and no number of players would exceed it.
    if (reading.players >
        static_cast<std::size_t>(std::max<int>(reading.settings->maxPlayers, 0))) {
      found.push_back({joinPath(folder, kPlayerFileName), 0, 0,
                       number(reading.players) + " players, more than maxPlayers (" +
                           std::to_string(reading.settings->maxPlayers) + ") in GLOB.DAT"});
    }
  }
  // The order of the conditions matters: checkCountries runs and reports even when there is no
  // map, and the map is compared only if the country positions are sound, so one misplaced country
  // does not also bring a row of map findings.
  if (reading.countries &&
      checkCountries(joinPath(folder, kCountryFileName), *reading.countries, found) &&
      reading.map) {
    checkMapMarks(joinPath(folder, kMapFileName), *reading.map, *reading.countries, found);
    checkMapFileRegions(joinPath(folder, kMapFileName), *reading.map, *reading.countries, found);
  }
  // Findings about the folder first, then file by file in the order the
  // programs write them.
  auto rank = [&](const Finding& f) {
    // Files are matched by full path, so a finding must carry the name joinPath makes for this
    // folder, or it sorts with those about the folder.
    for (std::size_t i = 0; i < gameFiles().size(); ++i) {
      if (f.file == joinPath(folder, gameFiles()[i].name)) return static_cast<int>(i);
    }
    return -1;
  };
  // The sort must be stable: findings of equal rank keep the order they were added in, such as a
  // news log's line findings.
  std::stable_sort(found.begin(), found.end(),
                   [&](const Finding& a, const Finding& b) { return rank(a) < rank(b); });
  return found;
}

}  // namespace duke::view
