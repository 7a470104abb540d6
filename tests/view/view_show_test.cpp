// dukeview show: every game file in readable form and as JSON. The JSON of
// files whose every field holds a value of its own is parsed back, rebuilt
// through the record types and compared byte for byte with the file.
#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "files/country_record.hpp"
#include "files/general_record.hpp"
#include "files/map_cell.hpp"
#include "files/message_record.hpp"
#include "files/settings_record.hpp"
#include "view/json.hpp"
#include "view/view_support.hpp"

using namespace duke;
using namespace duke::testing;

namespace {

// Texts with the bytes JSON must escape: quote, backslash, control codes
// and code page 437 letters.
const std::string kOddText = std::string("a\"b\\c\x01\n\x82\xff", 9) + '\0' + "z";

// N comes from the record's own byte type, so the one helper joins records of different sizes.
// Bytes are copied by range, so a zero byte is kept and does not end the text.
template <std::size_t N>
void append(std::string& out, const RecordBytes<N>& bytes) {
  out.append(bytes.begin(), bytes.end());
}

// A function that returns a value cannot use the ASSERT_ macros, so a failed run or a parse error
// is recorded and the caller still gets a Json, an empty one after a parse error. The checks that
// follow in the caller may then fail as well; the first failure is the one to read.
Json showJson(const GameFolder& folder, const std::string& name) {
  const RunResult run = runView(folder.path(), {"show", "--json", name});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  Json json;
  // The exception is caught here so that the failure shows the output that did not parse beside
  // the parser's message.
  try {
    json = JsonParser::parse(run.out);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what() << "\n" << run.out;
    return Json{};
  }
  return json;
}

// Takes whatever length the array has. Callers check the size, or index with at(), before they
// rely on it.
std::vector<std::int64_t> numbers(const Json& j) {
  std::vector<std::int64_t> out;
  for (const Json& n : j.array()) out.push_back(n.number());
  return out;
}

}  // namespace

