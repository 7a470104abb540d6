// Terminal bytes to key codes: what each key of a real terminal becomes.
#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duke {
namespace {

// Marks a pause of the terminal long enough to end a lone Esc.
const std::string kSilence = "<silence>";

// One decoder takes all the parts, so a sequence or character begun in one part goes on in the
// next; a new part alone is not a pause. Nothing is flushed at the end: a case that expects a lone
// Esc has to close with kSilence.
std::vector<int> decode(const std::vector<std::string>& parts, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  std::vector<int> keys;
  for (const std::string& part : parts) {
    if (part == kSilence) {
      decoder.silence(keys);
      continue;
    }
    // Where char is signed, the byte C3 reads as -61; the cast hands it over as 195.
    for (const char byte : part) decoder.feed(static_cast<std::uint8_t>(byte), keys);
  }
  return keys;
}

// The final "x" in rows that expect nothing else proves the decoder is idle again: a sequence
// ended too early would leak its tail as keys, one ended too late would swallow the x.
struct DecodeCase {
  const char* what;
  std::vector<std::string> bytes;
  std::vector<int> keys;
};

// Character rows work through Unicode: C3 A9 is U+00E9, which code page 437 holds at 82. The
// overlong C0 AF and E0 81 81 would come out as '/' and 'A' if their bits were merely joined, so
// the row fails for a decoder that skips the check.
TEST(KeyDecoder, TerminalBytesBecomeTheKeysOfTheLineInput) {
  const std::vector<DecodeCase> cases = {
      {"printable ASCII", {"a1 ~"}, {'a', '1', ' ', '~'}},
      {"DEL and BS are both Backspace", {"\x7f\x08"}, {0x08, 0x08}},
      {"Enter arrives as CR", {"\r"}, {0x0D}},
      {"editing and ignored control keys pass as their codes",
       {"\x01\x04\x06\x13\x1a\x03\x09\x0a\x1c"},
       {0x01, 0x04, 0x06, 0x13, 0x1A, 0x03, 0x09, 0x0A, 0x1C}},
      {"Ctrl-Space has no character code", {std::string(1, '\0'), "x"}, {'x'}},
      {"Esc alone after a silence", {"\x1b", kSilence}, {0x1B}},
      {"Esc pressed twice", {"\x1b\x1b", kSilence}, {0x1B, 0x1B}},
      {"Esc then Enter at once", {"\x1b\r"}, {0x1B, 0x0D}},
      {"silence with nothing pending", {kSilence, "a", kSilence}, {'a'}},
      {"arrow keys, CSI and SS3", {"\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOB\x1bOC\x1bOD", "x"}, {'x'}},
      {"Home and End", {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1bOH\x1bOF", "x"}, {'x'}},
      {"Ins Del PgUp PgDn", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "x"}, {'x'}},
      {"F1-F4 and F5-F12", {"\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[24~", "x"}, {'x'}},
      {"modified keys", {"\x1b[1;5A\x1b[127;5u\x1b[1;2P\x1b[3;5~\x1bO2P\x1bO1;5Q", "x"}, {'x'}},
      {"Linux console F1-F5", {"\x1b[[A\x1b[[E", "x"}, {'x'}},
      {"Alt and a key, Alt and an arrow",
       {"\x1b"
        "a\x1b\x1b[A\x1b\x1bOB",
        "x"},
       {'x'}},
      {"a late cursor position report", {"1\x1b[24;1R", "2"}, {'1', '2'}},
      {"colour replies ended by BEL and by ST",
       {"\x1b]11;rgb:0000/0000/0000\x07\x1bP1$r0m\x1b\\", "x"},
       {'x'}},
      {"a sequence cut off by a silence is dropped", {"\x1b[1;", kSilence, "5"}, {'5'}},
      {"a control byte breaks a sequence and counts", {"\x1b[1\r"}, {0x0D}},
      {"an Esc inside a sequence starts a new one", {"\x1b[1\x1b", kSilence}, {0x1B}},
      {"UTF-8 letters to code page 437", {"\xc3\xa9\xc3\xbc\xc3\x87"}, {0x82, 0x81, 0x80}},
      {"box and house glyphs to their codes", {"\xe2\x94\x80\xe2\x8c\x82"}, {0xC4, 0x7F}},
      {"characters code page 437 lacks are ignored", {"\xe2\x82\xac\xf0\x9f\x98\x80", "x"}, {'x'}},
      {"a lone continuation byte is ignored", {"\xa9", "x"}, {'x'}},
      {"a broken-off character is ignored", {"\xc3", "x"}, {'x'}},
      {"overlong forms and surrogates are ignored",
       {"\xc0\xaf\xe0\x81\x81\xed\xa0\x80", "x"},
       {'x'}},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
  }
}

// 82 is itself a code page 437 letter, yet here it gives no key, and E9 must not wait for
// continuation bytes as it would in UTF-8, or the 'a' would be lost.
TEST(KeyDecoder, OutsideUtf8HighBytesAreIgnored) {
  EXPECT_EQ(decode({"\xe9\x82"
                    "a"},
                   false),
            std::vector<int>{'a'});
}

TEST(KeyDecoder, PendingWhileAByteMayStillChangeTheKey) {
  KeyDecoder decoder(true);
  std::vector<int> keys;
  EXPECT_FALSE(decoder.pending());
  // Each prefix, from the bare Esc to the parameter 5, is still unfinished; only the final byte
  // 'A' settles it.
  for (const char byte : std::string("\x1b[1;5")) {
    decoder.feed(static_cast<std::uint8_t>(byte), keys);
    EXPECT_TRUE(decoder.pending());
  }
  decoder.feed('A', keys);
  EXPECT_FALSE(decoder.pending());
  // C3 announces a two-byte character, so no key can be known until A9 follows.
  decoder.feed(0xC3, keys);
  EXPECT_TRUE(decoder.pending());
  decoder.feed(0xA9, keys);
  EXPECT_FALSE(decoder.pending());
  // The one key is from C3 A9; Ctrl-Up before it added none.
  EXPECT_EQ(keys, std::vector<int>{0x82});
}

}  // namespace
}  // namespace duke
