// dukeview map: the drawing of a fixture as plain text and in colour (the
// escape stream read back through libvterm), when it colours at all, and
// the command line's usage errors.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <vterm.h>

#include "support/exec_program.hpp"
#include "view/view_support.hpp"

using namespace duke::testing;

namespace {

// A map source with every digit, a code page 437 letter (0x82, e acute),
// short and empty lines, and a line reaching the central cell.
const std::string kFixture = std::string("1234567890 x\r\n") + "\r\n" + "333333333333333\r\n" +
                             "\x82"
                             "99\r\n" +
                             "\r\n\r\n" + std::string(22, '5') + "\r\n";

std::string pad(std::string row) {
  // Code page 437 glyphs take more than one byte in UTF-8: pad by cells.
  std::size_t cells = 0;
  for (const char c : row) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return row + std::string(44 - cells, ' ');
}

std::string expectedDrawing(const std::string& title, const std::string& e) {
  const std::vector<std::string> rows = {
      pad("1234567890 x"),
      pad(""),
      pad("3333333333333^3        ^"),
      pad(e + "99 ^" + std::string(32, ' ') + "^"),
      pad(""),
      pad(""),
      pad(std::string(21, '5') + "@"),
      pad(std::string(19, ' ') + "^"),
      pad("   ^" + std::string(36, ' ') + "^"),
      pad(""),
      pad(""),
      pad(std::string(32, ' ') + "^"),
      pad("       ^" + std::string(12, ' ') + "^"),
      pad(""),
  };
  std::string out = title + "\n\n";
  out += "             1         2         3         4\n";
  out += "    12345678901234567890123456789012345678901234\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    out += (r + 1 < 10 ? "  " : " ") + std::to_string(r + 1) + " " + rows[r] + "\n";
  }
  out += "\n    ^ a country's cell    @ the central cell (22, 7)\n";
  out += "    1 Brunswick   blue        (14, 3)    6 Franconia   brown       (21,13)\n";
  out += "    2 Brandenburg green       (24, 3)    7 Thuringia   light grey  ( 8,13)\n";
  out += "    3 Pomerania   cyan        (38, 4)    8 Hesse       yellow      ( 4, 9)\n";
  out += "    4 Bohemia     red         (41, 9)    9 Westphalia  light blue  ( 5, 4)\n";
  out += "    5 Bavaria     magenta     (33,12)   10 Saxony      light cyan  (20, 8)\n";
  // Counted by hand: row 1 gives one cell to each of 1 to 9, row 3 fifteen
  // more to 3, row 4 two more to 9, row 7 twenty-two more to 5; region 10
  // has the other 568. Only Saxony's cell lies in its own region.
  out += "    cells: 1 1, 2 1, 3 16, 4 1, 5 23, 6 1, 7 1, 8 1, 9 3, 10 568\n";
  out +=
      "    regions of 1 to 568 cells; without their cell: Brunswick, Brandenburg, Pomerania, "
      "Bohemia, Bavaria, Franconia, Thuringia, Hesse, Westphalia\n";
  return out;
}

const char* kSourceTitle = "MAPDATA.DAT: map source, as the programs build MAP.DAT from it";

}  // namespace

