// The one escaping of names and texts that messages echo: printable text and
// well-formed UTF-8 as they are, every byte a terminal could act on as \xHH.
#include "files/shown_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace duke {
namespace {

struct ShownCase {
  const char* what;
  // A std::string because the NUL row needs an explicit length: from a bare literal, "a\0b" would
  // end after the "a".
  std::string name;
  // The doubled backslash in a row is one backslash in the result, so byte 0x07 must come out as
  // four characters, with two upper-case hex digits.
  std::string shown;
};

TEST(ShownName, EscapesEveryControlAndNothingElse) {
  // Literals such as "x\x9b" "2J" are split because a hex escape takes in every hex digit after
  // it, here the 2. C2 9B decodes to U+009B, a C1 control, so both its bytes are escaped; C2 A0 is
  // U+00A0 and passes unchanged.
  const ShownCase cases[] = {
      {"plain", "MAPDATA.DAT", "MAPDATA.DAT"},
      {"empty", "", ""},
      {"space, backslash and tilde kept", "a b\\c~", "a b\\c~"},
      {"ESC and BEL, C0", "x\x1b]0;t\x07", "x\\x1B]0;t\\x07"},
      {"NUL", std::string("a\0b", 3), "a\\x00b"},
      {"line ends", "one\ntwo\r", "one\\x0Atwo\\x0D"},
      {"DEL", "a\x7f", "a\\x7F"},
      {"C1 byte alone",
       "x\x9b"
       "2J",
       "x\\x9B2J"},
      {"C1 in UTF-8",
       "x\xc2\x9b"
       "2J",
       "x\\xC2\\x9B2J"},
      {"first and last C1 in UTF-8", "\xc2\x80\xc2\x9f", "\\xC2\\x80\\xC2\\x9F"},
      {"NBSP, the first character after C1, kept", "\xc2\xa0", "\xc2\xa0"},
      {"UTF-8 of two, three and four bytes kept", "\xc5\x82\xe2\x82\xac\xf0\x9f\x98\x80",
       "\xc5\x82\xe2\x82\xac\xf0\x9f\x98\x80"},
      {"a Latin-1 byte is no UTF-8", "caf\xe9", "caf\\xE9"},
      {"truncated sequence", "a\xe2\x82", "a\\xE2\\x82"},
      {"overlong form of '/'", "\xc0\xaf", "\\xC0\\xAF"},
      {"overlong form of C1 U+009B", "\xe0\x82\x9b", "\\xE0\\x82\\x9B"},
      {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"a lone continuation byte", "\x80", "\\x80"},
  };
  for (const ShownCase& c : cases) {
    // EXPECT lets the remaining rows run after a mismatch, and the label tells which row failed.
    EXPECT_EQ(shownName(c.name), c.shown) << c.what;
  }
}

}  // namespace
}  // namespace duke
