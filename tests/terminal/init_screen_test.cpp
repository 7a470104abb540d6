// dukeinit's screen on a real terminal, read back through libvterm: the
// complete screen at several sizes, in a UTF-8 and a plain locale, after
// earlier output, and a screen left as found when the first file fails.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <regex>
#include <string>
#include <vector>

#include "support/game_folder.hpp"
#include "support/pty_screen.hpp"
#include "support/screens.hpp"
#include "support/terminal_bytes.hpp"
#include "support/terminal_checks.hpp"

namespace duke::testing {
namespace {

void writeToTerminal(const std::string& bytes) {
  // In the child before exec: standard error is the terminal.
  if (::write(2, bytes.data(), bytes.size()) < 0) _exit(126);
}

struct ScreenCase {
  const char* name;
  int rows;
  int columns;
  bool reportNoSize;   // the pty says 0 x 0: the program takes 80 x 25
  std::string before;  // what the terminal showed before the program
  const char* locale;
  bool unicode;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class CompleteScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CompleteScreen, ShowsBannerAndProgressInTheirRows) {
  const ScreenCase& c = GetParam();
  GameFolder folder;
  folder.putBundledMap();
  PtyScreen pty(c.rows, c.columns);
  pty.locale = c.locale;
  pty.beforeExec = [&c] {
    if (c.reportNoSize) {
      struct winsize none {};
      ioctl(0, TIOCSWINSZ, &none);
    }
    writeToTerminal(c.before);
  };
  pty.spawn({DUKEINIT_PATH}, folder.path().c_str());
  ASSERT_EQ(pty.waitForExit(), 0);

  const std::vector<std::string> expected = completeScreen(c.unicode);
  for (int row = 1; row <= c.rows; ++row) {
    const std::string want = row <= 14 ? expected[static_cast<std::size_t>(row - 1)] : "";
    EXPECT_EQ(trimmed(pty.row(row)), want) << "row " << row;
  }
  EXPECT_EQ(pty.cursor(), std::make_pair(15, 1));
  EXPECT_EQ(pty.standardOutput(), "");
  EXPECT_EQ(
      foreignTerminalBytes(pty.received().substr(c.before.size()), c.unicode, c.columns, c.rows),
      "");
  if (!c.unicode) {
    for (const char byte : pty.received()) EXPECT_LT(static_cast<unsigned char>(byte), 0x80);
  }
}

std::string manyLines() {
  // ESC D rather than LF, which the terminal's ONLCR would turn into CR LF.
  std::string text;
  for (int i = 1; i <= 40; ++i)
    text += "earlier line " + std::to_string(i) +
            "\x1b"
            "D\r";
  return text + "\x1b[12;30H";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CompleteScreen,
    ::testing::Values(ScreenCase{"Standard80x25", 25, 80, false, "", "C.UTF-8", true},
                      ScreenCase{"Wider100x30", 30, 100, false, "", "C.UTF-8", true},
                      ScreenCase{"NoSizeReportedTakes80x25", 25, 80, true, "", "C.UTF-8", true},
                      ScreenCase{"AfterScrolledOutputWithCursorMidScreen", 25, 80, false,
                                 manyLines(), "C.UTF-8", true},
                      ScreenCase{"PlainLocaleShowsAsciiBox", 25, 80, false, "", "C", false}),
    [](const auto& info) { return std::string(info.param.name); });

// What the terminal showed before: two rows and a prompt, cursor after it.
const std::string kEarlier = "old row one\x1b[2;1Hold row two\x1b[3;1Hprompt$ ";

class SettingsCannotBeWritten : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.putBundledMap();
    fs::create_directory(folder_ / "GLOB.DAT");
    pty_.beforeExec = [] { writeToTerminal(kEarlier); };
  }
  GameFolder folder_;
  PtyScreen pty_{25, 80};
};

TEST_F(SettingsCannotBeWritten, LeavesTheScreenAsFoundAndReportsOnStandardOutput) {
  pty_.spawn({DUKEINIT_PATH}, folder_.path().c_str());
  ASSERT_EQ(pty_.waitForExit(), 5);
  EXPECT_TRUE(isReport(pty_.standardOutput(), 5)) << pty_.standardOutput();
  // Not one byte went to the terminal: nothing cleared, nothing moved.
  EXPECT_EQ(pty_.received(), kEarlier);
  EXPECT_EQ(trimmed(pty_.row(1)), "old row one");
  EXPECT_EQ(trimmed(pty_.row(2)), "old row two");
  EXPECT_EQ(pty_.cursor(), std::make_pair(3, 9));
  EXPECT_FALSE(folder_.has("PLAYER.DAT"));
}

TEST_F(SettingsCannotBeWritten, ReportShowsAtTheCursorWhenStandardOutputIsTheTerminal) {
  pty_.captureStdout = false;
  pty_.spawn({DUKEINIT_PATH}, folder_.path().c_str());
  ASSERT_EQ(pty_.waitForExit(), 5);
  EXPECT_EQ(trimmed(pty_.row(1)), "old row one");
  EXPECT_TRUE(std::regex_match(trimmed(pty_.row(3)), reportLine(5, "prompt\\$ ", "")))
      << pty_.row(3);
  EXPECT_EQ(pty_.cursor(), std::make_pair(4, 1));
}

TEST(LaterFailure, ReportFollowsEverythingShownWhenStandardOutputIsTheTerminal) {
  GameFolder folder;  // no MAPDATA.DAT
  PtyScreen pty(25, 80);
  pty.captureStdout = false;
  pty.spawn({DUKEINIT_PATH}, folder.path().c_str());
  ASSERT_EQ(pty.waitForExit(), 2);
  const std::vector<std::string> expected = completeScreen(true);
  for (int row = 1; row <= 8; ++row) {
    EXPECT_EQ(trimmed(pty.row(row)), expected[static_cast<std::size_t>(row - 1)]) << "row " << row;
  }
  EXPECT_TRUE(std::regex_match(trimmed(pty.row(9)), reportLine(2, "", ""))) << pty.row(9);
  EXPECT_EQ(pty.cursor(), std::make_pair(10, 1));
}

}  // namespace
}  // namespace duke::testing
