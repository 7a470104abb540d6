// dukedit on a real terminal (a pseudo-terminal read back through libvterm):
// the screens an operator sees, the keys a terminal sends, the interrupt.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/fault_fixtures.hpp"
#include "support/game_files.hpp"
#include "support/game_folder.hpp"
#include "support/proc.hpp"
#include "support/pty_screen.hpp"
#include "support/screens.hpp"
#include "support/terminal_checks.hpp"

namespace duke::testing {
namespace {

const std::string& prompt(std::size_t asked) { return questions().at(asked - 1).prompt; }
int afterPrompt(std::size_t asked) { return static_cast<int>(prompt(asked).size()) + 1; }

class EditorOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override { game.putBundledMap(); }
  void spawn() { pty.spawn({DUKEDIT_PATH}, game.path().c_str()); }
  // Types the keys and waits until the editor wants the next one.
  void type(const std::string& keys) {
    pty.send(keys);
    ASSERT_TRUE(pty.waitForKeyWait()) << "no key wait after " << keys;
  }
  std::string row(int r) const { return trimmed(pty.row(r)); }
  std::pair<int, int> cursor() const { return pty.cursor(); }  // {row, column}

  GameFolder game;
  PtyScreen pty{25, 80};
};

TEST_F(EditorOnTerminal, ARunWithTheRecommendedValuesShowsTheWholeDialogue) {
  const Day day = today();
  spawn();
  for (std::size_t asked = 1; asked <= questions().size(); ++asked) {
    SCOPED_TRACE(prompt(asked));
    ASSERT_TRUE(pty.waitForKeyWait());
    // Each prompt stands on its row before a key is read; GLOB.DAT stays
    // empty until the last answer is in.
    const int r = 7 + static_cast<int>(asked);
    EXPECT_EQ(row(r), trimmed(prompt(asked)));
    EXPECT_EQ(cursor(), std::make_pair(r, afterPrompt(asked)));
    EXPECT_EQ(game.get("GLOB.DAT").size(), 0u);
    pty.send(questions()[asked - 1].recommended + "\r");
  }
  ASSERT_EQ(pty.waitForExit(), 0);

  const std::vector<std::string> expected = finalScreenOfRecommendedRun();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), expected[static_cast<std::size_t>(r - 1)]) << r;
  EXPECT_EQ(cursor(), std::make_pair(25, 1));
  EXPECT_EQ(pty.standardOutput(), "");

  const GameBytes edited = readGame(game);
  EXPECT_EQ(edited.at("GLOB.DAT"), recommendedSettingsBytes());
  expectSameWorld(edited, cleanRun(DUKEINIT_PATH, std::nullopt), today() == day);
}

TEST_F(EditorOnTerminal, ARejectedAnswerIsErasedAndTheCursorReturnsAfterThePrompt) {
  spawn();
  ASSERT_TRUE(pty.waitForKeyWait());
  const std::pair<int, int> afterTheFirstPrompt = {8, afterPrompt(1)};

  type("abc 50\r");
  EXPECT_EQ(row(8), trimmed(prompt(1)));
  EXPECT_EQ(row(9), "");
  EXPECT_EQ(cursor(), afterTheFirstPrompt);

  // An empty line moves down; a number rejected on the lower row stays
  // there, and only the prompt's row is cleared.
  type("\r");
  EXPECT_EQ(cursor(), std::make_pair(9, 1));
  type("5\r");
  EXPECT_EQ(row(8), trimmed(prompt(1)));
  EXPECT_EQ(row(9), "5");
  EXPECT_EQ(cursor(), afterTheFirstPrompt);

  // 38 digits fill the prompt's row, 7 wrap onto the next; only the upper
  // part is erased.
  type(std::string(45, '1') + "\r");
  EXPECT_EQ(row(8), trimmed(prompt(1)));
  EXPECT_EQ(row(9), "1111111");
  EXPECT_EQ(cursor(), afterTheFirstPrompt);

  type("30\r");
  EXPECT_EQ(row(8), prompt(1) + "30");
  EXPECT_EQ(row(9), trimmed(prompt(2)));
  EXPECT_EQ(cursor(), std::make_pair(9, afterPrompt(2)));
}

