// The records of the game files, byte for byte: settings and their table,
// countries, messages, the general record, map cells and the news banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "files/country_record.hpp"
#include "files/general_record.hpp"
#include "files/map_cell.hpp"
#include "files/message_record.hpp"
#include "files/news_log.hpp"
#include "files/settings_record.hpp"
#include "files/text_file.hpp"
#include "support/expected_game_bytes.hpp"
#include "support/game_folder.hpp"
#include "support/screens.hpp"

namespace {

using duke::testing::asBytes;
using duke::testing::Bytes;
using duke::testing::GameFolder;
using duke::testing::hexBytes;
using duke::testing::textBytes;

// The left side is taken by value, so the append changes a copy and neither operand. Expected
// records can then be joined in one expression, such as a length byte followed by its text.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The whole byte strings are compared, so a record that is too long or too short fails as well as
// one with a wrong value.
TEST(SettingsRecord, DefaultsAreTheEightyTwoBytesOfGlobDat) {
  EXPECT_EQ(asBytes(duke::makeDefaultSettings().toBytes()), duke::expected::defaultSettings());
}

// In asking order, as the editor tests ask them too.
const std::vector<duke::testing::Question>& kAsked = duke::testing::questions();

TEST(SettingsParameters, AreTheTestsRowsInAskingOrder) {
  const auto& table = duke::settingsParameters();
  // A fatal assertion, because the loop runs over the table's size and uses the same index into
  // kAsked. With a longer table it would read past the end of the questions.
  ASSERT_EQ(table.size(), kAsked.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(kAsked[i].field);
    EXPECT_EQ(table[i].field, kAsked[i].field) << "asked " << i + 1;
    EXPECT_EQ(table[i].prompt, kAsked[i].prompt);
    EXPECT_EQ(table[i].minimum, kAsked[i].minimum);
    EXPECT_EQ(table[i].maximum, kAsked[i].maximum);
    // The table holds the suggestion as a number and the question holds it as typed text, so the
    // number is turned into its decimal text for the comparison.
    EXPECT_EQ(std::to_string(table[i].suggestion), kAsked[i].recommended);
  }
}

// Each answer lands in its own field and nowhere else; the 32-bit fields
// are widened with their upper half 0.
TEST(SettingsParameters, StoreEachAnswerIntoItsOwnField) {
  const auto& table = duke::settingsParameters();
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(kAsked[i].field);
    // Each value goes into a new record. Bytes left by the minimum can therefore not hide a wrong
    // store of the maximum.
    for (const std::int16_t value : {kAsked[i].minimum, kAsked[i].maximum}) {
      duke::SettingsRecord record;
      table[i].store(record, value);
      // A new record encodes as zeros, so everything outside the two bytes set below must stay 0.
      // Numbers are stored low byte first: 1000 is 0x03E8 and gives E8 at the offset and 03 after
      // it.
      Bytes want(duke::SettingsRecord::kSize, 0);
      want[kAsked[i].offset] = static_cast<std::uint8_t>(value & 0xFF);
      want[kAsked[i].offset + 1] = static_cast<std::uint8_t>(value >> 8);
      EXPECT_EQ(asBytes(record.toBytes()), want) << value;
    }
  }
}

// The field a row names is the layout's field of that name, which is how
// dukeview finds the value it checks against the row's range.
TEST(SettingsParameters, NameANumberFieldOfTheLayout) {
  for (const duke::SettingParameter& p : duke::settingsParameters()) {
    SCOPED_TRACE(p.field);
    duke::SettingsRecord record;
    // The other fields of the new record stay 0, so a maximum other than 0 shows that the name
    // leads to the field that store() wrote.
    p.store(record, p.maximum);
    EXPECT_EQ(duke::numberNamed(record, p.field), std::optional<std::int64_t>(p.maximum));
  }
  EXPECT_EQ(duke::numberNamed(duke::SettingsRecord{}, "extraText"), std::nullopt) << "a text";
  EXPECT_EQ(duke::numberNamed(duke::SettingsRecord{}, "noSuchField"), std::nullopt);
}