namespace {

// Record files whose every field holds a value of its own, by name.
std::map<std::string, std::string> oddRecordFiles() {
  std::map<std::string, std::string> files;

  // Small differing numbers make two swapped fields show up in the byte comparison; the negative
  // ones also test the sign.
  SettingsRecord settings;
  settings.maxPlayers = 11;
  settings.initialGold = -2;
  settings.brigandsPerManAtArms = 3;
  settings.brigandsPerSpace = 4;
  settings.brigandsOnMap = 5;
  settings.extraNumber = 6;
  settings.treacheryPerDay = 7;
  settings.manAtArmsCost = 8;
  settings.keepAttacksPerDay = 9;
  settings.duelsPerDay = 10;
  settings.initialSwordsmanship = 12;
  settings.initialLeadership = 13;
  // The top of the 16-bit range, then counts that need 32 bits: cut to 16 bits, 100000 would come
  // back as -31072 and -70000 as -4464.
  settings.initialReputation = 32767;
  settings.initialPeasants = 100000;
  settings.initialMenAtArms = -70000;
  settings.initialWheat = 2147483647;
  settings.extraText = kOddText;
  // Above 127, so a reading as a signed byte would give -56.
  settings.extraFlag = 200;
  std::string glob;
  append(glob, settings.toBytes());
  files["GLOB.DAT"] = glob;

  std::string countries;
  for (int n = 1; n <= 10; ++n) {
    // Name, map cell and ruler's alias stay as makeCountryRecord sets them; the status (101 to
    // 110) and the numbers are replaced by values that depend on n, so records in the wrong order
    // do not compare equal.
    CountryRecord c = makeCountryRecord(static_cast<std::int16_t>(n));
    c.status = static_cast<std::uint8_t>(n + 100);
    c.numbers = {static_cast<std::int16_t>(n), static_cast<std::int16_t>(-n), 300,
                 static_cast<std::int16_t>(n * 1000)};
    if (n == 4) c.rulerName = kOddText;
    append(countries, c.toBytes());
  }
  files["COUNTRY.DAT"] = countries;

  std::string messages;
  for (int n = 1; n <= 20; ++n) {
    MessageRecord m = makeMessageRecord();
    m.status = static_cast<std::uint8_t>(n);
    m.flag = static_cast<std::uint8_t>(n + 1);
    m.shortText = "short " + std::to_string(n);
    m.number = static_cast<std::int16_t>(-n);
    // 255 characters, the largest count that fits in one byte. The letter changes with the record,
    // from 'b' in the first to 'u' in the twentieth.
    m.longText = std::string(255, static_cast<char>('a' + n % 26));
    for (std::size_t i = 0; i < m.lines.size(); ++i)
      m.lines[i] = "line " + std::to_string(i) + kOddText;
    m.tailNumber = static_cast<std::int16_t>(n * 7);
    append(messages, m.toBytes());
  }
  files["MESSAGE.DAT"] = messages;

  std::string map;
  // 616 cells are 14 rows of 44.
  for (int i = 0; i < 616; ++i) {
    MapCell cell;
    cell.status = static_cast<std::uint8_t>(i % 3);
    cell.mapValue = static_cast<std::uint8_t>(i % 11);
    // Over 616 cells this passes through all 256 byte values. Cell 0 gets a text of one zero byte,
    // which must stay distinct from the empty text that symbol has there.
    cell.symbolCopy = std::string(1, static_cast<char>(i % 256));
    // Empty in one cell of five, otherwise counted down from 255. It never equals symbolCopy in
    // the same cell: i % 256 and 255 - i % 256 add up to 255, an odd sum, so swapping the two
    // would show.
    cell.symbol = i % 5 == 0 ? std::string() : std::string(1, static_cast<char>(255 - i % 256));
    cell.displayCode = static_cast<std::uint8_t>(i % 16);
    cell.cellKind = static_cast<CellKind>(i % 3);
    // The periods 7 and 5 share no factor, so odd and empty short texts both occur with and
    // without a symbol: cell 0 has odd text and no symbol, cell 7 has both, cell 5 has neither.
    cell.shortText = i % 7 == 0 ? kOddText : "";
    cell.tailNumbers = {static_cast<std::int16_t>(i), static_cast<std::int16_t>(-i)};
    append(map, cell.toBytes());
  }
  files["MAP.DAT"] = map;

  GeneralRecord general;
  general.headNumber = -300;
  general.texts = {ShortString("<NotAvail>"), ShortString(kOddText), ShortString("three")};
  general.flags = {2, 3};
  general.tailNumbers = {-1, 4000};
  std::string gen;
  append(gen, general.toBytes());
  files["GEN.DAT"] = gen;

  std::string players;
  // 7 is odd, so i * 7 cut to a byte takes all 256 values in any 256 bytes in a row. The second
  // record starts at i = 590 with 4130 % 256 = 34 and the first with 0, so the two differ.
  for (int i = 0; i < 2 * 590; ++i) players += static_cast<char>(i * 7);
  files["PLAYER.DAT"] = players;
  return files;
}

// This and the other rebuild functions read the parsed fields into a fresh record and append its
// bytes to again. They return void because ASSERT_ needs that. A failed ASSERT_ leaves only this
// function, and the test still goes on to compare whatever was appended.
void settingsBack(const Json& j, std::string& again) {
  EXPECT_EQ(j["kind"].text(), "settings");
  ASSERT_EQ(j["records"].array().size(), 1u);
  const Json& r = j["records"][0];
  SettingsRecord back;
  back.maxPlayers = static_cast<std::int16_t>(r["maxPlayers"].number());
  back.initialGold = static_cast<std::int16_t>(r["initialGold"].number());
  back.brigandsPerManAtArms = static_cast<std::int16_t>(r["brigandsPerManAtArms"].number());
  back.brigandsPerSpace = static_cast<std::int16_t>(r["brigandsPerSpace"].number());
  back.brigandsOnMap = static_cast<std::int16_t>(r["brigandsOnMap"].number());
  back.extraNumber = static_cast<std::int16_t>(r["extraNumber"].number());
  back.treacheryPerDay = static_cast<std::int16_t>(r["treacheryPerDay"].number());
  back.manAtArmsCost = static_cast<std::int16_t>(r["manAtArmsCost"].number());
  back.keepAttacksPerDay = static_cast<std::int16_t>(r["keepAttacksPerDay"].number());
  back.duelsPerDay = static_cast<std::int16_t>(r["duelsPerDay"].number());
  back.initialSwordsmanship = static_cast<std::int16_t>(r["initialSwordsmanship"].number());
  back.initialLeadership = static_cast<std::int16_t>(r["initialLeadership"].number());
  back.initialReputation = static_cast<std::int16_t>(r["initialReputation"].number());
  back.initialPeasants = static_cast<std::int32_t>(r["initialPeasants"].number());
  back.initialMenAtArms = static_cast<std::int32_t>(r["initialMenAtArms"].number());
  back.initialWheat = static_cast<std::int32_t>(r["initialWheat"].number());
  back.extraText = r["extraText"].text();
  back.extraFlag = static_cast<std::uint8_t>(r["extraFlag"].number());
  // The 18 fields copied above: thirteen 16-bit numbers, three 32-bit ones, a text and a flag. A
  // key added to the JSON fails here until it is read back too.
  EXPECT_EQ(r.object().size(), 18u);
  append(again, back.toBytes());
}

void countriesBack(const Json& j, std::string& again) {
  ASSERT_EQ(j["records"].array().size(), 10u);
  for (const Json& r : j["records"].array()) {
    CountryRecord c;
    c.status = static_cast<std::uint8_t>(r["status"].number());
    c.name = r["name"].text();
    c.mapColumn = static_cast<std::uint8_t>(r["mapColumn"].number());
    c.mapRow = static_cast<std::uint8_t>(r["mapRow"].number());
    const auto n = numbers(r["numbers"]);
    // Checked before the loop below indexes n, since operator[] on a vector does not check its
    // range.
    ASSERT_EQ(n.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) c.numbers[i] = static_cast<std::int16_t>(n[i]);
    c.rulerName = r["rulerName"].text();
    c.rulerAlias = r["rulerAlias"].text();
    append(again, c.toBytes());
  }
}

void messagesBack(const Json& j, std::string& again) {
  ASSERT_EQ(j["records"].array().size(), 20u);
  for (const Json& r : j["records"].array()) {
    MessageRecord m;
    m.status = static_cast<std::uint8_t>(r["status"].number());
    m.flag = static_cast<std::uint8_t>(r["flag"].number());
    m.shortText = r["shortText"].text();
    m.number = static_cast<std::int16_t>(r["number"].number());
    m.longText = r["longText"].text();
    // The count must be exact: the loop below reads five lines, and a sixth in the JSON would
    // otherwise go unnoticed.
    ASSERT_EQ(r["lines"].array().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) m.lines[i] = r["lines"][i].text();
    m.tailNumber = static_cast<std::int16_t>(r["tailNumber"].number());
    append(again, m.toBytes());
  }
}

void mapBack(const Json& j, std::string& again) {
  ASSERT_EQ(j["records"].array().size(), 616u);
  int index = 0;
  for (const Json& r : j["records"].array()) {
    // The position is not assigned to the rebuilt cell, so the byte comparison cannot catch a
    // wrong one and it is checked here. Cells run row by row, counted from 1: index 45 is column 2
    // of row 2, and index 615 is column 44 of row 14.
    EXPECT_EQ(r["column"].number(), index % 44 + 1);
    EXPECT_EQ(r["row"].number(), index / 44 + 1);
    ++index;
    MapCell cell;
    cell.status = static_cast<std::uint8_t>(r["status"].number());
    cell.mapValue = static_cast<std::uint8_t>(r["mapValue"].number());
    cell.symbolCopy = r["symbolCopy"].text();
    cell.symbol = r["symbol"].text();
    cell.displayCode = static_cast<std::uint8_t>(r["displayCode"].number());
    cell.cellKind = static_cast<CellKind>(r["cellKind"].number());
    cell.shortText = r["shortText"].text();
    const auto t = numbers(r["tailNumbers"]);
    ASSERT_EQ(t.size(), 2u);
    cell.tailNumbers = {static_cast<std::int16_t>(t[0]), static_cast<std::int16_t>(t[1])};
    append(again, cell.toBytes());
  }
}

void generalBack(const Json& j, std::string& again) {
  ASSERT_EQ(j["records"].array().size(), 1u);
  const Json& r = j["records"][0];
  GeneralRecord back;
  back.headNumber = static_cast<std::int16_t>(r["headNumber"].number());
  for (std::size_t i = 0; i < 3; ++i) back.texts[i] = r["texts"][i].text();
  const auto f = numbers(r["flags"]);
  const auto t = numbers(r["tailNumbers"]);
  // at() throws when the array is too short, and GoogleTest reports the exception as a failure of
  // this test.
  back.flags = {static_cast<std::uint8_t>(f.at(0)), static_cast<std::uint8_t>(f.at(1))};
  back.tailNumbers = {static_cast<std::int16_t>(t.at(0)), static_cast<std::int16_t>(t.at(1))};
  append(again, back.toBytes());
}

// These records are shown as raw bytes in hex, not as named fields, so the file is rebuilt without
// a record type.
void playersBack(const Json& j, std::string& again) {
  EXPECT_EQ(j["recordSize"].number(), 590);
  ASSERT_EQ(j["records"].array().size(), 2u);
  for (const Json& r : j["records"].array()) {
    const std::string& hex = r["bytes"].text();
    // Two digits a byte, 1180 in all. The even length lets the loop below take whole pairs, for
    // example "ff" for 255.
    ASSERT_EQ(hex.size(), 2u * 590);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      again += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
  }
}

struct RoundTrip {
  const char* name;  // the file's, without its dot
  // A plain function pointer, so the functions above can go straight into the table of cases.
  void (*rebuild)(const Json& json, std::string& again);
};

// GoogleTest finds this by the argument's type and uses it to print the parameter. Without it the
// struct would be printed as raw bytes, pointer values included.
void PrintTo(const RoundTrip& row, std::ostream* os) { *os << row.name; }

// Turns "GlobDat" into "GLOBDAT", drops the last three letters and adds ".DAT", giving "GLOB.DAT".
// The name in the table must therefore end in the three letters of the extension.
std::string fileNameOf(const RoundTrip& row) {
  std::string name = row.name;
  // std::toupper is defined only for unsigned char values and EOF, hence the inner cast.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name.substr(0, name.size() - 3) + ".DAT";
}

}  // namespace

