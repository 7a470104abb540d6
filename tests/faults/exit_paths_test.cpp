// Every way dukedit can end while it holds the terminal: the exit code, the
// report (only after a failed file operation), the files as they stand at
// that moment, and the terminal settings exactly as found.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>

#include <poll.h>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>

#include "faults/fault_fixtures.hpp"
#include "support/pty_screen.hpp"

namespace {

using namespace duke::testing;

// Where the program stands when the test ends it.
enum class Moment {
  runsToItsEnd,
  atFirstPrompt,    // waiting for the first key
  openingMapSource  // blocked opening a FIFO nobody writes to, all answers given
};

struct ExitRow {
  const char* name;
  std::function<void(const GameFolder&)> prepare;
  Moment moment;
  std::function<void(PtyScreen&)> end;  // acts at the moment
  int code;
  bool report;        // the error report on standard output
  const char* files;  // GLOB PLAYER COUNTRY MESSAGE MAPDATA MAP GEN NEWS, legend at FileState
  const char* shown;  // a text somewhere on the screen at the end
  const char* script = nullptr;  // keys from standard input instead of the terminal
};

void PrintTo(const ExitRow& row, std::ostream* os) { *os << row.name; }

void nothing(const GameFolder&) {}
void fifoMapSource(const GameFolder& game) {
  fs::remove(game / "MAPDATA.DAT");
  ASSERT_EQ(mkfifo((game / "MAPDATA.DAT").c_str(), 0600), 0);
}
void noMapSource(const GameFolder& game) { fs::remove(game / "MAPDATA.DAT"); }
void interrupt(PtyScreen& terminal) { terminal.Interrupt(); }
auto signal(int number) {
  return [number](PtyScreen& terminal) { terminal.Signal(number); };
}

// The editor's answers typed as on the keyboard: Enter is CR.
std::string typedAnswers() {
  std::string keys = kEditorAnswers;
  for (char& c : keys) {
    if (c == '\n') c = '\r';
  }
  return keys;
}

// clang-format off
const ExitRow kRows[] = {
    {"NormalEnd", nothing, Moment::runsToItsEnd, nullptr, 0, false, "ccccuccc",
     "DUKEDOMSTRIFE GAME INITIALIZED"},
    {"ErrorStop", noMapSource, Moment::runsToItsEnd, nullptr, 2, true, "cccc-0uu",
     "Please hold.......Initializing Files....."},
    // GLOB.DAT was created, empty, before the first question.
    {"InterruptAtAPrompt", nothing, Moment::atFirstPrompt, interrupt, 255, false, "0uuuuuuu", "^C"},
    {"TerminateAtAPrompt", nothing, Moment::atFirstPrompt, signal(SIGTERM), 255, false, "0uuuuuuu",
     "Maximum number of players"},
    {"HangUpAtAPrompt", nothing, Moment::atFirstPrompt, signal(SIGHUP), 255, false, "0uuuuuuu",
     "Maximum number of players"},
    // The signal cuts the open short: no report, no later file.
    {"InterruptInTheBuild", fifoMapSource, Moment::openingMapSource, interrupt, 255, false,
     "ccccx0uu", "^C"},
    {"TerminateInTheBuild", fifoMapSource, Moment::openingMapSource, signal(SIGTERM), 255, false,
     "ccccx0uu", "Please hold"},
    {"HangUpInTheBuild", fifoMapSource, Moment::openingMapSource, signal(SIGHUP), 255, false,
     "ccccx0uu", "Please hold"},
    // Five answers, then the end of the input: the sixth setting got none.
    {"ScriptedInputEnds", nothing, Moment::runsToItsEnd, nullptr, 255, false, "0uuuuuuu",
     "treacheryPerDay", "30\n1000\n1\n40\n1000\n"},
};
// clang-format on

// True once the program sleeps in a system call with MAP.DAT just emptied:
// the wait for the map source that follows it, in its open (openat) or
// before its first read (read, poll, ppoll).
bool waitUntilOpeningMapSource(const PtyScreen& terminal, const GameFolder& game) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream syscall("/proc/" + std::to_string(terminal.pid()) + "/syscall");
    long number = -1;
    std::error_code ec;
    if (!(syscall >> number)) number = -1;  // "running"
    const bool sleeping = number == 0 || number == 7 || number == 257 || number == 271;
    if (sleeping && fs::file_size(game / "MAP.DAT", ec) == 0 && !ec) {
      return true;
    }
    poll(nullptr, 0, 1);  // a pause between looks; nothing depends on its length
  }
  return false;
}

