// Every way both programs can end while they hold the terminal: the exit
// code, the report (only after a failed file operation), the files as they
// stand at that moment, what the screen shows, the bytes the terminal got,
// and the terminal settings exactly as found, on a terminal set up unlike
// a fresh one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include "support/fault_fixtures.hpp"
#include "support/game_files.hpp"
#include "support/proc.hpp"
#include "support/pty_screen.hpp"
#include "support/screens.hpp"
#include "support/terminal_bytes.hpp"
#include "support/terminal_checks.hpp"

namespace {

using namespace duke::testing;

// Where the program stands when the test ends it.
enum class Moment {
  runsToItsEnd,
  atFirstPrompt,    // dukedit waiting for the first key
  openingMapSource  // blocked opening a FIFO nobody writes to, all answers given
};

struct ExitRow {
  const char* name;
  Program program;
  std::function<void(const GameFolder&)> prepare;
  Moment moment;
  std::function<void(PtyScreen&)> end;  // acts at the moment
  int code;                             // exit status, 128 + signal when killed
  bool report;                          // the error report on standard output
  const char* files;  // GLOB PLAYER COUNTRY MESSAGE MAPDATA MAP GEN NEWS, legend at FileState
  const char* shown;  // a text somewhere on the screen at the end
  const char* script = nullptr;  // dukedit's keys from standard input instead of the terminal
};

void PrintTo(const ExitRow& row, std::ostream* os) { *os << row.name; }

void nothing(const GameFolder&) {}
void fifoMapSource(const GameFolder& game) {
  fs::remove(game / "MAPDATA.DAT");
  ASSERT_EQ(mkfifo((game / "MAPDATA.DAT").c_str(), 0600), 0);
}
void noMapSource(const GameFolder& game) { fs::remove(game / "MAPDATA.DAT"); }
void globIsADirectory(const GameFolder& game) {
  fs::remove(game / "GLOB.DAT");
  fs::create_directory(game / "GLOB.DAT");
}
void interrupt(PtyScreen& terminal) { terminal.interrupt(); }
void typedInterrupt(PtyScreen& terminal) { terminal.send("\x03"); }
auto signal(int number) {
  return [number](PtyScreen& terminal) { terminal.sendSignal(number); };
}

const std::string kFiveAnswers = [] {
  std::string answers;
  for (std::size_t i = 0; i < 5; ++i) answers += questions()[i].recommended + "\n";
  return answers;
}();

// clang-format off
const ExitRow kRows[] = {
    {"InitNormalEnd",                Program::init, nothing,          Moment::runsToItsEnd,     nullptr,         0,   false, "ccccuccc", kDoneLine},
    {"InitErrorStopBeforeTheScreen", Program::init, globIsADirectory, Moment::runsToItsEnd,     nullptr,         5,   true,  "xuuuuuuu", ""},
    {"InitErrorStopAfterTheScreen",  Program::init, noMapSource,      Moment::runsToItsEnd,     nullptr,         2,   true,  "cccc-0uu", kHoldLine},
    {"InitInterruptSignal",          Program::init, fifoMapSource,    Moment::openingMapSource, interrupt,       255, false, "ccccx0uu", "^C"},
    {"InitInterruptTyped",           Program::init, fifoMapSource,    Moment::openingMapSource, typedInterrupt,  255, false, "ccccx0uu", "^C"},
    {"InitTerminate",                Program::init, fifoMapSource,    Moment::openingMapSource, signal(SIGTERM), 255, false, "ccccx0uu", kHoldLine},
    {"InitHangUp",                   Program::init, fifoMapSource,    Moment::openingMapSource, signal(SIGHUP),  255, false, "ccccx0uu", kHoldLine},
    {"InitFatalSignal",              Program::init, fifoMapSource,    Moment::openingMapSource, signal(SIGSEGV), 128 + SIGSEGV, false, "ccccx0uu", kHoldLine},
    {"EditNormalEnd",                Program::edit, nothing,          Moment::runsToItsEnd,     nullptr,         0,   false, "ccccuccc", kDoneLine},
    {"EditErrorStop",                Program::edit, noMapSource,      Moment::runsToItsEnd,     nullptr,         2,   true,  "cccc-0uu", kHoldLine},
    // GLOB.DAT is written only after the last answer: at a prompt it still
    // holds the older game's settings.
    {"EditInterruptAtAPromptKeepsGlobDat", Program::edit, nothing,    Moment::atFirstPrompt,    interrupt,       255, false, "uuuuuuuu", "^C"},
    {"EditTerminateAtAPromptKeepsGlobDat", Program::edit, nothing,    Moment::atFirstPrompt,    signal(SIGTERM), 255, false, "uuuuuuuu", "Maximum number of players"},
    {"EditHangUpAtAPromptKeepsGlobDat",    Program::edit, nothing,    Moment::atFirstPrompt,    signal(SIGHUP),  255, false, "uuuuuuuu", "Maximum number of players"},
    // The signal cuts the open short: no report, no later file.
    {"EditInterruptInTheBuild",      Program::edit, fifoMapSource,    Moment::openingMapSource, interrupt,       255, false, "ccccx0uu", "^C"},
    {"EditTerminateInTheBuild",      Program::edit, fifoMapSource,    Moment::openingMapSource, signal(SIGTERM), 255, false, "ccccx0uu", kHoldLine},
    {"EditHangUpInTheBuild",         Program::edit, fifoMapSource,    Moment::openingMapSource, signal(SIGHUP),  255, false, "ccccx0uu", kHoldLine},
    // Five answers, then the end of the input: the sixth setting got none,
    // and GLOB.DAT keeps the older game's settings.
    {"EditScriptedInputEndsKeepsGlobDat", Program::edit, nothing,     Moment::runsToItsEnd,     nullptr,         255, false, "uuuuuuuu", questions()[5].field.c_str(), kFiveAnswers.c_str()},
};
// clang-format on

// A terminal set up unlike a fresh one, so "restored" cannot mean "reset to
// defaults": erase and kill characters moved, ECHOKE off.
void unusualSettings(struct termios& t) {
  t.c_cc[VERASE] = 0x08;
  t.c_cc[VKILL] = 0x0B;
  t.c_lflag &= ~static_cast<tcflag_t>(ECHOKE);
}

// True once the program sleeps in a system call with MAP.DAT just emptied:
// the wait for the map source that follows it, in its open (openat) or
// before its first read (read, poll, ppoll).
bool waitUntilOpeningMapSource(const PtyScreen& terminal, const GameFolder& game) {
  return waitUntil([&] {
    const SyscallState state = syscallOf(terminal.pid());
    const bool sleeping = state.number == syscalls::kRead || state.number == syscalls::kPoll ||
                          state.number == syscalls::kOpenat || isInputWait(state);
    std::error_code ec;
    return sleeping && fs::file_size(game / "MAP.DAT", ec) == 0 && !ec;
  });
}

// The editor's answers typed as on the keyboard: Enter is CR.
std::string typedAnswers() { return recommendedAnswers("\r"); }

std::string screenText(const PtyScreen& terminal, int rows) {
  std::string text;
  for (int row = 1; row <= rows; ++row) text += terminal.row(row) + "\n";
  return text;
}

class ExitPath : public ::testing::TestWithParam<ExitRow> {};

TEST_P(ExitPath, EndsWithItsCodeFilesAsTheyStandAndTheTerminalAsFound) {
  const ExitRow& row = GetParam();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
  if (row.code == 128 + SIGSEGV) GTEST_SKIP() << "the sanitizers own SIGSEGV in this build";
#endif
  const GameBytes& complete = completeFiles(row.program);
  GameFolder game;
  seedOlderGame(game);
  row.prepare(game);
  if (HasFatalFailure()) return;
  std::array<fs::file_type, kGameFiles.size()> fixtureTypes{};
  for (std::size_t i = 0; i < kGameFiles.size(); ++i) {
    fixtureTypes[i] = fs::symlink_status(game / kGameFiles[i].name).type();
  }

  PtyScreen terminal(25, 80);
  const fs::path script = game / "answers.txt";
  if (row.script != nullptr) writeBytes(script, row.script);
  terminal.beforeExec = [&row, script] {
    struct termios t {};
    tcgetattr(0, &t);
    unusualSettings(t);
    tcsetattr(0, TCSANOW, &t);
    if (row.script != nullptr) {
      const int fd = open(script.c_str(), O_RDONLY);
      if (fd < 0 || dup2(fd, 0) != 0) _exit(126);
    }
  };
  const bool edit = row.program == Program::edit;
  terminal.spawn({pathOf(row.program)}, game.path().c_str());
  if (edit && row.script == nullptr) {
    ASSERT_TRUE(terminal.waitForKeyWait()) << "the first prompt never waited for a key";
    if (row.moment != Moment::atFirstPrompt) terminal.send(typedAnswers());
  }
  if (row.moment == Moment::openingMapSource) {
    ASSERT_TRUE(waitUntilOpeningMapSource(terminal, game)) << "never opened the FIFO";
  }
  if (row.end) row.end(terminal);
  EXPECT_EQ(terminal.waitForExit(std::chrono::seconds(10)), row.code);

  if (row.report) {
    EXPECT_TRUE(isReport(terminal.standardOutput(), row.code))
        << ::testing::PrintToString(terminal.standardOutput());
  } else {
    EXPECT_EQ(terminal.standardOutput(), "");
  }
  EXPECT_NE(screenText(terminal, 25).find(row.shown), std::string::npos)
      << screenText(terminal, 25);
  for (std::size_t i = 0; i < kGameFiles.size(); ++i) {
    EXPECT_EQ(
        checkFileState(game, kGameFiles[i], FileState(row.files[i]), 0, complete, fixtureTypes[i]),
        "");
  }
  struct termios expected = terminal.initialSettings();
  unusualSettings(expected);
  expectTermiosEqual(terminal.terminalSettings(), expected);
  EXPECT_EQ(foreignTerminalBytes(terminal.received(), true, 80, 25), "");
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ExitPath, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size()))
    ++n;
  return n;
}