class JsonOfARecordFile : public ::testing::TestWithParam<RoundTrip> {};

// The JSON of each record file parsed back, rebuilt through the record
// types and compared byte for byte with the file.
TEST_P(JsonOfARecordFile, RoundTripsEachField) {
  // Built once in a process and shared by the cases that run in it; const, so no case can change
  // it for the next.
  static const std::map<std::string, std::string> kFiles = oddRecordFiles();
  const std::string name = fileNameOf(GetParam());
  GameFolder folder;
  // All six files are put in the folder, not just the one shown, because showing MAP.DAT also uses
  // the COUNTRY.DAT beside it.
  for (const auto& [file, bytes] : kFiles) folder.put(file, bytes);
  std::string again;
  // The temporary Json lives until the call returns, so the references that the rebuild functions
  // take into it stay valid.
  GetParam().rebuild(showJson(folder, name), again);
  EXPECT_EQ(again, kFiles.at(name));
}

INSTANTIATE_TEST_SUITE_P(
    Each, JsonOfARecordFile,
    ::testing::Values(RoundTrip{"GlobDat", settingsBack}, RoundTrip{"CountryDat", countriesBack},
                      RoundTrip{"MessageDat", messagesBack}, RoundTrip{"MapDat", mapBack},
                      RoundTrip{"GenDat", generalBack}, RoundTrip{"PlayerDat", playersBack}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewShow, JsonOfTheTextFilesKeepsEveryByte) {
  GameFolder folder;
  // Lines split at CR LF only: the lone LF and CR stay inside their lines.
  const std::string news = std::string("first\r\nsecond\nstill\rsecond\r\n\r\n\x82\x01 last", 31);
  folder.put("NEWS.DAT", news);
  Json j = showJson(folder, "NEWS.DAT");
  EXPECT_EQ(j["kind"].text(), "news");
  std::string again;
  for (const Json& line : j["lines"].array()) {
    // The separator goes before a line, and an empty again marks the first one. That works because
    // the first line here is not empty; an empty first line would lose its line end.
    if (!again.empty()) again += "\r\n";
    again += line.text();
  }
  if (std::get<bool>(j["lastLineEnded"].value)) again += "\r\n";
  EXPECT_EQ(again, news);
  // The empty line between two CR LF pairs counts as a line of its own.
  EXPECT_EQ(j["lines"].array().size(), 4u);

  // The map source is shown as the rows the programs read from it.
  folder.put("MAPDATA.DAT", std::string("12\x82 8\r\n\n34\r\r") + std::string(50, '7') + "\r\n" +
                                "55\x1a"
                                "66\r\n77\r\n");
  j = showJson(folder, "MAPDATA.DAT");
  EXPECT_EQ(j["kind"].text(), "mapSource");
  // CR ends a row and takes a following LF with it; an LF not after a CR stays in its row, as in
  // "\n34". The second of two CRs ends an empty row, the 50 sevens are cut to 44, and 0x1A ends
  // the source, so neither 66 nor 77 appears.
  const std::vector<std::string> rows = {"12\x82 8", "\n34", "", std::string(44, '7'), "55"};
  ASSERT_EQ(j["rows"].array().size(), 14u);
  // The array holds 14 rows even for a short source; those past its end are empty.
  for (std::size_t r = 0; r < 14; ++r) {
    EXPECT_EQ(j["rows"][r].text(), r < rows.size() ? rows[r] : "") << "row " << r + 1;
  }
}

// Each region's cells and pieces and whether it holds its country's cell,
// for a map source and the map file built from it alike.
// The figures of fairness of the nearest-country map, measured of it by
// other means, from its source and from the MAP.DAT built of it.
TEST(ViewShow, JsonCarriesTheFiguresOfAMap) {
  GameFolder folder;
  folder.put("MAPDATA.DAT", joinLines(soundMapLines(), "\r\n"));
  // dukeinit writes the MAP.DAT that the second pass of the loop shows, so nothing below makes
  // sense if it fails.
  ASSERT_EQ(runHeadless(DUKEINIT_PATH, folder.path()).exitCode, 0);
  for (const char* name : {"MAPDATA.DAT", "MAP.DAT"}) {
    SCOPED_TRACE(name);
    const Json j = showJson(folder, name);
    const Json& figures = j["figures"];
    EXPECT_EQ(figures["smallestDepth"].number(), 3);
    EXPECT_EQ(figures["fewestNeighbours"].number(), 2);
    EXPECT_EQ(figures["longestPath"].number(), 11);
    // Ratios and means are given as whole thousandths: 1500 stands for 1.5 and 1257 for 1.257.
    EXPECT_EQ(figures["perimeterRatioThousandths"].number(), 1500);
    EXPECT_EQ(figures["meanDistanceRatioThousandths"].number(), 1257);
    EXPECT_EQ(figures["thinCells"].number(), 10);
    EXPECT_TRUE(std::get<bool>(figures["fair"].value));
    const Json& regions = j["regions"];
    // Regions are indexed by country number less one, so regions[9] is country 10.
    EXPECT_EQ(regions[0]["depth"].number(), 4);                       // Brunswick
    EXPECT_EQ(regions[9]["neighbours"].number(), 6);                  // Saxony, in the middle
    EXPECT_EQ(regions[4]["longestPath"].number(), 11);                // Bavaria
    EXPECT_EQ(regions[8]["perimeter"].number(), 32);                  // Westphalia, in its corner
    EXPECT_EQ(regions[5]["meanDistanceThousandths"].number(), 4031);  // Franconia
    EXPECT_EQ(regions[9]["thinCells"].number(), 3);
  }
}

TEST(ViewShow, JsonCountsTheRegionsOfAMap) {
  std::vector<std::string> lines = soundMapLines();
  lines[0][0] = '3';  // a piece of Pomerania's region far from its cell
  // Indices count from 0, so [8][3] is column 4 of row 9.
  lines[8][3] = '0';  // Hesse's cell (4, 9) given to Saxony
  const std::string source = joinLines(lines, "\r\n");
  GameFolder folder;
  folder.put("MAPDATA.DAT", source);
  ASSERT_EQ(runHeadless(DUKEINIT_PATH, folder.path()).exitCode, 0);
  for (const char* name : {"MAPDATA.DAT", "MAP.DAT"}) {
    SCOPED_TRACE(name);
    Json j = showJson(folder, name);
    ASSERT_EQ(j["regions"].array().size(), 10u);
    // Starts at the number of cells on the map, which no region can exceed.
    int smallest = 616;
    int largest = 0;
    for (int n = 1; n <= 10; ++n) {
      Json region = j["regions"][static_cast<std::size_t>(n - 1)];
      const char digit = static_cast<char>('0' + n % 10);
      // The expected count is taken from the source text itself. Country 10 is written as '0', and
      // besides the digits the text holds only line ends, so no other character is counted.
      const auto cells = static_cast<int>(std::count(source.begin(), source.end(), digit));
      smallest = std::min(smallest, cells);
      largest = std::max(largest, cells);
      EXPECT_EQ(region["country"].number(), n);
      EXPECT_EQ(region["cells"].number(), cells) << n;
      // Region 3 has its added cell in the corner, and region 10 has Hesse's cell as a second
      // piece. Region 8 loses that cell but stays in one piece.
      EXPECT_EQ(region["pieces"].number(), n == 3 || n == 10 ? 2 : 1) << n;
      EXPECT_EQ(std::get<bool>(region["holdsCountryCell"].value), n != 8) << n;
    }
    EXPECT_EQ(j["regions"][7]["name"].text(), "Hesse");
    EXPECT_EQ(j["smallestRegion"].number(), smallest);
    EXPECT_EQ(j["largestRegion"].number(), largest);
    EXPECT_FALSE(std::get<bool>(j["figures"]["fair"].value)) << "regions in pieces are not fair";
  }
}

// A map file's regions are drawn around the countries of the COUNTRY.DAT
// beside it, as `map` and `check` draw them: Saxony moved next to
// Brunswick's region leaves a capital at depth 1.
TEST(ViewShow, JsonOfAMapFileTakesTheCountriesBesideIt) {
  GameFolder folder;
  folder.putBundledMap();
  ASSERT_EQ(runHeadless(DUKEINIT_PATH, folder.path()).exitCode, 0);
  Bytes countries = folder.get("COUNTRY.DAT");
  // Records are 95 bytes, so country 10 starts at byte 855. Within it the name's letters start at
  // offset 2, and the map column and row are at 13 and 14.
  const std::size_t saxony = 9 * 95;
  countries[saxony + 13] = 16;  // to (16, 6)
  countries[saxony + 14] = 6;
  // Six letters over the six of "Saxony"; the blanks that pad the name stay in the record but are
  // not in the region's name expected below.
  std::copy_n("Meissn", 6, countries.begin() + saxony + 2);  // and a name of its own
  folder.put("COUNTRY.DAT", std::string(countries.begin(), countries.end()));
  const Json j = showJson(folder, "MAP.DAT");
  EXPECT_EQ(j["figures"]["smallestDepth"].number(), 1);
  EXPECT_FALSE(std::get<bool>(j["figures"]["fair"].value));
  EXPECT_EQ(j["regions"][9]["name"].text(), "Meissn");
  // The report of `map` must agree with the JSON: it gives the same depth, 1, against the least it
  // accepts, 2.
  const RunResult map = runView(folder.path(), {"map", "MAP.DAT"});
  EXPECT_NE(map.out.find("capital depth 1 (>= 2)"), std::string::npos) << map.out;
}

TEST(ViewShow, ReadableFormNamesTheFieldsOfANewGame) {
  GameFolder folder;
  folder.putBundledMap();
  ASSERT_EQ(runHeadless(DUKEINIT_PATH, folder.path()).exitCode, 0);
  RunResult run = runView(folder.path(), {"show", "GLOB.DAT"});
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<std::string> lines = splitLines(run.out);
  // The heading is lines[0] and the 18 fields start at lines[2], so field 8, manAtArmsCost, is
  // lines[9] and the last one is lines[19].
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines[0], "GLOB.DAT: settings, 1 record of 82 bytes");
  EXPECT_EQ(lines[2], "  maxPlayers            50");
  EXPECT_EQ(lines[9], "  manAtArmsCost         10");
  EXPECT_EQ(lines[16], "  initialMenAtArms      25");
  EXPECT_EQ(lines[18], "  extraText             \"\"");

  run = runView(folder.path(), {"show", "COUNTRY.DAT"});
  // Here the name keeps the blanks that pad it, inside the quotes.
  EXPECT_NE(
      run.out.find("record 10\n  status                1\n  name                  \"Saxony     \"\n"
                   "  mapColumn             20\n  mapRow                8\n"),
      std::string::npos)
      << run.out;
  run = runView(folder.path(), {"show", "MAP.DAT"});
  EXPECT_NE(run.out.find("\n    22   7      1       10        \"@\"    \"@\"          15        1  "
                         "      \"\" 0 0\n"),
            std::string::npos)
      << run.out;

  // A file known neither by its name nor by its size.
  folder.put("notes.txt", "hello");
  // A refusal exits with 2, writes its message to standard error and leaves standard output empty.
  run = runView(folder.path(), {"show", "notes.txt"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "dukeview: notes.txt: not a game file by its name or its size\n");
  // A copy under another name is known by its size.
  fs::copy_file(folder / "GEN.DAT", folder / "gen-backup");
  run = runView(folder.path(), {"show", "gen-backup"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(splitLines(run.out).at(0), "gen-backup: general record, 1 record of 116 bytes");
}