TEST_F(EditorOnTerminal, OnTheBottomRowARejectedAnswerScrollsAndCtrlFRepeatsAnAnswer) {
  spawn();
  ASSERT_TRUE(pty.waitForKeyWait());
  type("30\r");
  // Ctrl-F and Enter give the previous line again.
  type("\x06\r");
  EXPECT_EQ(row(9), prompt(2) + "30");

  // Empty lines take the third answer down to the bottom row, so the
  // fourth prompt stands there.
  type(std::string(15, '\r') + "1\r");
  EXPECT_EQ(row(24), "1");
  EXPECT_EQ(row(25), trimmed(prompt(4)));
  EXPECT_EQ(cursor(), std::make_pair(25, afterPrompt(4)));

  type("abc\r");
  EXPECT_EQ(row(24), prompt(4) + "abc");
  EXPECT_EQ(row(25), "");
  EXPECT_EQ(cursor(), std::make_pair(25, afterPrompt(4)));

  type("40\r");
  EXPECT_EQ(row(23), prompt(4) + "abc");
  EXPECT_EQ(row(24), std::string(static_cast<std::size_t>(afterPrompt(4) - 1), ' ') + "40");
  EXPECT_EQ(row(25), trimmed(prompt(5)));

  std::string rest;
  for (std::size_t asked = 5; asked <= questions().size(); ++asked)
    rest += questions()[asked - 1].recommended + "\r";
  pty.send(rest);
  ASSERT_EQ(pty.waitForExit(), 0);
  Bytes expected = recommendedSettingsBytes();
  expected[2] = 0x1E;  // 30 gold florins, from the recalled answer
  expected[3] = 0x00;
  EXPECT_EQ(game.get("GLOB.DAT"), expected);
}

TEST_F(EditorOnTerminal, EveryLineInputKeyArrivesAndEscapeSequencesDoNothing) {
  spawn();
  ASSERT_TRUE(pty.waitForKeyWait());
  const std::string p = prompt(1);

  type("12");
  type("\x1b");  // Esc alone: the line is erased once the terminal is silent
  EXPECT_EQ(row(8), trimmed(p));
  EXPECT_EQ(cursor(), std::make_pair(8, afterPrompt(1)));

  // Cursor, editing, function and modified keys, and a late cursor report.
  type("34\x1b[D\x1bOA\x1b[3~\x1b[2~\x1b[H\x1bOP\x1b[15~\x1b[1;5C\x1b[24;80R");
  EXPECT_EQ(row(8), p + "34");
  EXPECT_EQ(cursor(), std::make_pair(8, afterPrompt(1) + 2));

  type("5\x13");  // Ctrl-S is Backspace, not flow control
  EXPECT_EQ(row(8), p + "34");
  type("\x7f");
  EXPECT_EQ(row(8), p + "3");
  type("\x08");
  EXPECT_EQ(row(8), trimmed(p));

  // Ctrl-Z, Ctrl-\, Ctrl-Q, Ctrl-O, Ctrl-V, Tab and Ctrl-J are ignored keys:
  // no suspend, no quit, no literal-next.
  type(
      "6\x1a\x1c\x11\x0f\x16\t\n"
      "7");
  EXPECT_EQ(row(8), p + "67");
  // A key sends its own echo and nothing more: no redraw of the line.
  const std::size_t sent = pty.received().size();
  type("8");
  EXPECT_EQ(pty.received().substr(sent), "8");
  type("\x7f");
  EXPECT_EQ(pty.received().substr(sent + 1), "\b \b");
  type("\x01");  // Ctrl-A erases the line
  EXPECT_EQ(row(8), trimmed(p));

  type("\xc3\xa9");  // a UTF-8 letter is its code page 437 character
  EXPECT_EQ(row(8), p + "\xc3\xa9");
  type("\x1b");
  type("99\r");
  EXPECT_EQ(row(8), p + "99");
  EXPECT_EQ(cursor(), std::make_pair(9, afterPrompt(2)));
}