TEST(ViewMap, DrawsAMapSourceAsPlainText) {
  GameFolder folder;
  folder.put("MAPDATA.DAT", kFixture);
  RunResult run = runView(folder.path(), {"map"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, expectedDrawing(kSourceTitle, "\xc3\xa9"));

  // A locale that cannot show code page 437 gets ASCII look-alikes.
  run = runView(folder.path(), {"map", "MAPDATA.DAT"}, {"LC_ALL=C"});
  EXPECT_EQ(run.out, expectedDrawing(kSourceTitle, "e"));
}

// Under the regions, the figures of fairness of a map whose every region is
// whole: those of the nearest-country map, measured of it by other means.
TEST(ViewMap, UnderTheRegionsGivesTheFiguresOfFairness) {
  GameFolder folder;
  folder.put("MAPDATA.DAT", joinLines(soundMapLines(), "\r\n"));
  const RunResult run = runView(folder.path(), {"map", "--plain"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = splitLines(run.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3],
            "    regions of 49 to 85 cells; each is one piece holding its country's cell");
  EXPECT_EQ(lines[lines.size() - 2],
            "    capital depth 3 (>= 2), neighbours 2 (>= 2), longest path 11 (<= 16)");
  EXPECT_EQ(lines[lines.size() - 1],
            "    perimeters x 1.500 (<= 1.6), mean distances x 1.257 (<= 1.5); 10 thin cells");
}

TEST(ViewMap, MapFileBuiltFromASourceDrawsTheSame) {
  GameFolder folder;
  folder.put("MAPDATA.DAT", kFixture);
  ASSERT_EQ(runHeadless(DUKEINIT_PATH, folder.path()).exitCode, 0);
  // Told apart by content, not by name.
  fs::copy_file(folder / "MAP.DAT", folder / "copy-of-map");
  const RunResult run = runView(folder.path(), {"map", "--plain", "copy-of-map"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, expectedDrawing("copy-of-map: map file, 616 cells", "\xc3\xa9"));

  // And so for the bundled map.
  GameFolder bundled;
  bundled.putBundledMap();
  ASSERT_EQ(runHeadless(DUKEINIT_PATH, bundled.path()).exitCode, 0);
  std::vector<std::string> fromSource =
      splitLines(runView(bundled.path(), {"map", "MAPDATA.DAT"}).out);
  std::vector<std::string> fromMap = splitLines(runView(bundled.path(), {"map", "MAP.DAT"}).out);
  ASSERT_EQ(fromSource.size(), fromMap.size());
  ASSERT_GT(fromSource.size(), 2u);
  fromSource.erase(fromSource.begin());
  fromMap.erase(fromMap.begin());
  EXPECT_EQ(fromSource, fromMap);
}

namespace {

// The output as a terminal shows it: each cell's character and colour.
class Emulated {
 public:
  explicit Emulated(const std::string& bytes) {
    vt_ = vterm_new(40, 80);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    // The program writes LF alone; a terminal's ONLCR adds the CR.
    std::string crlf;
    for (const char c : bytes) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    vterm_input_write(vt_, crlf.data(), crlf.size());
  }
  ~Emulated() { vterm_free(vt_); }
  Emulated(const Emulated&) = delete;
  Emulated& operator=(const Emulated&) = delete;

  VTermScreenCell cell(int row, int column) const {  // 0-based
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
    return c;
  }
  // The terminal's palette index of the cell's colour, or -1 for the default.
  int colour(int row, int column) const {
    const VTermScreenCell c = cell(row, column);
    if (VTERM_COLOR_IS_DEFAULT_FG(&c.fg) || !VTERM_COLOR_IS_INDEXED(&c.fg)) return -1;
    return c.fg.indexed.idx;
  }
  std::string text(int row) const {
    std::string out;
    for (int column = 0; column < 80; ++column) {
      const std::uint32_t ch = cell(row, column).chars[0];
      out += ch == 0 ? ' ' : ch < 0x80 ? static_cast<char>(ch) : '?';
    }
    return out;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

}  // namespace

TEST(ViewMap, ColoursEachCellByItsDisplayCodeInTheClassicPalette) {
  GameFolder folder;
  folder.put("MAPDATA.DAT", kFixture);
  const RunResult run = runView(folder.path(), {"map", "--color=always"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const Emulated terminal(run.out);
  EXPECT_EQ(terminal.text(0).substr(0, 11), "MAPDATA.DAT");

  // Terminal palette index, in hex, per cell. The classic palette's blue,
  // green, cyan, red, magenta, brown, light grey (1 to 7) are the terminal's
  // 4, 2, 6, 1, 5, 3, 7; light blue 9 is 12 (C), light cyan 11 is 14 (E),
  // yellow 14 is 11 (B), white 15 is 15 (F). "0", other characters and no
  // character are light cyan; "^" keeps its cell's colour, "@" is white.
  const std::string E(44, 'E');
  const std::vector<std::string> expected = {
      "4261537BCEEE" + E.substr(12),
      E,
      std::string(15, '6') + E.substr(15),
      "ECC" + E.substr(3),
      E,
      E,
      std::string(21, '5') + "F" + E.substr(22),
      E,
      E,
      E,
      E,
      E,
      E,
      E,
  };
  for (int row = 0; row < 14; ++row) {
    std::string shown;
    for (int column = 0; column < 44; ++column) {
      const int colour = terminal.colour(4 + row, 4 + column);
      shown += colour < 0 ? '-' : "0123456789ABCDEF"[colour & 15];
    }
    EXPECT_EQ(shown, expected[static_cast<std::size_t>(row)]) << "row " << row + 1;
    // Row numbers and what follows the grid are in the terminal's own colour.
    EXPECT_EQ(terminal.colour(4 + row, 1), -1);
    EXPECT_EQ(terminal.colour(4 + row, 48), -1);
  }

  // The legend names each country in its region's colour.
  EXPECT_EQ(terminal.text(20).substr(4, 11), "1 Brunswick");
  EXPECT_EQ(terminal.colour(20, 6), 4);    // blue
  EXPECT_EQ(terminal.colour(20, 18), -1);  // the word "blue" itself
  EXPECT_EQ(terminal.text(20).substr(43, 11), "Franconia  ");
  EXPECT_EQ(terminal.colour(20, 43), 3);   // brown
  EXPECT_EQ(terminal.colour(24, 43), 14);  // Saxony, light cyan
  EXPECT_EQ(terminal.colour(23, 43), 12);  // Westphalia, light blue
  EXPECT_EQ(terminal.colour(22, 43), 11);  // Hesse, yellow
}

namespace {

// Runs dukeview on a pseudo-terminal and returns all it wrote there.
std::string onTerminal(const fs::path& folder, const std::vector<std::string>& args,
                       const std::vector<std::string>& env) {
  int master = -1;
  struct winsize size {};
  size.ws_row = 40;
  size.ws_col = 80;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    clearenv();
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<std::string> argv = {DUKEVIEW_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    execProgram(argv);
    _exit(127);
  }
  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the program has gone and its output is read
    }
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return out;
}

bool coloured(const std::string& out) { return out.find("\x1b[") != std::string::npos; }

}  // namespace

TEST(ViewMap, ColoursOnlyATerminalThatWantsIt) {
  GameFolder folder;
  folder.put("MAPDATA.DAT", kFixture);
  const std::vector<std::string> env = {"LC_ALL=C.UTF-8", "TERM=xterm"};
  EXPECT_TRUE(coloured(onTerminal(folder.path(), {"map"}, env)));
  EXPECT_FALSE(coloured(onTerminal(folder.path(), {"map", "--plain"}, env)));
  EXPECT_FALSE(coloured(onTerminal(folder.path(), {"map", "--color=never"}, env)));
  EXPECT_FALSE(
      coloured(onTerminal(folder.path(), {"map"}, {"LC_ALL=C.UTF-8", "TERM=xterm", "NO_COLOR=1"})));
  EXPECT_FALSE(coloured(onTerminal(folder.path(), {"map"}, {"LC_ALL=C.UTF-8", "TERM=dumb"})));
  // An explicit request wins over NO_COLOR.
  EXPECT_TRUE(coloured(onTerminal(folder.path(), {"map", "--color=always"},
                                  {"LC_ALL=C.UTF-8", "TERM=xterm", "NO_COLOR=1"})));
  // Not a terminal: plain, unless asked.
  EXPECT_FALSE(coloured(runView(folder.path(), {"map"}).out));
}

namespace {

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class BadUsage : public ::testing::TestWithParam<UsageCase> {};

// Wrong usage exits with 2 and says why on standard error.
TEST_P(BadUsage, ExitsWithTwoAndSaysWhyOnStandardError) {
  GameFolder folder;
  folder.put("MAPDATA.DAT", kFixture);
  const RunResult run = runView(folder.path(), GetParam().args);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, GetParam().message + "Try 'dukeview --help' for more information.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Each, BadUsage,
    ::testing::Values(
        UsageCase{"NoCommand", {}, "dukeview: no command given: map, check, show or answers\n"},
        UsageCase{"UnknownCommand", {"draw"}, "dukeview: unknown command 'draw'\n"},
        UsageCase{"UnknownOption", {"map", "--bold"}, "dukeview: unknown option '--bold'\n"},
        UsageCase{"BadColour",
                  {"map", "--color=sometimes"},
                  "dukeview: --color takes auto, always or never, not 'sometimes'\n"},
        UsageCase{"TooManyArguments", {"map", "a", "b"}, "dukeview: too many arguments for map\n"},
        UsageCase{"ShowWithoutFile", {"show"}, "dukeview: show needs the FILE to show\n"},
        UsageCase{"JsonOutsideShow", {"check", "--json"}, "dukeview: --json belongs to show\n"},
        UsageCase{"PlainOutsideMap",
                  {"show", "--plain", "MAPDATA.DAT"},
                  "dukeview: --color and --plain belong to map\n"},
        UsageCase{"ControlBytesInAnOption",
                  {"map", "--\x1b]0;x\a"},
                  "dukeview: unknown option '--\\x1B]0;x\\x07'\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewCommandLine, NamesAFileItCannotReadAndAnswersHelpAndVersion) {
  GameFolder folder;
  folder.put("MAPDATA.DAT", kFixture);
  RunResult run = runView(folder.path(), {"map", "missing.dat"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "dukeview: missing.dat: No such file or directory\n");
  run = runView(folder.path(), {"map", "."});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "dukeview: .: is a directory\n");

  run = runView(folder.path(), {"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.rfind("Usage: dukeview COMMAND", 0), 0u);
  run = runView(folder.path(), {"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.rfind("dukeview (DUKEDOMSTRIFE setup kit) ", 0), 0u);
  // A file whose name begins with a dash, after "--".
  folder.put("-odd", kFixture);
  EXPECT_EQ(runView(folder.path(), {"map", "--", "-odd"}).exitCode, 0);
}
