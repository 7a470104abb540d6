// -h/--help and -V/--version, each alone, answer on standard output and
// touch nothing: in a folder that holds a game, every file stays byte for
// byte as it was. Any other arguments are ignored and the game is built.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/game_folder.hpp"
#include "support/pty_screen.hpp"

namespace duke::testing {
namespace {

struct Program {
  std::string name;
  std::string path;
};

const std::vector<Program>& programs() {
  static const std::vector<Program> all = {{"dukeinit", DUKEINIT_PATH}, {"dukedit", DUKEDIT_PATH}};
  return all;
}

// The fifteen suggested answers: what would make dukedit build a game.
std::string answers() {
  std::string s;
  for (const char* a :
       {"30", "1000", "1", "40", "1000", "3", "1", "3", "1", "1", "3", "100", "25", "10", "1000"}) {
    s += std::string(a) + "\n";
  }
  return s;
}

std::map<std::string, Bytes> snapshot(const GameFolder& folder) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    files[entry.path().filename().string()] = readBytes(entry.path());
  }
  return files;
}

// A folder with the bundled map and a whole game, made by dukeinit.
void makeGame(const GameFolder& folder) {
  folder.putBundledMap();
  ASSERT_EQ(runHeadless(DUKEINIT_PATH, folder.path()).exitCode, 0);
}

void expectAnswer(const std::string& program, const std::string& argument, const std::string& out) {
  if (argument == "-V" || argument == "--version") {
    EXPECT_EQ(out, program + " (DUKEDOMSTRIFE setup kit) " DUKE_VERSION "\n");
  } else {
    EXPECT_EQ(out.rfind("Usage: " + program + "\n", 0), 0u) << out;
    EXPECT_NE(out.find("current folder"), std::string::npos) << out;
    EXPECT_NE(out.find("man 6 " + program), std::string::npos) << out;
  }
}

TEST(HelpAndVersion, AloneTheyAnswerAndLeaveTheGameAsItWas) {
  for (const Program& program : programs()) {
    for (const std::string argument : {"-h", "--help", "-V", "--version"}) {
      SCOPED_TRACE(program.name + " " + argument);
      GameFolder folder;
      makeGame(folder);
      const auto before = snapshot(folder);
      RunOptions options;
      options.args = {argument};
      options.input = answers();  // dukedit would take these and rebuild the game
      const RunResult run = runHeadless(program.path, folder.path(), options);
      EXPECT_EQ(run.exitCode, 0);
      expectAnswer(program.name, argument, run.out);
      EXPECT_EQ(run.err, "") << "no screen, no message";
      EXPECT_EQ(snapshot(folder), before);
    }
  }
}

TEST(HelpAndVersion, OnATerminalNothingIsDrawn) {
  for (const Program& program : programs()) {
    for (const std::string argument : {"--help", "-V"}) {
      SCOPED_TRACE(program.name + " " + argument);
      GameFolder folder;
      makeGame(folder);
      const auto before = snapshot(folder);
      PtyScreen pty(25, 80);
      pty.Spawn({program.path, argument}, folder.path().c_str());
      EXPECT_EQ(pty.WaitForExit(), 0);
      EXPECT_EQ(pty.Received(), "") << "the terminal is not touched";
      expectAnswer(program.name, argument, pty.Stdout());
      EXPECT_EQ(snapshot(folder), before);
    }
  }
}

std::set<std::string> namesIn(const GameFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(HelpAndVersion, AnyOtherArgumentsAreIgnored) {
  GameFolder reference;  // the files of a run without arguments
  makeGame(reference);
  const std::vector<std::vector<std::string>> argumentLists = {
      {"MAPDATA.DAT", "/?", "--help", "-x"},
      {"--help", "--version"},
      {"-h", ""},
      {"-help"},
      {"--HELP"},
      {"-hV"},
      {"--version=1"},
      {"-v"},
      {"/?"},
  };
  for (const Program& program : programs()) {
    for (const auto& arguments : argumentLists) {
      SCOPED_TRACE(program.name + " " + ::testing::PrintToString(arguments));
      GameFolder folder;
      folder.putBundledMap();
      RunOptions options;
      options.args = arguments;
      options.input = answers();
      const RunResult run = runHeadless(program.path, folder.path(), options);
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(namesIn(folder), namesIn(reference));
      EXPECT_EQ(folder.get("GLOB.DAT").size(), 82u);
    }
  }
}

}  // namespace
}  // namespace duke::testing