// GLOB.DAT is written only after the last answer, so Ctrl-C at a prompt
// leaves the game of the folder as it was, its settings too.
TEST_F(EditorOnTerminal, CtrlCAtAPromptKeepsTheGamesSettingsAndTheTerminalAsFound) {
  for (const bool asByte : {false, true}) {
    SCOPED_TRACE(asByte ? "the byte 03 typed" : "SIGINT from the terminal");
    GameFolder folder;
    folder.putBundledMap();
    seedOlderGame(folder, kMapSourceName);  // an earlier game, to be left alone
    const GameBytes before = readGame(folder);
    PtyScreen terminal(25, 80);
    terminal.spawn({DUKEDIT_PATH}, folder.path().c_str());
    ASSERT_TRUE(terminal.waitForKeyWait());
    terminal.send("30\r");
    ASSERT_TRUE(terminal.waitForKeyWait());
    terminal.send("12");
    ASSERT_TRUE(terminal.waitForKeyWait());
    if (asByte) {
      terminal.send("\x03");
    } else {
      terminal.interrupt();
    }
    ASSERT_EQ(terminal.waitForExit(), 255);

    EXPECT_EQ(trimmed(terminal.row(9)), prompt(2) + "12^C");
    EXPECT_EQ(terminal.cursor(), std::make_pair(10, 1));
    EXPECT_EQ(terminal.standardOutput(), "");
    expectTermiosEqual(terminal.terminalSettings(), terminal.initialSettings());
    expectGameAsItWas(folder, before);
  }
}

// At the first, an inner and the last prompt, in a folder holding a game
// (every file as it was) and in a fresh one (GLOB.DAT made empty at the
// start, nothing else).
TEST_F(EditorOnTerminal, CtrlCAtTheFirstAnInnerAndTheLastPromptLeavesTheFolderAsItWas) {
  for (const std::size_t answered : {0U, 7U, 14U}) {
    for (const bool heldAGame : {true, false}) {
      SCOPED_TRACE(std::to_string(answered) + " answers, " + (heldAGame ? "a game" : "fresh"));
      GameFolder folder;
      if (heldAGame) {
        makeGame(folder);
      } else {
        folder.putBundledMap();
      }
      const auto before = snapshot(folder);
      PtyScreen terminal(25, 80);
      terminal.spawn({DUKEDIT_PATH}, folder.path().c_str());
      ASSERT_TRUE(terminal.waitForKeyWait());
      for (std::size_t i = 0; i < answered; ++i) {
        terminal.send(questions()[i].recommended + "\r");
        ASSERT_TRUE(terminal.waitForKeyWait());
      }
      terminal.interrupt();
      ASSERT_EQ(terminal.waitForExit(), 255);
      if (heldAGame) {
        EXPECT_TRUE(snapshot(folder) == before) << "a file changed";
      } else {
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"GLOB.DAT", "MAPDATA.DAT"}));
        EXPECT_EQ(folder.get("GLOB.DAT").size(), 0u);
      }
    }
  }
}

TEST_F(EditorOnTerminal, GlobDatThatCannotBeCreatedStopsBeforeTheBanner) {
  ASSERT_EQ(mkdir((game.path() / "GLOB.DAT").c_str(), 0755), 0);
  spawn();
  ASSERT_EQ(pty.waitForExit(), 5);
  EXPECT_TRUE(isReport(pty.standardOutput(), 5)) << pty.standardOutput();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), "") << r;
  for (const std::string& name : writtenFileNames()) {
    if (name != "GLOB.DAT") {
      EXPECT_FALSE(game.has(name)) << name;
    }
  }
}