// Every default but maxPlayers is the value the prompt recommends.
TEST(SettingsParameters, RecommendedAnswersGiveTheDefaultsButThirtyPlayers) {
  // Starting from the defaults keeps the fields that no question asks about. Only the asked ones
  // are overwritten, which is why the result can be compared with the complete default record.
  duke::SettingsRecord record = duke::makeDefaultSettings();
  for (const duke::SettingParameter& p : duke::settingsParameters()) {
    // The search runs from the end, so an earlier bracket in the prompt does no harm. For a prompt
    // ending in "[30]" the substring starts after the "[" and is close - open - 1 = 2 characters
    // long, "30".
    const std::size_t open = p.prompt.rfind('[');
    const std::size_t close = p.prompt.rfind(']');
    ASSERT_NE(open, std::string_view::npos);
    p.store(record, static_cast<std::int16_t>(
                        std::stoi(std::string(p.prompt.substr(open + 1, close - open - 1)))));
  }
  Bytes want = duke::expected::defaultSettings();
  // maxPlayers is the first field. Its 30 is 0x001E, stored low byte first as 1E 00.
  want[0] = 0x1E;
  want[1] = 0x00;
  EXPECT_EQ(asBytes(record.toBytes()), want);
}

// The scripts, the benchmark and the install check read their answers from
// one file: it must stay the suggestions in asking order.
TEST(SettingsParameters, TheScriptsAnswersFileHoldsTheSuggestions) {
  const Bytes file = duke::testing::readBytes(ANSWERS_PATH);
  EXPECT_EQ(std::string(file.begin(), file.end()), duke::testing::recommendedAnswers());
}

TEST(CountryRecord, FirstRecordIsBrunswickHeldByComputerOne) {
  // These 23 bytes hold the name as a length byte, 0B, and eleven characters, "Brunswick" and two
  // blanks. The map column 14 (0E), the row 3 and eight zero bytes follow.
  Bytes want = hexBytes("01 0B 42 72 75 6E 73 77 69 63 6B 20 20 0E 03 00 00 00 00 00 00 00 00");
  want.push_back(0x0D);
  for (const char c : std::string("COMPUTER KING")) want.push_back(static_cast<std::uint8_t>(c));
  // Each ruler text fills 36 bytes whatever its length: 1 + 13 + 22 here and 1 + 10 + 25 for
  // "Computer 1". They start at offsets 23 and 59, and the record ends at 95.
  want.resize(want.size() + 22, 0);
  want.push_back(0x0A);
  for (const char c : std::string("Computer 1")) want.push_back(static_cast<std::uint8_t>(c));
  want.resize(want.size() + 25, 0);
  ASSERT_EQ(want.size(), 95u);
  EXPECT_EQ(asBytes(duke::makeCountryRecord(1).toBytes()), want);
}

