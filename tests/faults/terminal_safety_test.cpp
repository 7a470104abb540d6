// Whatever is typed at a dukedit prompt, the terminal receives only glyphs
// and the program's own plain sequences, the screen stays where it was, and
// the line still edits by the keys of line_input.hpp: every byte 0x00-0xFF (but the
// interrupt character) and a set of hostile escape sequences, then Esc, 30
// and Enter give the answer 30.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/fault_fixtures.hpp"
#include "support/pty_screen.hpp"
#include "support/screens.hpp"
#include "support/terminal_bytes.hpp"

namespace {

using namespace duke::testing;

constexpr const char* kFirstPrompt = "Maximum number of players (10-100) [30] : ";
constexpr const char* kSecondPrompt =
    "Amount of Gold Florins new players start with (0-10000) [1000] : ";

struct Locale {
  const char* name;
  const char* value;
  bool unicode;
};

// The test's name in ctest's list: the locale, not the struct's bytes.
void PrintTo(const Locale& locale, std::ostream* os) { *os << locale.value; }

class TypedAtAPrompt : public ::testing::TestWithParam<Locale> {};

TEST_P(TypedAtAPrompt, ReachesTheTerminalOnlyAsGlyphsAndLeavesTheLineEditable) {
  const Locale& locale = GetParam();
  GameFolder game;
  game.put("MAPDATA.DAT", std::string(kMapSource));
  PtyScreen terminal(25, 80);
  terminal.locale = locale.value;
  terminal.spawn({DUKEDIT_PATH}, game.path().c_str());
  ASSERT_TRUE(terminal.waitForKeyWait());
  const std::string banner = terminal.row(1);

  // Every byte in order. 0x03 is the interrupt character: it would end the
  // run, as it must. Up to 0x1F nothing is taken but Enter (an empty line:
  // the attempt goes on one row down); 0x20-0x7E are typed, 0x7F erases the
  // last of them; 0x80-0xFF are no whole characters and are dropped.
  std::string keys;
  for (int byte = 0x00; byte <= 0xFF; ++byte) {
    if (byte != 0x03) keys += static_cast<char>(byte);
  }
  terminal.send(keys);
  ASSERT_TRUE(terminal.waitForKeyWait());
  std::string typed;
  for (char c = 0x20; c < 0x7E; ++c) typed += c;  // 94 characters from column 1 of row 9
  EXPECT_EQ(terminal.row(9), typed.substr(0, 80));
  EXPECT_EQ(terminal.row(10).substr(0, 14), typed.substr(80));
  EXPECT_EQ(terminal.cursor(), std::make_pair(10, 15));

  // Sequences a terminal would act on, were they passed through: each is
  // dropped whole, and the line and the cursor stay as they were.
  terminal.send(
      "\x1b]0;title\x07"      // window title (OSC, BEL)
      "\x1b]52;c;aGk=\x1b\\"  // clipboard (OSC, ST)
      "\x1b[H\x1b[2J"         // home, clear
      "\x1b[31m\x1b[0m"       // colours
      "\x1b[?25l\x1b[?7l"     // cursor off, autowrap off
      "\x1b[6n"               // a cursor position query
      "\x1b"
      "c"               // reset (taken as Alt-c)
      "\x1bP1$r\x1b\\"  // a device control string
      "\x1b[1;5A\x1bOP\x1b[15~");
  ASSERT_TRUE(terminal.waitForKeyWait());
  EXPECT_EQ(terminal.cursor(), std::make_pair(10, 15));
  EXPECT_EQ(terminal.row(1), banner) << "the screen moved";

  // Esc alone (after its silence) erases the line; the rows above a wrap
  // keep what they show.
  terminal.send("\x1b");
  ASSERT_TRUE(terminal.waitForKeyWait());
  EXPECT_EQ(terminal.cursor(), std::make_pair(10, 1));
  terminal.send("30\r");
  ASSERT_TRUE(terminal.waitForKeyWait());
  EXPECT_EQ(terminal.row(8).substr(0, 42), kFirstPrompt);
  EXPECT_EQ(terminal.row(10).substr(0, 3), "30 ");
  EXPECT_EQ(terminal.row(11).substr(0, std::string_view(kSecondPrompt).size()), kSecondPrompt);
  EXPECT_EQ(terminal.row(1), banner);

  // The rest of the answers: the accepted 30 is in GLOB.DAT.
  std::string rest = recommendedAnswers().substr(3);
  for (char& c : rest) {
    if (c == '\n') c = '\r';
  }
  terminal.send(rest);
  ASSERT_EQ(terminal.waitForExit(), 0);
  const Bytes settings = game.get("GLOB.DAT");
  ASSERT_EQ(settings.size(), 82u);
  EXPECT_EQ(settings[0], 30);
  EXPECT_EQ(settings[1], 0);

  EXPECT_EQ(foreignTerminalBytes(terminal.received(), locale.unicode, 80, 25), "");
}

INSTANTIATE_TEST_SUITE_P(Locales, TypedAtAPrompt,
                         ::testing::Values(Locale{"Utf8", "C.UTF-8", true},
                                           Locale{"Plain", "C", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