// A dukeinit run held by a FIFO map source that nobody writes to, with
// older copies of the later files that must survive.
class HeldRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fifoMapSource(folder_);
    folder_.put("GEN.DAT", "older general record");
    folder_.put("NEWS.DAT", "older news\r\n");
    pty_.spawn({DUKEINIT_PATH}, folder_.path().c_str());
    ASSERT_TRUE(waitUntilHeldByFile(pty_)) << "never waited on the FIFO";
  }
  void expectLaterFilesUntouched() {
    EXPECT_EQ(folder_.get("GEN.DAT"),
              hexBytes("6F 6C 64 65 72 20 67 65 6E 65 72 61 6C 20 72 65 63 6F 72 64"));
    const Bytes news = folder_.get("NEWS.DAT");
    EXPECT_EQ(std::string(news.begin(), news.end()), "older news\r\n");
  }
  GameFolder folder_;
  PtyScreen pty_{25, 80};
};

TEST_F(HeldRun, InterruptKeyEndsAtOnceWithCaretCBelowTheProgressLine) {
  pty_.send("\x03");  // Ctrl-C as the terminal's own interrupt character
  ASSERT_EQ(pty_.waitForExit(), 255);
  EXPECT_EQ(pty_.standardOutput(), "");
  expectLaterFilesUntouched();
  EXPECT_EQ(trimmed(pty_.row(8)), kHoldLine);
  EXPECT_EQ(trimmed(pty_.row(9)), "^C");
  EXPECT_EQ(pty_.cursor(), std::make_pair(10, 1));
  // Shown once, by the program: the terminal does not echo its own ^C.
  EXPECT_EQ(countOf(pty_.received(), "^C"), 1) << pty_.received();
}

TEST_F(HeldRun, TerminateEndsWithoutReportOrFurtherFiles) {
  pty_.sendSignal(SIGTERM);
  ASSERT_EQ(pty_.waitForExit(), 255);
  EXPECT_EQ(pty_.standardOutput(), "");
  expectLaterFilesUntouched();
  EXPECT_EQ(trimmed(pty_.row(8)), kHoldLine);
  EXPECT_EQ(pty_.cursor(), std::make_pair(9, 1));  // the cursor stays where it was
}

}  // namespace
