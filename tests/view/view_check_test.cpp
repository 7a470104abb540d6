// dukeview check: each kind of problem found on a small fixture, one line
// per finding and a summary, and silence on a new game.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

#include "files/settings_record.hpp"
#include "files/stored_forms.hpp"
#include "support/game_files.hpp"
#include "view/view_support.hpp"

using namespace duke::testing;

namespace {

// The finding lines of a check's output: every line but the summary and
// the line that tells of a game in play.
std::vector<std::string> findings(const RunResult& run) {
  // An output with no lines gives an empty list. Otherwise the last line goes by position,
  // whatever it says, so the summary must be the last thing the check prints.
  std::vector<std::string> lines = splitLines(run.out);
  if (!lines.empty()) lines.pop_back();
  // The game-in-play line comes before the summary, so only its text tells it from a finding. Left
  // in, it would add one to the count in cases that add players or news lines.
  std::erase_if(lines, [](const std::string& line) {
    return line.find(": a game in play (") != std::string::npos;
  });
  return lines;
}

// Indents each line by two spaces for the failure messages, so that a failed expectation shows the
// whole list of findings.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "  " + l + "\n";
  return out;
}

// Every expected piece appears at the start (position) and inside (text)
// of some finding, and there are exactly as many findings as expected.
void expectFindings(const RunResult& run,
                    const std::vector<std::pair<std::string, std::string>>& expected,
                    std::size_t count) {
  // All checks here are EXPECT, so a wrong exit status does not hide the findings: one run reports
  // the status, the error output, the count and each missing text.
  const std::vector<std::string> lines = findings(run);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(lines.size(), count) << joined(lines);
  // Pairs are not matched one to one with lines. A single finding may satisfy several pairs, as
  // when a UTF-16 source has two expected texts and a count of 1, so the count is checked on its
  // own above.
  for (const auto& [start, part] : expected) {
    bool seen = false;
    for (const std::string& line : lines) {
      // rfind with position 0 can match only at the very start of the line, which makes it a test
      // for a prefix. The second text may stand anywhere in the same line.
      seen = seen || (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos);
    }
    EXPECT_TRUE(seen) << "no finding '" << start << "... " << part << "' in\n" << joined(lines);
  }
  // back() on an empty vector is undefined, so a run that printed nothing gives an empty summary,
  // which then fails the search below.
  const std::string summary = splitLines(run.out).empty() ? "" : splitLines(run.out).back();
  // The noun follows the count: 1 looks for "1 problem found", 10 for "10 problems found".
  EXPECT_NE(
      summary.find(std::to_string(count) + (count == 1 ? " problem found" : " problems found")),
      std::string::npos)
      << summary;
}

// Gives the sound map with one line replaced, counted from 1 as in the findings. The replacement
// may have any length, and every line ends with CR LF. A number outside the map makes at() throw:
// 0 becomes a huge index after the cast.
std::string withLine(int number, const std::string& replacement) {
  std::vector<std::string> lines = soundMapLines();
  lines.at(static_cast<std::size_t>(number - 1)) = replacement;
  return joinLines(lines, "\r\n");
}

// One broken map source and what the check says about it. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct SourceCase {
  const char* name;
  // The whole content of MAPDATA.DAT, as a std::string because some cases hold NUL bytes.
  std::string bytes;
  std::vector<std::pair<std::string, std::string>> expected;
  // The number of finding lines, which is not the size of expected: it is smaller when two texts
  // belong to one line, and larger when only some of the findings are spelt out.
  std::size_t count;
};

}  // namespace

