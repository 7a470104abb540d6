// Stored numbers and texts, the text<->number rules and the error report.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "files/run_error.hpp"
#include "files/stored_forms.hpp"
#include "files/text_number.hpp"
#include "support/game_folder.hpp"

namespace {

using duke::testing::asBytes;
using duke::testing::Bytes;
using duke::testing::hexBytes;

TEST(StoredNumbers, AreLittleEndianTwosComplement) {
  // The puts cover offsets 0 to 8; the last byte is left alone and must keep its initial 0. 1000
  // is 0x03E8 and so is stored as E8 03, and -2 is 0xFFFE, stored as FE FF.
  duke::RecordBytes<10> r{};
  duke::put16(r, 0, -2);
  duke::put16(r, 2, 1000);
  duke::put32(r, 4, -1);
  duke::put8(r, 8, 255);
  EXPECT_EQ(asBytes(r), hexBytes("FE FF E8 03 FF FF FF FF FF 00"));
  EXPECT_EQ(duke::get16(r, 0), -2);
  EXPECT_EQ(duke::get16(r, 2), 1000);
  EXPECT_EQ(duke::get32(r, 4), -1);

  duke::RecordBytes<4> wide{};
  duke::put32(wide, 0, 100);  // a widened answer leaves the upper half 0
  EXPECT_EQ(asBytes(wide), hexBytes("64 00 00 00"));
}

struct StoreCase {
  const char* text;
  std::size_t capacity;
  const char* storedHex;  // length byte and the character bytes, then untouched filler
};

// Storage is filled with EE first: only the length byte and the kept
// characters may change.
TEST(ShortStringStore, KeepsTheFirstCapacityCharactersAndWritesNothingElse) {
  const StoreCase cases[] = {
      {"Brandenburg ", 11, "0B 42 72 61 6E 64 65 6E 62 75 72 67 EE"},
      {"abc", 5, "03 61 62 63 EE EE EE"},
      {"", 3, "00 EE EE EE EE"},
      {"xy", 1, "01 78 EE"},
      {"^", 1, "01 5E EE"},
  };
  // The capacity does not count the length byte. "Brandenburg " has twelve characters; with
  // capacity 11 the length byte is 0B, eleven letters follow at offsets 1 to 11, and offset 12
  // still holds the filler. The comparison is as long as the expected bytes, which therefore have
  // to fit in the 16 of the record.
  for (const StoreCase& c : cases) {
    duke::RecordBytes<16> r{};
    r.fill(0xEE);
    duke::putShortString(r, 0, c.text, c.capacity);
    const Bytes want = hexBytes(c.storedHex);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(want.size())), want)
        << '"' << c.text << "\" capacity " << c.capacity;
  }
}

TEST(ShortStringStore, ComputerKingInCapacity35TakesThirtySixBytes) {
  // The 22 bytes behind the text are zero because the record started as zero, not because the
  // store clears them.
  duke::RecordBytes<36> r{};
  duke::putShortString(r, 0, "COMPUTER KING", 35);
  Bytes want = {0x0D};
  for (const char c : std::string("COMPUTER KING")) want.push_back(static_cast<std::uint8_t>(c));
  want.resize(36, 0);
  EXPECT_EQ(asBytes(r), want);
}

TEST(ShortStringText, HoldsAtMost255Characters) {
  // The length is kept in one byte when stored, so 255 is the most it can say; a longer text is
  // cut instead of refused.
  EXPECT_EQ(duke::ShortString(std::string(300, 'a')).length(), 255u);
}

TEST(DecimalText, HasNoPlusSignLeadingZerosOrFill) {
  // INT64_MIN is the hard case: it has no positive counterpart in 64 bits, so a conversion that
  // first negates the number would overflow.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {10, "10"},
      {-25, "-25"},
      {1996, "1996"},
      {INT32_MAX, "2147483647"},
      {INT32_MIN, "-2147483648"},
      {INT64_MIN, "-9223372036854775808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(duke::decimalText(value), text) << value;
}

// A text that fails has value 0, so the flag, not the value, tells it from a real 0.
struct NumberCase {
  std::string text;
  bool ok;
  std::int32_t value;
  std::size_t failPosition;  // counted from 1; 0 when ok
};

TEST(TextToNumber, FollowsTheOneFormAndReportsWhereATextStopsFitting) {
  const NumberCase cases[] = {
      {"  42", true, 42, 0},
      {"+7", true, 7, 0},
      {"-3", true, -3, 0},
      {"007", true, 7, 0},
      {"$1F", true, 31, 0},
      {"$1f", true, 31, 0},
      {"-$10", true, -16, 0},
      {"2147483647", true, INT32_MAX, 0},
      {"-2147483648", true, INT32_MIN, 0},
      {"$FFFFFFFF", true, -1, 0},
      {"$7FFFFFFF", true, INT32_MAX, 0},
      {"$80000000", true, INT32_MIN, 0},
      {"  $0", true, 0, 0},
      {"", false, 0, 1},
      {" ", false, 0, 2},
      {"4 2", false, 0, 2},
      {"42 ", false, 0, 3},
      {"12a", false, 0, 3},
      {"\t5", false, 0, 1},  // only 0x20 counts as a blank
      {"2147483648", false, 0, 10},
      {"-2147483649", false, 0, 11},
      {"99999999999", false, 0, 10},
      {"$100000000", false, 0, 10},
      {"$", false, 0, 2},
      {"-", false, 0, 2},
      {"+", false, 0, 2},
      {"+-5", false, 0, 2},
      {"$-10", false, 0, 2},
      {"$G", false, 0, 2},
      {"$ 1", false, 0, 2},
      {"1$", false, 0, 2},
      {"--1", false, 0, 2},
  };
  // The position is that of the first character that does not fit, or one past the end if the text
  // stops too early: 1 for "", 2 for "$". In "2147483648" nine digits still fit and the tenth
  // passes the limit, giving 10; the sign in "-2147483649" makes that 11. Hexadecimal may use all
  // 32 bits, so "$FFFFFFFF" is -1, and only a ninth significant digit is too much.
  for (const NumberCase& c : cases) {
    const duke::NumberParse got = duke::textToNumber(c.text);
    EXPECT_EQ(got.ok, c.ok) << '"' << c.text << '"';
    EXPECT_EQ(got.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(got.failPosition, c.failPosition) << '"' << c.text << '"';
  }
}

TEST(ErrorReport, IsThreeDigitsAndAFourByFourHexLocationEndedByCrLf) {
  const struct {
    duke::IoResult code;
    duke::Location where;
    const char* report;
  } cases[] = {
      {5, {0x1A2B, 0x0042}, "Runtime error 005 at 1A2B:0042.\r\n"},
      {2, {0x0000, 0x0000}, "Runtime error 002 at 0000:0000.\r\n"},
      {101, {0xFFFF, 0xABCD}, "Runtime error 101 at FFFF:ABCD.\r\n"},
      {162, {0x00F0, 0x0F00}, "Runtime error 162 at 00F0:0F00.\r\n"},
  };
  // The code is decimal and filled with zeros to three digits, the location upper-case hexadecimal
  // filled to four on each side, so the report has the same length for all of these cases.
  for (const auto& c : cases) EXPECT_EQ(duke::formatErrorReport(c.code, c.where), c.report);
}

}  // namespace
