// An operator's slips, each run for real, then every file of the folder
// compared byte for byte: a program started with standard streams closed
// (as a cron job or a service manager may start it), with and without a
// controlling terminal, behaves as the same run with those streams on the
// null device; Windows' own help switch answers like --help and touches
// nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/game_files.hpp"
#include "support/game_folder.hpp"
#include "support/screens.hpp"

namespace duke::testing {
namespace {

// A pseudo-terminal for a child to take as its controlling terminal, and a
// reader that takes whatever the program shows there, so it never waits.
class Terminal {
 public:
  Terminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      throw std::runtime_error("posix_openpt");
    }
    name_ = ptsname(master_);
    // Held here too, so the master's reads wait for output instead of
    // ending before the program has opened the terminal.
    slave_ = open(name_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) throw std::runtime_error("open " + name_);
    reader_ = std::thread([fd = master_] {
      char buffer[4096];
      while (read(fd, buffer, sizeof buffer) > 0) {
      }
    });
  }
  ~Terminal() {
    close(slave_);  // the last slave closed: the reader's read ends
    reader_.join();
    close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // In the child, a session leader without a terminal: this one becomes
  // its controlling terminal, and no descriptor is left on it.
  void takeInChild() const {
    const int fd = open(name_.c_str(), O_RDWR);
    if (fd < 0) _exit(125);
    close(fd);
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string name_;
  std::thread reader_;
};

struct Command {
  const char* name;
  std::string path;
  std::vector<std::string> args;
  bool answers;  // the editor's recommended answers on standard input
};

const std::vector<Command>& commands() {
  static const std::vector<Command> kCommands = {
      {"dukeinit", DUKEINIT_PATH, {}, false},
      {"dukedit", DUKEDIT_PATH, {}, true},
      {"dukeview", DUKEVIEW_PATH, {"check"}, false},
      {"dukemap", DUKEMAP_PATH, {"--seed", "7", "-o", "MAPDATA.DAT", "--force"}, false},
  };
  return kCommands;
}

enum class Folder { fresh, game, empty };

const char* folderName(Folder folder) {
  switch (folder) {
    case Folder::fresh:
      return "a fresh folder";
    case Folder::game:
      return "a folder holding a game";
    case Folder::empty:
      return "a folder without a map source";
  }
  return "";
}

void prepare(const GameFolder& folder, Folder kind) {
  if (kind == Folder::game) makeGame(folder);
  if (kind == Folder::fresh) folder.putBundledMap();
}

// Every file of the folder, byte for byte, by name.
std::map<std::string, Bytes> contents(const GameFolder& folder) {
  std::map<std::string, Bytes> files;
  for (const std::string& name : folder.names()) files[name] = folder.get(name);
  return files;
}

struct Outcome {
  int exitCode = -1;
  std::map<std::string, Bytes> files;
};

// Runs the command in a new folder of the kind, the streams in `streams`
// (0, 1, 2) closed, or, with onNull, opened onto /dev/null instead.
Outcome runWith(const Command& command, Folder kind, const std::vector<int>& streams, bool onNull,
                const Terminal* terminal) {
  GameFolder folder;
  prepare(folder, kind);
  RunOptions options;
  options.args = command.args;
  if (command.answers) options.input = recommendedAnswers();
  options.inChild = [&] {
    // A run that waits for keys on the terminal ends, killed, instead of
    // holding up the table.
    alarm(10);
    if (terminal != nullptr) terminal->takeInChild();
    for (const int fd : streams) {
      close(fd);
      if (onNull && open("/dev/null", O_RDWR) != fd) _exit(126);
    }
  };
  const RunResult run = runHeadless(command.path, folder.path(), options);
  return {run.exitCode, contents(folder)};
}

std::string describe(const std::vector<int>& streams) {
  std::string text = "closed:";
  for (const int fd : streams) text += " " + std::to_string(fd);
  return text;
}

void PrintTo(const Command& command, std::ostream* os) { *os << command.name; }

class ClosedStreams : public ::testing::TestWithParam<Command> {};

TEST_P(ClosedStreams, AreTheNullDeviceAndNoByteLandsInAFile) {
  const Command& command = GetParam();
  const std::vector<std::vector<int>> closings = {{0}, {1}, {2}, {0, 1, 2}};
  for (const bool withTerminal : {false, true}) {
    for (const Folder kind : {Folder::fresh, Folder::game, Folder::empty}) {
      for (const std::vector<int>& streams : closings) {
        SCOPED_TRACE(std::string(folderName(kind)) + ", " + describe(streams) +
                     (withTerminal ? ", a terminal" : ", no terminal"));
        std::optional<Terminal> held;  // emplaced: a Terminal is neither copied nor moved
        if (withTerminal) held.emplace();
        const Terminal* tty = withTerminal ? &*held : nullptr;
        const Outcome open = runWith(command, kind, streams, true, tty);
        const Outcome closed = runWith(command, kind, streams, false, tty);
        EXPECT_EQ(closed.exitCode, open.exitCode);
        EXPECT_TRUE(closed.files == open.files) << "a file differs from the run with streams";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachProgram, ClosedStreams, ::testing::ValuesIn(commands()),
                         [](const auto& info) { return std::string(info.param.name); });

// "/?" and "-?", how Windows' programs are asked for help, answer as
// --help does on every system, in a folder holding a game: every byte of
// it, and the time each file last changed, as they were.
TEST(HelpSwitches, AnswerLikeHelpAndTouchNothing) {
  for (const Command& command : commands()) {
    GameFolder folder;
    makeGame(folder);
    const auto before = snapshot(folder);
    RunOptions help;
    help.args = {"--help"};
    const RunResult usage = runHeadless(command.path, folder.path(), help);
    ASSERT_EQ(usage.exitCode, 0);
    ASSERT_EQ(usage.out.rfind("Usage: " + std::string(command.name), 0), 0u) << usage.out;
    for (const char* slip : {"/?", "-?"}) {
      SCOPED_TRACE(std::string(command.name) + " " + slip);
      RunOptions options;
      options.args = {slip};
      options.input = recommendedAnswers();  // dukedit would take these and rebuild the game
      const RunResult run = runHeadless(command.path, folder.path(), options);
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.out, usage.out);
      EXPECT_EQ(run.err, "");
      EXPECT_TRUE(snapshot(folder) == before) << "a file changed";
    }
  }
}

}  // namespace
}  // namespace duke::testing
