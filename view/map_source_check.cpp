// Checking a map source against the reader's rules: its line ends, each of
// the fourteen lines it gives, the lines it lacks or has too many, the
// countries' cells, and the regions the cells make.
#include <algorithm>
#include <utility>

#include "check.hpp"
#include "check_text.hpp"
#include "map_fairness.hpp"
#include "region_report.hpp"
#include "text_out.hpp"

namespace duke::view {

namespace {

// A character as a finding names it: printable ones quoted, others by code.
std::string describe(char c) {
  // Taken as unsigned first: where char is signed, bytes from 0x80 up would be negative and fail
  // the range tests and the hex form.
  const auto code = static_cast<unsigned char>(c);
  if (code == ' ') return "a blank";
  if (code == kLineFeed) return "a line feed (0x0A)";
  if (code == '\t') return "a tab (0x09)";
  if (code > 0x20 && code < 0x7F) return std::string("'") + c + "'";
  return "byte 0x" + hexByte(code, true);
}

// The map writes a region as one digit, so country 10 becomes '0' by the remainder.
std::string regionCharacter(int country) {
  return std::string("'") + char('0' + country % 10) + "'";
}

// Callers add the verb themselves and must choose "is" or "are" to match the one row or the
// several named here.
std::string rowRange(int first, int last) {
  if (first == last) return "row " + std::to_string(first);
  return "rows " + std::to_string(first) + " to " + std::to_string(last);
}

// A line of the map source as an editor shows it: ended by CR LF, CR, or
// LF alone, or cut short by 0x1A or the end of the file.
enum class LineEnd { crlf, cr, lf, endOfData, none };
// The text leaves out the line end and is not cut to the map's width, so its length can be
// reported when it is too long.
struct SourceLine {
  std::string text;
  LineEnd end;
};

// Splits at line feeds too, although the programs do not; the difference between these lines and
// the rows the programs read is what lineFeedEffect explains. "12\r\n34\n" gives "12" ended by CR
// LF and "34" ended by LF.
std::vector<SourceLine> splitSource(const Bytes& bytes) {
  std::vector<SourceLine> lines;
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    if (b == kEndOfData) {
      // Pushed even when the text is empty, so that checkLine can report a 0x1A standing at the
      // start of a line.
      lines.push_back({text, LineEnd::endOfData});
      return lines;
    }
    if (b == kCarriageReturn) {
      // The length is tested before looking ahead, as a carriage return may be the last byte.
      // Skipping the line feed of a pair keeps it from counting as a second, empty line.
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
  // A file that finishes with a line end gets no extra empty line here, and an empty file gives no
  // lines at all.
  if (!text.empty()) lines.push_back({text, LineEnd::none});
  return lines;
}

// Holds two views of one source: lines_ as an editor splits it, and rows_ as the programs read it.
// Checks of form mostly use the first, so that findings point where a user can edit; checks of
// countries and regions use the second, since that is the map the game gets.
class MapSourceCheck {
 public:
  MapSourceCheck(const std::string& name, const Bytes& bytes, const MapRows& rows)
      : name_(name), lines_(splitSource(bytes)), rows_(rows) {}

  // Each check appends to found_, which is not cleared, so an object is meant for one run.
  std::vector<Finding> run() {
    for (const LineEnd kind : {LineEnd::lf, LineEnd::cr}) checkLineEnds(kind);
    // Lines after the fourteenth are left to checkLineCount, as the programs do not read them.
    for (std::size_t i = 0; i < lines_.size() && i < static_cast<std::size_t>(kMapRows); ++i) {
      checkLine(static_cast<int>(i + 1));
    }
    checkLineCount();
    checkCountryCells();
    checkRegions();
    // The checks run by subject, so their findings are put in file order at the end. The sort is
    // stable: findings at one place stay in the order in which the checks made them.
    std::stable_sort(found_.begin(), found_.end(), [](const Finding& a, const Finding& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return found_;
  }

 private:
  // Line and column count from 1, as an editor shows them.
  void add(int line, int column, std::string text) {
    found_.push_back({name_, line, column, std::move(text)});
  }

  const SourceLine& line(int r) const { return lines_.at(static_cast<std::size_t>(r - 1)); }

  // What an editor shows as line r, cut to the 44 characters the reader keeps.
  std::string shownRow(int r) const {
    // A line the file lacks compares as empty, like the row the programs get for it.
    if (static_cast<std::size_t>(r) > lines_.size()) return {};
    return line(r).text.substr(0, kMapColumns);
  }

  // Line ends other than CR LF, each kind once with its count.
  void checkLineEnds(LineEnd kind) {
    int count = 0;
    int first = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].end != kind) continue;
      // The count is tested before it grows, so only the first match sets the line at which the
      // finding is placed.
      if (count++ == 0) first = static_cast<int>(i + 1);
    }
    if (count == 0) return;
    const std::string what = kind == LineEnd::lf ? "a line feed alone" : "a carriage return alone";
    std::string text = count == 1 ? "line ends with " + what
                                  : number(static_cast<std::size_t>(count)) + " lines end with " +
                                        what + ", the first here";
    text += kind == LineEnd::lf
                ? lineFeedEffect()
                : "; the programs take it as a line end, as they take CR LF, but other tools may "
                  "not: save the map with CR LF line ends";
    // The column is the one just after the text: column 45 for a line of 44 characters.
    add(first, static_cast<int>(line(first).text.size()) + 1, text);
  }

  // What reading a line feed as a character does to the rows.
  std::string lineFeedEffect() const {
    std::string text =
        "; the programs end a line only at a carriage return and read a line feed as a map "
        "character";
    // A file of one line has empty later rows anyway, so these can be blamed on line feeds only
    // when an editor shows more than one line.
    bool laterRowsEmpty = lines_.size() > 1;
    for (int r = 2; r <= kMapRows; ++r) laterRowsEmpty = laterRowsEmpty && rows_.at(r - 1).empty();
    int firstDiff = 0;
    int lastDiff = 0;
    for (int r = 1; r <= kMapRows; ++r) {
      if (rows_.at(static_cast<std::size_t>(r - 1)) == shownRow(r)) continue;
      if (firstDiff == 0) firstDiff = r;
      lastDiff = r;
    }
    if (laterRowsEmpty) {
      // No line feed in row 1 means that the row was full, or its line ended, before one was
      // reached, so it matches the first line as shown.
      if (rows_[0].find('\n') == std::string::npos) {
        text += ", so row 1 is the first line";
      } else {
        // A row below full width means the reader ran out of data before the row was filled; a
        // full one holds just the first 44 bytes.
        text += rows_[0].size() < static_cast<std::size_t>(kMapColumns)
                    ? ", so row 1 takes the whole file, line feeds included,"
                    : ", so row 1 takes the first 44 bytes of the file, line feeds included,";
      }
      text += " and rows 2 to 14 are empty: the map gets only its first row";
    } else if (firstDiff != 0) {
      text += ", so lines run together and " + rowRange(firstDiff, lastDiff) +
              " of the map differ from the lines of the file";
    }
    return text + "; save the map with CR LF line ends";
  }

  // One of the fourteen lines the reader takes: cut by 0x1A, too long or
  // too short, characters that are no digits.
  void checkLine(int r) {
    // r must be a line that exists, which the loop in run sees to.
    const SourceLine& source = line(r);
    const int length = static_cast<int>(source.text.size());
    if (source.end == LineEnd::endOfData) {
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
    // A line cut by 0x1A is not also called short, as the finding above covers that. Otherwise a
    // length of 40 reports columns 41 to 44, and a length of 43 just column 44.
    if (length > kMapColumns) {
      add(r, kMapColumns + 1,
          "line has " + number(static_cast<std::size_t>(length)) +
              " characters; the programs read only the first 44 and drop the other " +
              number(static_cast<std::size_t>(length - kMapColumns)));
    } else if (length < kMapColumns && source.end != LineEnd::endOfData) {
      add(r, length + 1,
          (length == 0
               ? std::string("line is empty")
               : "line has only " + number(static_cast<std::size_t>(length)) + " characters") +
              "; the programs read " +
              (length + 1 == kMapColumns ? std::string("column 44")
                                         : "columns " + std::to_string(length + 1) + " to 44") +
              " as region 10, as if they held '0'");
    }
    // Only the part the programs keep is looked at; the rest has no effect on the map.
    checkCharacters(r, source.text.substr(0, kMapColumns));
  }

  // Gives one finding for a line however many characters misfit, placed at the first. For "12x4 6"
  // it names 'x' at column 3, then 1 more at column 5.
  void checkCharacters(int r, const std::string& kept) {
    int misfits = 0;
    int firstMisfit = 0;
    int lastMisfit = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (kept[i] >= '0' && kept[i] <= '9') continue;
      if (misfits++ == 0) firstMisfit = static_cast<int>(i + 1);
      lastMisfit = static_cast<int>(i + 1);
    }
    if (misfits == 0) return;
    std::string text =
        describe(kept[static_cast<std::size_t>(firstMisfit - 1)]) + " is not a digit";
    if (misfits > 1) {
      text += misfits == 2 ? std::string(" (nor is 1 more character of this line, at column ")
                           : " (nor are " + number(static_cast<std::size_t>(misfits - 1)) +
                                 " more characters of this line, up to column ";
      text += std::to_string(lastMisfit) + ")";
    }
    text += "; the programs read a character that is not a digit as region 10, like '0'";
    add(r, firstMisfit, text);
  }

  // Fewer than fourteen lines, or lines after the fourteenth.
  void checkLineCount() {
    int linesPresent = 0;
    bool cutByEndOfData = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      // A last line holding nothing but 0x1A does not count as present.
      if (lines_[i].end != LineEnd::endOfData || !lines_[i].text.empty()) {
        linesPresent = static_cast<int>(i + 1);
      }
      // checkLine has already told of the rows lost to a 0x1A within the first fourteen lines, so
      // the finding of missing lines is held back.
      if (i < static_cast<std::size_t>(kMapRows) && lines_[i].end == LineEnd::endOfData) {
        cutByEndOfData = true;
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
    for (std::size_t i = kMapRows; i < lines_.size(); ++i) {
      // Blank lines after the map are harmless and pass without a finding; the first one with text
      // speaks for all that follow.
      if (lines_[i].text.empty()) continue;
      add(static_cast<int>(i + 1), 1,
          "the map has 14 rows: this line and any after it are never read");
      break;
    }
  }

  // Each country's cell lies in the region of its own number.
  void checkCountryCells() {
    for (int n = 1; n <= kCountryCount; ++n) {
      const CountryRecord& country = countries_[n];
      const std::string& row = rows_.at(static_cast<std::size_t>(country.mapRow - 1));
      const std::size_t index = static_cast<std::size_t>(country.mapColumn - 1);
      // A row may be too short to reach the cell. The empty view stands for that, and mapValueOf
      // turns it into a region as it does a real character.
      const std::string_view character =
          index < row.size() ? std::string_view(row).substr(index, 1) : std::string_view();
      const int value = mapValueOf(character);
      if (value == n) continue;
      const std::string holds = character.empty() ? "there is no character there, which reads as"
                                                  : "it holds " + describe(character[0]) + ",";
      add(country.mapRow, country.mapColumn,
          countryLabel(country, n) + " has its cell here, but " + holds + " the region of " +
              countryLabel(countries_[value], value) + "; the cell should hold " +
              regionCharacter(n));
    }
  }

  // Each region one piece (a country cell outside its region is found
  // above), and fair in play: a country's cell behind its own lines, two
  // neighbours or more, compact regions alike in shape.
  void checkRegions() {
    // The grid is built from the rows the programs read, not from the lines an editor shows, so
    // the regions are those of the game.
    const MapGrid grid = gridFromSource(rows_, countries_);
    // The false leaves out countries whose cell is outside their region, which checkCountryCells
    // has already reported with the character found there.
    std::vector<RegionProblem> problems =
        regionProblems(regionsOf(grid, countries_), countries_, false);
    for (RegionProblem& problem : fairnessProblems(regionGridOf(grid), countries_)) {
      problems.push_back(std::move(problem));
    }
    for (const RegionProblem& problem : problems) {
      add(problem.cell / kMapColumns + 1, problem.cell % kMapColumns + 1, problem.text);
    }
  }

  std::string name_;
  std::vector<SourceLine> lines_;
  // A reference, not a copy: the rows must outlive this object.
  const MapRows& rows_;
  CountryTable countries_ = makeCountryTable();
  std::vector<Finding> found_;
};

}  // namespace

// The check object lives only for this call, so its reference to rows holds, and the findings are
// returned by value.
std::vector<Finding> checkMapSource(const std::string& name, const Bytes& bytes,
                                    const MapRows& rows) {
  return MapSourceCheck(name, bytes, rows).run();
}

}  // namespace duke::view
