// A script's bytes to keys: line ends, a last line without one, byte-order
// marks and UTF-16 answer files, in whatever pieces the reads deliver them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_source.hpp"
#include "support/bytes.hpp"

namespace duke {
namespace {

using testing::utf16Of;
using testing::utf16WithMark;

// The name doubles as the test's suffix, so it must be unique and hold only letters, digits or
// underscores. In the expected keys each line end is a single CR, and a broken UTF-16 character is
// EF BF BD, the UTF-8 form of U+FFFD.
struct ScriptCase {
  const char* name;
  std::string script;
  std::string keys;
};

// GoogleTest finds this by the argument's namespace, so it must stay in the same one as
// ScriptCase; failures then show the name instead of a dump of the struct.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// Feeds the script to one ScriptText in pieces of the given size, which must not be 0 or the loop
// would never advance. An empty script skips the loop and tests finish alone.
std::string keysOf(const std::string& script, std::size_t piece) {
  ScriptText text;
  std::vector<std::uint8_t> keys;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(script.data());
  for (std::size_t at = 0; at < script.size(); at += piece) {
    // The last piece may be shorter: the 8 bytes of "30\n1000\n" in threes go in as 3, 3 and 2.
    text.decode(std::span<const std::uint8_t>(bytes + at, std::min(piece, script.size() - at)),
                keys);
  }
  // Only here is the end of the script known, so the Enter missing after "30\n1000" can come no
  // earlier; likewise a lone EF might until now have been the start of a mark.
  text.finish(keys);
  return std::string(keys.begin(), keys.end());
}

// clang-format off
const ScriptCase kCases[] = {
  {"LineFeeds",                 "30\n1000\n",                     "30\r1000\r"},
  {"CarriageReturnLineFeeds",   "30\r\n1000\r\n",                 "30\r1000\r"},
  {"CarriageReturns",           "30\r1000\r",                     "30\r1000\r"},
  {"BlankLinesStayLines",       "\n\r\n\r\r\n",                   "\r\r\r\r"},
  {"LastLineWithoutLineEnd",    "30\n1000",                       "30\r1000\r"},
  {"LastLineOfBlanksOnly",      "30\n  ",                         "30\r  \r"},
  {"EmptyScript",               "",                               ""},
  {"BytesAsTheyStand",          "\x82\x7f\t\x1a\n",               "\x82\x7f\t\x1a\r"},
  {"Utf8MarkSkipped",           "\xEF\xBB\xBF" "30\r\n1000",      "30\r1000\r"},
  {"Utf8MarkOnly",              "\xEF\xBB\xBF",                   ""},
  {"Utf8MarkLaterIsBytes",      "30\n\xEF\xBB\xBF" "1",           "30\r\xEF\xBB\xBF" "1\r"},
  {"Utf8TextIsBytes",           "3\xC3\xA9\n",                    "3\xC3\xA9\r"},
  {"HalfAUtf8Mark",             "\xEF\xBB" "1\n",                 "\xEF\xBB" "1\r"},
  {"AMarksFirstByteAlone",      "\xEF",                           "\xEF\r"},
  {"NoUtf16MarkFF",             "\xFF" "1\n",                     "\xFF" "1\r"},
  {"NoUtf16MarkFE",             "\xFE",                           "\xFE\r"},
  {"Utf16LittleEndian",         utf16WithMark(u"30\r\n1000\r\n"),        "30\r1000\r"},
  {"Utf16BigEndian",            utf16WithMark(u"30\r\n1000\r\n", true),  "30\r1000\r"},
  {"Utf16WithoutFinalLineEnd",  utf16WithMark(u"30\r\n1000"),            "30\r1000\r"},
  {"Utf16LineFeedsAndReturns",  utf16WithMark(u"1\n2\r3\r\n"),           "1\r2\r3\r"},
  {"Utf16MarkOnly",             utf16WithMark(u""),                      ""},
  // A character code page 437 has becomes its code; one it lacks gives its
  // UTF-8 bytes, as the same text saved as UTF-8 does.
  {"Utf16Cp437Characters",      utf16WithMark(u"3\u00e9\u2502\u00a0\n"), "3\x82\xB3\xFF\r"},
  {"Utf16WithoutCp437Code",     utf16WithMark(u"30\u20ac\n"),            "30\xE2\x82\xAC\r"},
  {"Utf16SurrogatePair",        utf16WithMark(u"1\U0001F600\n"),         "1\xF0\x9F\x98\x80\r"},
  {"Utf16LoneLowSurrogate",     utf16WithMark(u"1\xDC00" u"2\n"),        "1\xEF\xBF\xBD" "2\r"},
  {"Utf16LoneHighSurrogate",    utf16WithMark(u"1\xD800" u"2\n"),        "1\xEF\xBF\xBD" "2\r"},
  {"Utf16CutInACharacter",      utf16WithMark(u"12") + "3",              "12\xEF\xBF\xBD\r"},
  {"Utf16CutInAPair",           utf16WithMark(u"1\xD83D"),               "1\xEF\xBF\xBD\r"},
  {"Utf16LaterMarkHasNoCode",   utf16WithMark(u"1\uFEFF\n"),             "1\xEF\xBB\xBF\r"},
};
// clang-format on

class ScriptTextForms : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptTextForms, GiveTheKeysOfTheTextInAnyPieces) {
  const ScriptCase& c = GetParam();
  // The size exceeds every script in the table, so each nonempty one arrives in a single decode
  // call.
  EXPECT_EQ(keysOf(c.script, 65536), c.keys) << "at once";
  // A pipe may deliver a mark, a line end or a character in two reads.
  for (const std::size_t piece : {1, 2, 3}) {
    // Pieces of 1 part every CR from its LF, and the LF must not count as a second Enter; pieces
    // of 3 also cut UTF-16 units in half, the first cut falling one byte after the mark.
    EXPECT_EQ(keysOf(c.script, piece), c.keys) << "in pieces of " << piece;
  }
}

// Names each test after its row, such as LineFeeds, where the default would be an index.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTextForms, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Control codes such as 1A and 7F are included: in UTF-16 text they must pass through unchanged,
// as they do in a plain byte script.
TEST(ScriptTextForms, AllUtf16CharactersBelow0x80AreTheirOwnKeys) {
  std::u16string text;
  std::string keys;
  for (char16_t u = 1; u < 0x80; ++u) {
    // Both would come out as 0D, so they cannot stand for themselves; the line end is added once,
    // after the loop.
    if (u == u'\r' || u == u'\n') continue;
    text += u;
    keys += static_cast<char>(u);
  }
  // 7 is odd, so every second cut falls inside a two-byte unit.
  EXPECT_EQ(keysOf(utf16WithMark(text + u"\r\n"), 7), keys + "\r");
  EXPECT_EQ(keysOf(utf16WithMark(utf16Of("42")), 1), "42\r");
}

}  // namespace
}  // namespace duke