TEST(ViewCheck, SoundMapSourceAndBundledMapHaveNoFindings) {
  GameFolder folder;
  folder.put("MAPDATA.DAT", joinLines(soundMapLines(), "\r\n"));
  RunResult run = runView(folder.path(), {"check", "MAPDATA.DAT"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.out, "MAPDATA.DAT: no problems found (1 file checked)\n");

  // This file is named by the path in a macro, so the test looks at the exit status and the
  // findings and leaves out the summary's exact text.
  run = runView(folder.path(), {"check", BUNDLED_MAP_PATH});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(findings(run).size(), 0u) << run.out;
}

namespace {

std::vector<SourceCase> sourceCases() {
  const std::vector<std::string> sound = soundMapLines();
  std::string lateEnd = sound[4];
  lateEnd.insert(9, "\x1a");
  std::string misfits = sound[5];
  // Indexes 2 and 6 are columns 3 and 7. The finding stands at the first and counts the other as
  // "1 more character".
  misfits[2] = 'x';
  misfits[6] = ' ';
  std::string wrongRegion = sound[2];
  wrongRegion[13] = '3';  // Brunswick's cell, column 14 of line 3
  // Brandenburg's region in a tongue along line 3 up to Brunswick's cell.
  std::string tongue = sound[2];
  // Overwrites columns 15 to 19 with five characters for five, so the line keeps its length and
  // only the regions change. Column 15 is the one right beside Brunswick's cell in column 14.
  tongue.replace(14, 5, "22222");
  // Brunswick's region in a strip along line 7, between Westphalia and Hesse.
  std::string strip = sound[6];
  strip.replace(0, 11, "11111111111");
  // The sound map saved as UTF-16 (each character below 0x80 one unit).
  const auto utf16 = [](const std::string& text, bool little) {
    std::string out;
    // The braces build a string of exactly two characters, so the NUL is kept. The digit '1'
    // becomes 31 00 in little-endian order and 00 31 in big-endian order.
    for (const char c : text) out += little ? std::string{c, '\0'} : std::string{'\0', c};
    return out;
  };
  const std::string crlf = joinLines(sound, "\r\n");
  std::string nuls = sound[4];
  nuls[2] = '\0';
  nuls[9] = '\0';
  // A cell without a digit reads as region 10, which is Saxony's, and this explains many of the
  // counts. With no rows left, each country but Saxony loses its cell, hence 1 + 9. A stray empty
  // or wrong cell becomes a piece of Saxony's region: two of them apart from each other and from
  // the main piece make 3 pieces, as in the NUL case.
  return {
      // A file that is not plain text is one finding, which names its form
      // and how to save it, instead of what the form does line by line;
      // NUL bytes in plain text come first, then the lines they are in.
      {"Utf16LittleEndianWithItsMark",
       "\xff\xfe" + utf16(crlf, true),
       {{"MAPDATA.DAT: ",
         "the map source is UTF-16 text (little-endian, with its byte-order mark FF FE), not "
         "plain text"},
        {"MAPDATA.DAT: ", "save it as plain text"}},
       1},
      {"Utf16BigEndianWithoutAMark",
       utf16(crlf, false),
       {{"MAPDATA.DAT: ", "UTF-16 text (big-endian, without a byte-order mark)"}},
       1},
      {"Utf16LittleEndianWithoutAMark",
       utf16(crlf, true),
       {{"MAPDATA.DAT: ", "UTF-16 text (little-endian, without a byte-order mark)"}},
       1},
      {"Utf8ByteOrderMark",
       "\xef\xbb\xbf" + crlf,
       {{"MAPDATA.DAT: ",
         "UTF-8 text with a byte-order mark (EF BB BF) at its start, not plain text: the "
         "programs read its bytes as they stand, so row 1 starts with the mark's three bytes"}},
       1},
      {"NulBytes",
       withLine(5, nuls),
       {{"MAPDATA.DAT: ", "text with 2 NUL bytes (0x00), the first at byte " +
                              std::to_string(4 * 46 + 3) + ", not plain text"},
        // Then where they are, as the digits they are not.
        {"MAPDATA.DAT:5:3: ", "byte 0x00 is not a digit (nor is 1 more character"},
        {"MAPDATA.DAT:5:3: ", "Saxony (country 10)'s region is in 3 pieces"}},
       3},
      {"UnixLineEnds",
       joinLines(sound, "\n"),
       {{"MAPDATA.DAT:1:45: ", "14 lines end with a line feed alone"},
        {"MAPDATA.DAT:1:45: ", "rows 2 to 14 are empty: the map gets only its first row"},
        // What that does to the countries: row 3 is empty, so Brunswick's
        // cell reads as region 10.
        {"MAPDATA.DAT:3:14: ",
         "Brunswick (country 1) has its cell here, but there is no character"}},
       1 + 9},
      {"CarriageReturnsAlone",
       joinLines(sound, "\r"),
       {{"MAPDATA.DAT:1:45: ", "14 lines end with a carriage return alone"}},
       1},
      {"OneLineFeedAloneInside",
       joinLines({sound.begin(), sound.begin() + 3}, "\r\n") + sound[3] + "\n" +
           joinLines({sound.begin() + 4, sound.end()}, "\r\n"),
       // Line 5 is skipped as the rest of row 4, and every row after it
       // takes the next line up.
       {{"MAPDATA.DAT:4:45: ", "line ends with a line feed alone; "},
        {"MAPDATA.DAT:4:45: ", "rows 5 to 14 of the map differ from the lines of the file"},
        // Row 14, empty now, reads as region 10, apart from Saxony's cell.
        {"MAPDATA.DAT:14:1: ",
         "Saxony (country 10)'s region is in 2 pieces: this cell's piece is cut off from its cell "
         "(20, 8)"}},
       2},
      {"ALongLine",
       withLine(2, sound[1] + "999999"),
       {{"MAPDATA.DAT:2:45: ", "line has 50 characters; the programs read only the first 44"}},
       1},
      {"AShortLine",
       withLine(4, sound[3].substr(0, 30)),
       {{"MAPDATA.DAT:4:31: ",
         "line has only 30 characters; the programs read columns 31 to 44 as region 10"},
        {"MAPDATA.DAT:4:38: ",
         "Pomerania (country 3) has its cell here, but there is no character"},
        {"MAPDATA.DAT:4:31: ", "Saxony (country 10)'s region is in 2 pieces"}},
       3},
      {"FewerThan14Lines",
       joinLines({sound.begin(), sound.begin() + 12}, "\r\n"),
       {{"MAPDATA.DAT:13:1: ",
         "line 13 is missing: the map source ends after 12 lines; the programs read rows 13 to 14"},
        {"MAPDATA.DAT:13:8: ", "Thuringia (country 7)"},
        {"MAPDATA.DAT:13:21: ", "Franconia (country 6)"},
        {"MAPDATA.DAT:13:1: ", "Saxony (country 10)'s region is in 2 pieces"}},
       4},
      {"AnEmptyFile",
       "",
       {{"MAPDATA.DAT:1:1: ", "line 1 is missing: the map source is empty"}},
       1 + 9},
      {"0x1AAtColumn10OfLine5",
       withLine(5, lateEnd),
       {{"MAPDATA.DAT:5:10: ",
         "byte 0x1A ends the map data: the programs read nothing after it, so row 5 keeps only its "
         "first 9 characters and rows 6 to 14 are empty"},
        {"MAPDATA.DAT:9:41: ", "Bohemia (country 4)"}},
       1 + 5},
      {"CharactersThatAreNotDigits",
       withLine(6, misfits),
       {{"MAPDATA.DAT:6:3: ",
         "'x' is not a digit (nor is 1 more character of this line, at column 7)"},
        // Each reads as region 10: two pieces apart from Saxony's cell.
        {"MAPDATA.DAT:6:3: ",
         "Saxony (country 10)'s region is in 3 pieces: this cell's piece is cut off from its cell "
         "(20, 8); a region should be one piece"}},
       2},
      {"ACountryOutsideItsRegion",
       withLine(3, wrongRegion),
       {{"MAPDATA.DAT:3:14: ",
         "Brunswick (country 1) has its cell here, but it holds '3', the region of Pomerania "
         "(country 3); the cell should hold '1'"},
        {"MAPDATA.DAT:3:14: ", "Pomerania (country 3)'s region is in 2 pieces"}},
       2},
      {"ACapitalTouchedByAnotherRegion",
       withLine(3, tongue),
       {{"MAPDATA.DAT:3:15: ",
         "Brandenburg (country 2)'s region touches the cell (14, 3) of Brunswick (country 1); "
         "every cell beside a country's cell should be its own"}},
       1},
      {"ACountryWithOneNeighbourAndARegionTooLongAndTooLarge",
       withLine(7, strip),
       {{"MAPDATA.DAT:4:5: ",
         "Westphalia (country 9) has 1 neighbouring country; each country should have 2 or more"},
        {"MAPDATA.DAT:3:14: ",
         "Brunswick (country 1)'s region reaches 17 steps from its cell (14, 3); a region should "
         "reach at most 16"},
        {"MAPDATA.DAT:3:14: ",
         "Brunswick (country 1)'s region has a perimeter of 56 cell sides, 1.750 times that of "
         "Westphalia (country 9) (32 cell sides); at most 1.600 times"}},
       3},
      {"AFifteenthLine",
       joinLines(sound, "\r\n") + "123\r\n",
       {{"MAPDATA.DAT:15:1: ", "the map has 14 rows: this line and any after it are never read"}},
       1},
  };
}

// GoogleTest finds this through the namespace of SourceCase, so it must stay in the same one.
// Without it, a failing test would print the struct as raw bytes.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

// Holds no state: each case runs in its own fixture and makes its own folder, so no case sees
// another's files.
class MapSourceProblem : public ::testing::TestWithParam<SourceCase> {};

// Each kind of map source problem found with its position.
TEST_P(MapSourceProblem, IsFoundWithItsPosition) {
  const SourceCase& c = GetParam();
  GameFolder folder;
  // The bytes go in as they are, with no line ends added, since the line ends are what several
  // cases are about.
  folder.put("MAPDATA.DAT", c.bytes);
  // Naming the file limits the check to the map source. A check of the whole folder would also
  // report on the game files that this folder does not have.
  expectFindings(runView(folder.path(), {"check", "MAPDATA.DAT"}), c.expected, c.count);
}

// The case's name becomes the end of the test's name, as in
// Each/MapSourceProblem.IsFoundWithItsPosition/NulBytes, which lets a test filter pick one case.
INSTANTIATE_TEST_SUITE_P(Each, MapSourceProblem, ::testing::ValuesIn(sourceCases()),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Overwrites bytes inside a game file and leaves its size as it was. The caller must keep offset
// plus the number of bytes within the file, because std::copy checks no bounds and does not make
// the file grow.
void patch(const GameFolder& folder, const std::string& name, std::size_t offset,
           const Bytes& bytes) {
  Bytes file = folder.get(name);
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
  folder.put(name, std::string(file.begin(), file.end()));
}

}  // namespace

TEST(ViewCheck, NewGameIsSilentAndNothingIsChanged) {
  GameFolder folder;
  makeGame(folder);
  // Taken before the first dukeview run and compared after the last one, so the comparison at the
  // end covers check, show and map together.
  const auto before = snapshot(folder);
  const RunResult run = runView(folder.path(), {"check"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.out,
            ".: no problems found (" + std::to_string(kGameFiles.size()) + " files checked)\n");
  EXPECT_EQ(run.err, "");
  // The folder named from outside gives the same verdict.
  const RunResult named = runView("/", {"check", folder.path().string()});
  EXPECT_EQ(named.exitCode, 0) << named.out;

  // Every file of a new game must be shown both as text and as JSON. The name is attached to each
  // expectation, as the loop would otherwise not tell which file failed.
  for (const GameFile& file : kGameFiles) {
    const std::string name = file.name;
    EXPECT_EQ(runView(folder.path(), {"show", name}).exitCode, 0) << name;
    EXPECT_EQ(runView(folder.path(), {"show", "--json", name}).exitCode, 0) << name;
  }
  EXPECT_EQ(runView(folder.path(), {"map"}).exitCode, 0);
  EXPECT_EQ(runView(folder.path(), {"map", "MAP.DAT", "--color=always"}).exitCode, 0);
  EXPECT_TRUE(snapshot(folder) == before);
}

namespace {

// One way to spoil a new game and the findings it leads to; expected and count work as in
// SourceCase.
struct GameCase {
  const char* name;
  // Called after the new game is made and before the check, on a folder that belongs to this case
  // alone.
  std::function<void(const GameFolder&)> spoil;
  std::vector<std::pair<std::string, std::string>> expected;
  std::size_t count;
};

std::vector<GameCase> gameCases() {
  // Stores the low byte first: 5 becomes 05 00, and -7, which is 0xFFF9 in 16 bits, becomes F9 FF.
  auto le16 = [](int v) {
    return Bytes{static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)};
  };
  // Cuts the file at the end or lengthens it with zero bytes: MAP.DAT at 617 * 48 bytes gets one
  // zeroed record after its 616.
  auto resize = [](const GameFolder& f, const std::string& name, std::size_t size) {
    Bytes b = f.get(name);
    b.resize(size, 0);
    f.put(name, std::string(b.begin(), b.end()));
  };
  // The cases run after this function has returned, so the lambdas that use le16 or resize capture
  // them by value; references would dangle by then. The sizes are chosen against the record
  // length: 900 bytes of 95-byte records are 9 records and 45 bytes over, while 19 * 653 is a
  // whole number of records but one too few.
  return {
      {"AMissingFile",
       [](const GameFolder& f) { fs::remove(f / "GEN.DAT"); },
       {{"GEN.DAT: ", "missing"}},
       1},
      {"NoMapSource",
       [](const GameFolder& f) { fs::remove(f / "MAPDATA.DAT"); },
       {{"MAPDATA.DAT: ", "missing; dukeinit and dukedit build the map from this file"}},
       1},
      {"ACutRecord",
       [=](const GameFolder& f) { resize(f, "COUNTRY.DAT", 900); },
       {{"COUNTRY.DAT: ",
         "900 bytes, not a whole number of 95-byte records (9 and 45 bytes over); the countries "
         "are 10 records of 95 bytes, 950 bytes"}},
       1},
      {"ARecordShort",
       [=](const GameFolder& f) { resize(f, "MESSAGE.DAT", 19 * 653); },
       {{"MESSAGE.DAT: ", "12407 bytes, 19 records; the messages are 20 records of 653 bytes"}},
       1},
      {"AMapCellTooMany",
       [=](const GameFolder& f) { resize(f, "MAP.DAT", 617 * 48); },
       {{"MAP.DAT: ", "617 records; the map file is 616 records of 48 bytes, 29568 bytes"}},
       1},
      {"ASettingsFileTooLong",
       [=](const GameFolder& f) { resize(f, "GLOB.DAT", 83); },
       {{"GLOB.DAT: ", "83 bytes"}},
       1},
      {"APlayerFileOfBrokenRecords",
       [=](const GameFolder& f) { resize(f, "PLAYER.DAT", 100); },
       {{"PLAYER.DAT: ", "100 bytes, not a whole number of 590-byte records"}},
       1},
      {"MorePlayersThanMaxPlayers",
       [=](const GameFolder& f) { resize(f, "PLAYER.DAT", 51 * 590); },
       {{"PLAYER.DAT: ", "51 players, more than maxPlayers (50) in GLOB.DAT"}},
       1},
      {"SettingsOutsideThePromptRanges",
       [=](const GameFolder& f) {
         patch(f, "GLOB.DAT", 0, le16(5));                    // maxPlayers, 10 to 100
         patch(f, "GLOB.DAT", 14, le16(4));                   // manAtArmsCost, 5 to 1000
         // Four bytes, lowest first: 0x00011170 is 70000, a value that would not fit in 16 bits.
         patch(f, "GLOB.DAT", 34, {0x70, 0x11, 0x01, 0x00});  // initialWheat 70000
         patch(f, "GLOB.DAT", 10, le16(-7));  // extraNumber is never asked: no range
       },
       {{"GLOB.DAT: ", "maxPlayers is 5, outside its range 10 to 100"},
        {"GLOB.DAT: ", "manAtArmsCost is 4, outside its range 5 to 1000"},
        {"GLOB.DAT: ", "initialWheat is 70000, outside its range 0 to 5000"}},
       3},
      {"NewsLogWithUnixLineEnds",
       [](const GameFolder& f) {
         Bytes news = f.get("NEWS.DAT");
         std::string text;
         for (const auto b : news)
           if (b != '\r') text += static_cast<char>(b);
         f.put("NEWS.DAT", text + "no line end");
       },
       {{"NEWS.DAT:1: ",
         "4 lines end with a line feed alone, the first here; the news log's lines end with CR LF"},
        {"NEWS.DAT:5: ", "the last line has no line end"}},
       2},
      {"TwoCountriesOnOneCell",
       [](const GameFolder& f) {
         // Country n is record n - 1, and bytes 13 and 14 of a record are its column and row, so
         // this moves Hesse, country 8, onto Brunswick's cell. Hesse leaves its marked cell (4, 9)
         // too, yet the count of 1 expects no MAP.DAT finding beside this one.
         patch(f, "COUNTRY.DAT", 7 * 95 + 13, {14, 3});
       },
       {{"COUNTRY.DAT: ",
         "Hesse (country 8) and Brunswick (country 1) both stand at column 14, row 3"}},
       1},
      {"ACountryOffTheMap",
       [](const GameFolder& f) { patch(f, "COUNTRY.DAT", 13, {50}); },
       {{"COUNTRY.DAT: ", "Brunswick (country 1) stands at column 50, row 3: off the map"}},
       1},
      {"ACountryMovedAwayFromItsMarkedCell",
       [](const GameFolder& f) {
         // Moves Hesse one column right, from (4, 9) to (5, 9), and leaves MAP.DAT alone. The two
         // files then disagree about both cells, which gives one finding for each.
         patch(f, "COUNTRY.DAT", 7 * 95 + 13, {5, 9});
       },
       {{"MAP.DAT: ",
         "cell (4, 9) is marked as a country's cell (symbol '^'), but no country of COUNTRY.DAT "
         "stands there"},
        {"MAP.DAT: ", "cell (5, 9) is Hesse (country 8)'s in COUNTRY.DAT, but it is not marked"}},
       2},
      {"RegionsOfMAPDATInPiecesOrWithoutTheirCell",
       [](const GameFolder& f) {
         patch(f, "MAP.DAT", 1, {3});                       // (1, 1) to Pomerania, far away
         // Cells are stored row by row, 44 to a row, so cell (column, row) starts at 48 * (44 *
         // (row - 1) + column - 1), and byte 1 of it holds the region. This one change gives two
         // findings: a loose piece for Saxony, and Hesse's cell outside its own region.
         patch(f, "MAP.DAT", 48 * (44 * 8 + 3) + 1, {10});  // Hesse's cell (4, 9) to Saxony
       },
       {{"MAP.DAT: ",
         "cell (1, 1): Pomerania (country 3)'s region is in 2 pieces: this cell's piece is cut "
         "off from its cell (38, 4); a region should be one piece"},
        {"MAP.DAT: ", "cell (4, 9): Saxony (country 10)'s region is in 2 pieces"},
        {"MAP.DAT: ", "cell (4, 9): Hesse (country 8)'s cell (4, 9) lies outside its region of"}},
       3},
      {"ACapitalOfMapDatTouchedByAnotherRegion",
       [](const GameFolder& f) {
         // Columns 15 to 21 of row 3 to Brandenburg, up to Brunswick's cell (14, 3).
         for (int column = 15; column <= 21; ++column) {
           // Row 3 comes after two full rows, so column 15 is cell 44 * 2 + 14 = 102, counted from
           // 0, and its region is at byte 48 * 102 + 1 = 4897.
           patch(f, "MAP.DAT", 48 * static_cast<std::size_t>(44 * 2 + column - 1) + 1, {2});
         }
       },
       {{"MAP.DAT: ",
         "cell (15, 3): Brandenburg (country 2)'s region touches the cell (14, 3) of Brunswick "
         "(country 1); every cell beside a country's cell should be its own"}},
       1},
      {"TheCentralCellUnmarked",
       [](const GameFolder& f) {
         // Cell (22, 7) is number 44 * 6 + 21 = 285, counted from 0; the two bytes from offset 4
         // of its record are replaced.
         patch(f, "MAP.DAT", 48 * (44 * 6 + 21) + 4, {1, '0'});
       },
       {{"MAP.DAT: ",
         "the central cell (22, 7) is not marked: it should have symbol '@' and cellKind 1"}},
       1},
  };
}

// Prints the name alone, for the same reason as for SourceCase.
void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class GameFileProblem : public ::testing::TestWithParam<GameCase> {};

// Each kind of game file problem in a spoilt new game.
TEST_P(GameFileProblem, IsFound) {
  const GameCase& c = GetParam();
  GameFolder folder;
  makeGame(folder);
  // The spoiling must come after makeGame, which supplies the files it changes or removes.
  c.spoil(folder);
  // With no file named, the check covers the whole folder, so the count also shows that one spoilt
  // file brings no unexpected findings about the others.
  expectFindings(runView(folder.path(), {"check"}), c.expected, c.count);
}

INSTANTIATE_TEST_SUITE_P(Each, GameFileProblem, ::testing::ValuesIn(gameCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewCheck, AFolderWithoutAGameOrNoFolderAtAll) {
  GameFolder folder;
  RunResult run = runView(folder.path(), {"check"});
  expectFindings(
      run,
      {{".: ", "no game files here: dukeinit or dukedit makes a new game in this folder"},
       {"MAPDATA.DAT: ", "missing"}},
      2);
  // A FIFO in place of the map source is named, never opened to wait on.
  ASSERT_EQ(mkfifo((folder / "MAPDATA.DAT").c_str(), 0644), 0);
  // Opening a FIFO for reading normally blocks until something writes to it, so a check that
  // opened it would hang this test instead of failing it.
  run = runView(folder.path(), {"check"});
  // The count is still 2, although only the finding about the map source is spelt out here.
  expectFindings(run, {{"MAPDATA.DAT: ", "not a regular file"}}, 2);
  EXPECT_EQ(runView(folder.path(), {"map"}).err, "dukeview: MAPDATA.DAT: not a regular file\n");

  // A folder that does not exist is an error of the call and not a finding: status 2 instead of 1,
  // the message on the error output, and no summary.
  run = runView(folder.path(), {"check", "nowhere"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "dukeview: nowhere: no such folder\n");
}

// A game that has been played (players in PLAYER.DAT, news past the four
// lines of a new game) is told in one line before the summary, which
// names the programs that would replace it; it is no problem, so the exit
// status is what the findings make it.
struct InPlayCase {
  const char* name;
  // Written to PLAYER.DAT as this many records of 590 zero bytes; 0 leaves the file empty.
  std::size_t players;
  std::string newsAdded;  // after the new game's four lines
  // The whole line as printed, not a part of it, since it is compared for equality.
  std::string note;       // "" when the game is not in play
  int exitCode;
};

TEST(ViewCheck, AGameInPlayIsToldAndIsNoProblem) {
  // The shared end of each note. It starts with the bracket that closes the one opened after "a
  // game in play".
  const std::string replaced = "); dukeinit or dukedit in this folder replace it with a new game";
  // The single "x" is the case where both things happen: it is news past the fourth line, so the
  // game is in play, and it lacks a line end, which is a finding and makes the status 1.
  const InPlayCase cases[] = {
      {"new game", 0, "", "", 0},
      {"one player", 1, "", ".: a game in play (1 player" + replaced, 0},
      {"a fifth line", 0, "Day 2\r\n",
       ".: a game in play (news past the first four lines" + replaced, 0},
      {"a byte without its line end", 0, "x",
       ".: a game in play (news past the first four lines" + replaced, 1},
      {"both", 3, "Day 2\r\n",
       ".: a game in play (3 players, news past the first four lines" + replaced, 0},
  };
  for (const InPlayCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    makeGame(folder);
    folder.put("PLAYER.DAT", std::string(c.players * 590, '\0'));
    const Bytes news = folder.get("NEWS.DAT");
    // Appended to the log that the new game wrote, so its four lines stay in front and the added
    // text starts the fifth.
    folder.put("NEWS.DAT", std::string(news.begin(), news.end()) + c.newsAdded);
    const RunResult run = runView(folder.path(), {"check"});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    const std::vector<std::string> lines = splitLines(run.out);
    ASSERT_FALSE(lines.empty());
    // Leaves out the summary. The assertion above stops the test on empty output, where end() - 1
    // and back() would be undefined.
    const std::vector<std::string> before(lines.begin(), lines.end() - 1);
    const bool told = std::find(before.begin(), before.end(), c.note) != before.end();
    EXPECT_EQ(told, !c.note.empty()) << run.out;
    // The summary follows the findings alone: a game in play with no finding still ends with "no
    // problems found".
    EXPECT_NE(lines.back().find(c.exitCode == 0 ? "no problems found" : "1 problem found"),
              std::string::npos)
        << run.out;
  }
}
