// Every way dukeinit can end on a terminal: the interrupt key (as a signal
// and as the typed byte), SIGTERM, SIGHUP and a fatal signal while a FIFO
// holds the map source open, an error stop and a normal end. Each must put
// back the terminal settings exactly as found.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>

#include <csignal>
#include <functional>
#include <string>

#include "support/game_folder.hpp"
#include "support/pty_screen.hpp"
#include "terminal/terminal_test_support.hpp"

namespace duke::testing {
namespace {

// A terminal set up unlike a fresh one, so "restored" cannot mean "reset to
// defaults": erase and kill characters moved, ECHOKE off.
void unusualSettings(struct termios& t) {
  t.c_cc[VERASE] = 0x08;
  t.c_cc[VKILL] = 0x0B;
  t.c_lflag &= ~static_cast<tcflag_t>(ECHOKE);
}

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size()))
    ++n;
  return n;
}

enum class Hold { none, fifoMap };

struct ExitCase {
  const char* name;
  std::function<void(GameFolder&)> prepare;
  Hold hold;
  std::function<void(PtyScreen&)> end;  // what ends the held program
  int status;                           // exit status, 128 + signal when killed
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class ExitPath : public ::testing::TestWithParam<ExitCase> {};

void bundledMap(GameFolder& f) { f.putBundledMap(); }
void fifoMap(GameFolder& f) { ASSERT_EQ(mkfifo((f / "MAPDATA.DAT").c_str(), 0600), 0); }

TEST_P(ExitPath, RestoresTheTerminalSettingsAsFound) {
  const ExitCase& c = GetParam();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
  if (c.status == 128 + SIGSEGV) GTEST_SKIP() << "the sanitizers own SIGSEGV in this build";
#endif
  GameFolder folder;
  c.prepare(folder);
  PtyScreen pty(25, 80);
  pty.before_exec = [] {
    struct termios t {};
    tcgetattr(0, &t);
    unusualSettings(t);
    tcsetattr(0, TCSANOW, &t);
  };
  pty.Spawn({DUKEINIT_PATH}, folder.path().c_str());
  if (c.hold == Hold::fifoMap) {
    ASSERT_TRUE(waitUntilHeldByFile(pty)) << "never waited on the FIFO";
    c.end(pty);
  }
  ASSERT_EQ(pty.WaitForExit(), c.status);
  struct termios expected = pty.InitialTermios();
  unusualSettings(expected);
  expectTermiosEqual(pty.Termios(), expected);
  expectOnlyPlainTerminalBytes(pty.Received());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ExitPath,
    ::testing::Values(
        ExitCase{"NormalEnd", bundledMap, Hold::none, nullptr, 0},
        ExitCase{"ErrorStopBeforeTheScreen",
                 [](GameFolder& f) { fs::create_directory(f / "GLOB.DAT"); }, Hold::none, nullptr,
                 5},
        ExitCase{"ErrorStopAfterTheScreen", [](GameFolder&) {}, Hold::none, nullptr, 2},
        ExitCase{"InterruptSignal", fifoMap, Hold::fifoMap, [](PtyScreen& p) { p.Interrupt(); },
                 255},
        ExitCase{"InterruptTyped", fifoMap, Hold::fifoMap, [](PtyScreen& p) { p.Send("\x03"); },
                 255},
        ExitCase{"Terminate", fifoMap, Hold::fifoMap, [](PtyScreen& p) { p.Signal(SIGTERM); }, 255},
        ExitCase{"HangUp", fifoMap, Hold::fifoMap, [](PtyScreen& p) { p.Signal(SIGHUP); }, 255},
        ExitCase{"FatalSignal", fifoMap, Hold::fifoMap, [](PtyScreen& p) { p.Signal(SIGSEGV); },
                 128 + SIGSEGV}),
    [](const auto& info) { return std::string(info.param.name); });

// A run held by a FIFO map source that nobody writes to, with older copies
// of the later files that must survive.
class HeldRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fifoMap(folder_);
    folder_.put("GEN.DAT", "older general record");
    folder_.put("NEWS.DAT", "older news\r\n");
    pty_.Spawn({DUKEINIT_PATH}, folder_.path().c_str());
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
  pty_.Send("\x03");  // Ctrl-C as the terminal's own interrupt character
  ASSERT_EQ(pty_.WaitForExit(), 255);
  EXPECT_EQ(pty_.Stdout(), "");
  expectLaterFilesUntouched();
  EXPECT_EQ(trimmed(pty_.Row(8)), kHoldLine);
  EXPECT_EQ(trimmed(pty_.Row(9)), "^C");
  EXPECT_EQ(pty_.Cursor(), std::make_pair(10, 1));
  // Shown once, by the program: the terminal does not echo its own ^C.
  EXPECT_EQ(countOf(pty_.Received(), "^C"), 1) << pty_.Received();
}

TEST_F(HeldRun, TerminateEndsWithoutReportOrFurtherFiles) {
  pty_.Signal(SIGTERM);
  ASSERT_EQ(pty_.WaitForExit(), 255);
  EXPECT_EQ(pty_.Stdout(), "");
  expectLaterFilesUntouched();
  EXPECT_EQ(trimmed(pty_.Row(8)), kHoldLine);
  EXPECT_EQ(pty_.Cursor(), std::make_pair(9, 1));  // the cursor stays where it was
}

}  // namespace
}  // namespace duke::testing