TEST(CountryRecord, AllTenMatchTheCountryTable) {
  std::set<std::pair<int, int>> positions;
  for (std::int16_t n = 1; n <= 10; ++n) {
    const duke::CountryRecord record = duke::makeCountryRecord(n);
    const Bytes bytes = asBytes(record.toBytes());
    EXPECT_EQ(bytes, duke::expected::countryRecord(n)) << "country " << n;
    EXPECT_GE(record.mapColumn, 1);
    EXPECT_LE(record.mapColumn, 44);
    EXPECT_GE(record.mapRow, 1);
    EXPECT_LE(record.mapRow, 14);
    // A set drops a repeated pair, so ten entries remain only when the ten positions all differ.
    positions.insert({record.mapColumn, record.mapRow});
  }
  EXPECT_EQ(positions.size(), 10u) << "two countries share a map position";

  // The twelve-character padded name keeps eleven: no space after Brandenburg.
  const Bytes second = asBytes(duke::makeCountryRecord(2).toBytes());
  // Offsets 1 to 12 are the length byte and the eleven characters. Offset 13 already holds the map
  // column, so a twelfth character would overwrite it.
  EXPECT_EQ(Bytes(second.begin() + 1, second.begin() + 13),
            hexBytes("0B") + textBytes("Brandenburg"));
  const Bytes tenth = asBytes(duke::makeCountryRecord(10).toBytes());
  // "Computer 10" is one character longer than the other aliases, so its length byte is 0B and its
  // text ends before offset 71. The 24 bytes left of the 36 must be zero.
  EXPECT_EQ(Bytes(tenth.begin() + 59, tenth.begin() + 71),
            hexBytes("0B") + textBytes("Computer 10"));
  EXPECT_TRUE(std::all_of(tenth.begin() + 71, tenth.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(MessageRecord, IsBlankWithComputerAsItsLongText) {
  const Bytes bytes = asBytes(duke::makeMessageRecord().toBytes());
  // Fatal, since the slices below would run past the end of a shorter record. They name the bytes
  // that are not plain zeros, and the last comparison covers the whole record.
  ASSERT_EQ(bytes.size(), 653u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 3), hexBytes("00 01 00"));
  EXPECT_EQ(Bytes(bytes.begin() + 38, bytes.begin() + 40), hexBytes("01 00"));
  EXPECT_EQ(Bytes(bytes.begin() + 40, bytes.begin() + 49), hexBytes("08") + textBytes("Computer"));
  EXPECT_EQ(bytes, duke::expected::messageRecord());  // zero everywhere else
}

TEST(GeneralRecord, IsNotAvailThenTwoFlags) {
  // Two zero bytes, then the length 0A and the ten characters of "<NotAvail>". Zeros fill up to
  // offset 110, where the six closing bytes bring the record to 116.
  Bytes want = hexBytes("00 00 0A") + textBytes("<NotAvail>");
  want.resize(110, 0);
  want = want + hexBytes("01 01 00 00 00 00");
  EXPECT_EQ(asBytes(duke::makeGeneralRecord().toBytes()), want);
}

struct CellCase {
  int column;
  int row;
  std::string line;   // the map source line of that row
  const char* first;  // the cell's first eight bytes; the other forty are 0
};

// After the first byte come the map value, the symbol twice, each time as a length byte and a
// character, the display code and the cell kind. Column 4 of "12 8" is the character "8", which
// gives value 08, 01 38 twice, code 0E and kind 00.
TEST(MapCell, TakesValueSymbolAndMarksFromItsCharacterAndPosition) {
  const duke::CountryTable countries = duke::makeCountryTable();
  // Thirteen ones put the 3 in column 14, at index 13. Reading one place too early would give
  // value 1, and one place too late would find no character.
  const std::string line3With3 = std::string(13, '1') + "3";
  const std::string line7With5 = std::string(21, '1') + "5";
  // The digits 1 to 9 tried here stand for themselves. A 0, a blank, another character or a
  // missing one gives value 0A, with display code 0B on most cells. At (22, 7) the code is 0F for
  // value 05 and value 0A alike.
  const CellCase cases[] = {
      {1, 1, "12 8", "01 01 01 31 01 31 01 00"},
      {2, 1, "12 8", "01 02 01 32 01 32 02 00"},
      {3, 1, "12 8", "01 0A 01 20 01 20 0B 00"},  // a blank is a character
      {4, 1, "12 8", "01 08 01 38 01 38 0E 00"},
      {5, 1, "12 8", "01 0A 00 00 00 00 0B 00"},  // no character: empty symbol
      {1, 1, "0", "01 0A 01 30 01 30 0B 00"},
      {1, 1, "9", "01 09 01 39 01 39 09 00"},
      {1, 1, "7", "01 07 01 37 01 37 07 00"},
      {1, 1, "x", "01 0A 01 78 01 78 0B 00"},
      {1, 1, "\xFF", "01 0A 01 FF 01 FF 0B 00"},
      {1, 1, "\n", "01 0A 01 0A 01 0A 0B 00"},
      {14, 3, line3With3, "01 03 01 5E 01 5E 03 02"},
      {14, 3, "12", "01 0A 01 5E 01 5E 0B 02"},  // "^" even where the line has no character
      {22, 7, line7With5, "01 05 01 40 01 40 0F 01"},
      {22, 7, "", "01 0A 01 40 01 40 0F 01"},
      {41, 9, "", "01 0A 01 5E 01 5E 0B 02"},
      {20, 8, std::string(20, '8'), "01 08 01 5E 01 5E 0E 02"},
  };
  for (const CellCase& c : cases) {
    Bytes want = hexBytes(c.first);
    want.resize(48, 0);
    EXPECT_EQ(asBytes(duke::makeMapCell(c.column, c.row, c.line, countries).toBytes()), want)
        << "cell (" << c.column << ", " << c.row << ") of line \"" << c.line << '"';
  }
}

// The "^" comes from the country records themselves, cellKind 2 from the
// fixed positions.
TEST(MapCell, MarksTheCountriesOfTheTableItIsGiven) {
  duke::CountryTable countries = duke::makeCountryTable();
  // The table is indexed by country number, so this moves country 1, Brunswick, from (14, 3) to
  // (1, 1).
  countries[1].mapColumn = 1;
  countries[1].mapRow = 1;
  // The cell now shows "^" (5E), but its kind stays 00 because (1, 1) is not one of the fixed
  // positions.
  Bytes moved = hexBytes("01 01 01 5E 01 5E 01 00");
  moved.resize(48, 0);
  EXPECT_EQ(asBytes(duke::makeMapCell(1, 1, "1", countries).toBytes()), moved);
  // The cell that Brunswick left shows its own "3" (33) again and still has kind 02.
  Bytes left = hexBytes("01 03 01 33 01 33 03 02");
  left.resize(48, 0);
  EXPECT_EQ(asBytes(duke::makeMapCell(14, 3, std::string(13, ' ') + "3", countries).toBytes()),
            left);
}

TEST(NewsBanner, IsFourCrLfLinesWithMonthDayYear) {
  const std::string stars(51, '*');
  const struct {
    duke::CalendarDate date;
    std::string log;
  } cases[] = {
      {{1996, 3, 7},
       stars + "\r\n*********  GAME INITIALIZED ON 3/7/1996  *********\r\n" + stars + "\r\n\r\n"},
      {{1999, 12, 25},
       stars + "\r\n*********  GAME INITIALIZED ON 12/25/1999  *********\r\n" + stars + "\r\n\r\n"},
      {{2000, 10, 1},
       stars + "\r\n*********  GAME INITIALIZED ON 10/1/2000  *********\r\n" + stars + "\r\n\r\n"},
  };
  ASSERT_EQ(cases[0].log.size(), 160u);
  ASSERT_EQ(cases[1].log.size(), 162u);
  for (const auto& c : cases) {
    GameFolder folder;
    const std::string name = (folder / "NEWS.DAT").string();
    duke::TextFile log;
    ASSERT_EQ(log.create(name.c_str()), duke::kOk);
    duke::writeNewsBanner(log, c.date);
    // The file is read back only after a close that returned kOk, so the comparison sees the
    // finished file.
    ASSERT_EQ(log.close(), duke::kOk);
    const Bytes got = folder.get("NEWS.DAT");
    EXPECT_EQ(got, textBytes(c.log)) << c.date.month << '/' << c.date.day << '/' << c.date.year;
    // The end of the third line and the empty fourth line.
    EXPECT_EQ(Bytes(got.end() - 4, got.end()), hexBytes("0D 0A 0D 0A"));
  }
}

// Every record reads itself back: a stored form of the oracle decodes and
// encodes again byte for byte, and a record whose fields all differ (so a
// field read from a neighbour's offset shows) survives the trip.
template <typename Record>
void expectReadsBack(const Bytes& stored, const Record& distinct) {
  duke::RecordBytes<Record::kSize> bytes{};
  // This must come before the copy, which would write past the fixed-size array if the stored form
  // were longer. A failure leaves only this function, so a caller's loop goes on.
  ASSERT_EQ(stored.size(), bytes.size());
  std::copy(stored.begin(), stored.end(), bytes.begin());
  EXPECT_EQ(asBytes(Record::fromBytes(bytes).toBytes()), stored);
  EXPECT_TRUE(Record::fromBytes(distinct.toBytes()) == distinct);
}

TEST(RecordsReadBack, Settings) {
  duke::SettingsRecord r;
  // Each step adds 3 to the low byte and 2 to the high byte: 0x0101, 0x0304, 0x0507, up to 0x1925
  // for the thirteenth field. No two fields share a low or a high byte, and the values stay within
  // 16 bits.
  std::int16_t next = 0x0101;
  for (std::int16_t* field :
       {&r.maxPlayers, &r.initialGold, &r.brigandsPerManAtArms, &r.brigandsPerSpace,
        &r.brigandsOnMap, &r.extraNumber, &r.treacheryPerDay, &r.manAtArmsCost,
        &r.keepAttacksPerDay, &r.duelsPerDay, &r.initialSwordsmanship, &r.initialLeadership,
        &r.initialReputation}) {
    *field = next;
    next = static_cast<std::int16_t>(next + 0x0203);
  }
  // None of these three fits in 16 bits, so a lost upper half or sign would show. The four bytes
  // of 0x01020304 also differ, which shows a wrong byte order.
  r.initialPeasants = -70000;
  r.initialMenAtArms = 0x01020304;
  r.initialWheat = 123456;
  // A text at full capacity reaches the last byte of its field, so a capacity or offset that is
  // off by one shows.
  r.extraText = std::string(duke::SettingsRecord::kExtraTextCapacity, 'x');
  r.extraFlag = 0xEE;
  expectReadsBack(duke::expected::defaultSettings(), r);
  EXPECT_TRUE(duke::SettingsRecord::fromBytes(duke::makeDefaultSettings().toBytes()) ==
              duke::makeDefaultSettings());
}

TEST(RecordsReadBack, Country) {
  duke::CountryRecord r;
  r.status = 7;
  r.name = std::string(duke::CountryRecord::kNameCapacity, 'n');
  r.mapColumn = 44;
  r.mapRow = 14;
  // Negative and positive numbers alternate, so a sign lost in decoding or a swap of neighbours
  // shows.
  r.numbers = {-1, 2, 300, -4000};
  r.rulerName = std::string(duke::CountryRecord::kRulerCapacity, 'r');
  r.rulerAlias = "alias";
  for (int n = 1; n <= 10; ++n) expectReadsBack(duke::expected::countryRecord(n), r);
}

TEST(RecordsReadBack, Message) {
  duke::MessageRecord r;
  r.status = 2;
  r.flag = 3;
  r.shortText = std::string(duke::MessageRecord::kShortTextCapacity, 's');
  r.number = -5;
  r.longText = std::string(duke::MessageRecord::kLongTextCapacity, 'l');
  // The full third line stands between short ones, so a line that ran over its field would damage
  // "four".
  r.lines = {"one", "two", std::string(duke::MessageRecord::kLineCapacity, '3'), "four", "five"};
  r.tailNumber = 0x7FFF;
  expectReadsBack(duke::expected::messageRecord(), r);
}

TEST(RecordsReadBack, MapCell) {
  duke::MapCell r;
  r.status = 9;
  r.mapValue = 10;
  r.symbolCopy = "a";
  r.symbol = "b";
  r.displayCode = 11;
  r.cellKind = duke::CellKind::country;
  r.shortText = std::string(duke::MapCell::kShortTextCapacity, 't');
  r.tailNumbers = {-2, 3};
  // Column 14 of this line is the "3" after thirteen ones, so the stored form is that of a
  // country's cell.
  expectReadsBack(duke::expected::mapCell(14, 3, std::string(13, '1') + "3"), r);
  EXPECT_TRUE(duke::MapCell::lengthsFit(r.toBytes()));
  duke::RecordBytes<duke::MapCell::kSize> source{};
  // The character "1" is byte 49. Taken as a length, it exceeds even the whole 48-byte cell.
  source.fill('1');  // digits of a map source, far above any length byte
  EXPECT_FALSE(duke::MapCell::lengthsFit(source));
}

TEST(RecordsReadBack, General) {
  duke::GeneralRecord r;
  r.headNumber = -300;
  r.texts = {"first", std::string(duke::GeneralRecord::kTextCapacity, 'g'), "third"};
  r.flags = {4, 5};
  r.tailNumbers = {6, -7};
  // The whole file is passed as one stored record, so the size check in expectReadsBack also
  // requires that it holds exactly one.
  expectReadsBack(duke::expected::generalFile(), r);
}

}  // namespace