std::string screenText(const PtyScreen& terminal, int rows) {
  std::string text;
  for (int row = 1; row <= rows; ++row) text += terminal.Row(row) + "\n";
  return text;
}

void expectSameTermios(const struct termios& after, const struct termios& found) {
  EXPECT_EQ(after.c_iflag, found.c_iflag);
  EXPECT_EQ(after.c_oflag, found.c_oflag);
  EXPECT_EQ(after.c_cflag, found.c_cflag);
  EXPECT_EQ(after.c_lflag, found.c_lflag);
  EXPECT_EQ(std::memcmp(after.c_cc, found.c_cc, sizeof found.c_cc), 0) << "control characters";
  EXPECT_EQ(cfgetispeed(&after), cfgetispeed(&found));
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&found));
}

class EditorExit : public ::testing::TestWithParam<ExitRow> {};

TEST_P(EditorExit, EndsWithItsCodeFilesAsTheyStandAndTheTerminalAsFound) {
  const ExitRow& row = GetParam();
  static const GameBytes complete = cleanRun(DUKEDIT_PATH, kEditorAnswers);
  GameFolder game;
  seedOlderGame(game);
  row.prepare(game);
  if (HasFatalFailure()) return;
  std::array<fs::file_type, kGameFiles.size()> fixtureTypes{};
  for (std::size_t i = 0; i < kGameFiles.size(); ++i) {
    fixtureTypes[i] = fs::symlink_status(game / kGameFiles[i].name).type();
  }

  PtyScreen terminal(25, 80);
  if (row.script != nullptr) {
    const fs::path script = game / "answers.txt";
    writeBytes(script, row.script);
    terminal.before_exec = [script] {
      const int fd = open(script.c_str(), O_RDONLY);
      if (fd < 0 || dup2(fd, 0) != 0) _exit(126);
    };
  }
  terminal.Spawn({DUKEDIT_PATH}, game.path().c_str());
  if (row.script == nullptr) {
    ASSERT_TRUE(terminal.WaitForKeyWait()) << "the first prompt never waited for a key";
    if (row.moment == Moment::atFirstPrompt) {
      row.end(terminal);
    } else {
      terminal.Send(typedAnswers());
      if (row.moment == Moment::openingMapSource) {
        ASSERT_TRUE(waitUntilOpeningMapSource(terminal, game)) << "never opened the FIFO";
        row.end(terminal);
      }
    }
  }
  EXPECT_EQ(terminal.WaitForExit(std::chrono::seconds(10)), row.code);

  if (row.report) {
    char pattern[64];
    std::snprintf(pattern, sizeof pattern, "Runtime error %03d at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n",
                  row.code);
    EXPECT_TRUE(std::regex_match(terminal.Stdout(), std::regex(pattern)))
        << ::testing::PrintToString(terminal.Stdout());
  } else {
    EXPECT_EQ(terminal.Stdout(), "");
  }
  EXPECT_NE(screenText(terminal, 25).find(row.shown), std::string::npos)
      << screenText(terminal, 25);
  for (std::size_t i = 0; i < kGameFiles.size(); ++i) {
    EXPECT_EQ(
        checkFileState(game, kGameFiles[i], FileState(row.files[i]), 0, complete, fixtureTypes[i]),
        "");
  }
  expectSameTermios(terminal.Termios(), terminal.InitialTermios());
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorExit, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