TEST_F(EditorOnTerminal, AScriptPipedInShowsTheSameScreenAndWritesTheSameGame) {
  // Keys from a pipe while the terminal shows the screen: the screen is
  // handed over in batches, and must end up as if typed.
  const Day day = today();
  ASSERT_EQ(mkfifo((game.path() / "keys").c_str(), 0600), 0);
  pty.beforeExec = [] {
    const int keys = open("keys", O_RDONLY);  // waits for the test to open the other end
    dup2(keys, 0);
    close(keys);
  };
  spawn();
  const int keys = open((game.path() / "keys").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(keys, 0);
  // A rejected answer, a Backspace, and the three kinds of line end.
  std::string script = "abc 50\n31\b0\r\n";
  for (std::size_t asked = 2; asked <= questions().size(); ++asked) {
    script += questions()[asked - 1].recommended + (asked % 2 == 0 ? "\r" : "\n");
  }
  ASSERT_EQ(write(keys, script.data(), script.size()), static_cast<ssize_t>(script.size()));
  close(keys);
  ASSERT_EQ(pty.waitForExit(), 0);

  const std::vector<std::string> expected = finalScreenOfRecommendedRun();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), expected[static_cast<std::size_t>(r - 1)]) << r;
  EXPECT_EQ(cursor(), std::make_pair(25, 1));
  expectTermiosEqual(pty.terminalSettings(), pty.initialSettings());
  const GameBytes edited = readGame(game);
  EXPECT_EQ(edited.at("GLOB.DAT"), recommendedSettingsBytes());
  expectSameWorld(edited, cleanRun(DUKEINIT_PATH, std::nullopt), today() == day);
}

// Waits until the program has read at least `goal` bytes in all and sleeps
// waiting for more script input; then its output is all on the terminal.
bool waitForScriptWait(PtyScreen& pty, unsigned long long goal) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    if (bytesReadBy(pty.pid()) >= goal && isInputWait(syscallOf(pty.pid()))) {
      pty.waitForKeyWait(std::chrono::milliseconds(20));  // only to pump the output in
      return true;
    }
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);  // a yield between looks; nothing depends on its length
  }
  return false;
}

TEST_F(EditorOnTerminal, AScriptFromAnOpenPipeShowsEachPromptBeforeWaitingForMore) {
  // Output is handed to the terminal in batches while keys come from a
  // script, but never held back while the program waits for the script.
  ASSERT_EQ(mkfifo((game.path() / "keys").c_str(), 0600), 0);
  pty.beforeExec = [] {
    const int keys = open("keys", O_RDONLY);
    dup2(keys, 0);
    close(keys);
  };
  spawn();
  const int keys = open((game.path() / "keys").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(keys, 0);
  ASSERT_TRUE(waitForScriptWait(pty, 0));
  EXPECT_EQ(row(8), trimmed(prompt(1)));
  const unsigned long long before = bytesReadBy(pty.pid());

  ASSERT_EQ(write(keys, "abc\n30\n", 7), 7);
  ASSERT_TRUE(waitForScriptWait(pty, before + 7));
  EXPECT_EQ(row(8), prompt(1) + "30");
  EXPECT_EQ(row(9), trimmed(prompt(2)));
  EXPECT_EQ(cursor(), std::make_pair(9, afterPrompt(2)));

  // The interrupt key stops a scripted run as well.
  pty.interrupt();
  ASSERT_EQ(pty.waitForExit(), 255);
  close(keys);
  EXPECT_EQ(row(9), prompt(2) + "^C");
  EXPECT_EQ(game.get("GLOB.DAT").size(), 0u);
  expectTermiosEqual(pty.terminalSettings(), pty.initialSettings());
}

}  // namespace
}  // namespace duke::testing
