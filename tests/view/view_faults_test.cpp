// dukeview against a hostile folder and a failing system: symbolic link
// loops, folders it cannot search, files it may not read, FIFOs, control
// bytes in every text of every file, files far larger than their layout;
// every command into a full device; and each of its file calls failed in
// turn with strace. It never aborts, never lets a file's byte reach the
// terminal as a control byte, keeps its memory flat, changes nothing, and
// ends each failure with one line and the status its manual gives.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <regex>

#include "files/country_record.hpp"
#include "files/general_record.hpp"
#include "files/map_cell.hpp"
#include "files/message_record.hpp"
#include "files/settings_record.hpp"
#include "support/fault_fixtures.hpp"
#include "support/game_files.hpp"
#include "support/strace.hpp"
#include "view/view_support.hpp"

using namespace duke;
using namespace duke::testing;

namespace {

// Texts that would retitle the terminal, clear it, ring it, end a line or
// start a CSI in a terminal taking C1 codes.
const std::string kHostile = std::string("\x1b]0;owned\x07\x1b[2J\r\n\x9b", 16) + '\0' + "\x7f";

// The bytes a terminal takes as control: all C0 codes but the line feed
// that ends dukeview's own lines, DEL, and the C1 codes, as UTF-8
// characters (U+0080 to U+009F) or as bytes 0x80 to 0x9F that are no part
// of a UTF-8 character.
std::string controlBytesIn(const std::string& text) {
  std::string found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if ((b < 0x20 && b != '\n') || b == 0x7F || (b == 0xC2 && next >= 0x80 && next < 0xA0)) {
      found += "0x" + std::to_string(b) + " ";
    } else if (b >= 0xC2 && b <= 0xF4) {
      // A lead byte: its continuation bytes are part of the character.
      while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
    } else if (b >= 0x80 && b < 0xA0) {
      found += "0x" + std::to_string(b) + " ";
    }
  }
  return found;
}

template <std::size_t N>
std::string asText(const RecordBytes<N>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// A new game whose every text field holds kHostile: the settings' text,
// each country's name and rulers, each message's texts, each map cell's
// texts, the general record's, the news log and the map source. Country 1
// stands off the map, so check's findings name it.
void putHostileTexts(const GameFolder& folder) {
  makeGame(folder);
  SettingsRecord settings = makeDefaultSettings();
  settings.extraText = kHostile;
  folder.put("GLOB.DAT", asText(settings.toBytes()));
  std::string countries;
  for (int n = 1; n <= 10; ++n) {
    CountryRecord c = makeCountryRecord(static_cast<std::int16_t>(n));
    c.name = kHostile;
    c.rulerName = kHostile;
    c.rulerAlias = kHostile;
    if (n == 1) c.mapColumn = 50;
    countries += asText(c.toBytes());
  }
  folder.put("COUNTRY.DAT", countries);
  std::string messages;
  for (int n = 1; n <= 20; ++n) {
    MessageRecord m = makeMessageRecord();
    m.shortText = kHostile;
    m.longText = kHostile;
    for (ShortString& line : m.lines) line = kHostile;
    messages += asText(m.toBytes());
  }
  folder.put("MESSAGE.DAT", messages);
  Bytes map = folder.get("MAP.DAT");
  std::string cells;
  for (std::size_t i = 0; i < 616; ++i) {
    MapCell cell = MapCell::fromBytes(recordBytesAt<MapCell>(map.data(), i));
    cell.shortText = kHostile;
    if (i % 7 == 0) cell.symbol = cell.symbolCopy = std::string(1, kHostile[i % kHostile.size()]);
    cells += asText(cell.toBytes());
  }
  folder.put("MAP.DAT", cells);
  GeneralRecord general = makeGeneralRecord();
  for (ShortString& text : general.texts) text = kHostile;
  folder.put("GEN.DAT", asText(general.toBytes()));
  folder.put("NEWS.DAT", kHostile + "\r\n" + kHostile);
  std::vector<std::string> lines = soundMapLines();
  lines[2] = kHostile + lines[2];
  folder.put("MAPDATA.DAT", joinLines(lines, "\r\n"));
}

// A symbolic link to itself.
std::string putLinkLoop(const GameFolder& folder, const std::string& name) {
  std::error_code ec;
  fs::remove(folder / name, ec);
  if (symlink(name.c_str(), (folder / name).c_str()) != 0) return failedCall("symlink", errno);
  return "";
}

struct HostileCase {
  std::string name;
  // Makes the fixture; empty when made, else the failed call.
  std::function<std::string(const GameFolder&)> make;
  std::vector<std::string> args;
  int exitCode;
  std::string out;                          // a piece of standard output
  std::string err;                          // standard error, whole
  bool withoutFileAccessOverrides = false;  // run as an ordinary user would
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

const std::string kLoop = "Too many levels of symbolic links";
const std::string kDenied = "Permission denied";

std::vector<HostileCase> hostileCases() {
  const auto game = [](const GameFolder& f) {
    makeGame(f);
    return std::string();
  };
  const auto gameWith = [game](std::function<std::string(const GameFolder&)> more) {
    return [game, more](const GameFolder& f) {
      const std::string made = game(f);
      return made.empty() ? more(f) : made;
    };
  };
  const auto loop = [](const std::string& name) {
    return [name](const GameFolder& f) { return putLinkLoop(f, name); };
  };
  const auto fifo = [](const std::string& name) {
    return [name](const GameFolder& f) {
      std::error_code ec;
      fs::remove(f / name, ec);
      return mkfifo((f / name).c_str(), 0644) == 0 ? std::string() : failedCall("mkfifo", errno);
    };
  };
  const auto mode = [](const std::string& name, mode_t bits) {
    return [name, bits](const GameFolder& f) {
      return chmod((f / name).c_str(), bits) == 0 ? std::string() : failedCall("chmod", errno);
    };
  };
  const auto unsearchable = [](const GameFolder& f) {
    const fs::path sub = f / "game";
    if (mkdir(sub.c_str(), 0755) != 0) return failedCall("mkdir", errno);
    fs::copy_file(BUNDLED_MAP_PATH, sub / "MAPDATA.DAT");
    if (chmod(sub.c_str(), 0444) != 0) return failedCall("chmod", errno);
    return std::string();
  };
  const auto hostile = [](const GameFolder& f) {
    putHostileTexts(f);
    return std::string();
  };
  std::vector<HostileCase> cases = {
      {"MapSourceLinkLoopInMap",
       loop("MAPDATA.DAT"),
       {"map"},
       2,
       "",
       "dukeview: MAPDATA.DAT: " + kLoop + "\n"},
      {"MapFileLinkLoopInMap",
       loop("MAP.DAT"),
       {"map"},
       2,
       "",
       "dukeview: MAP.DAT: " + kLoop + "\n"},
      {"NamedLinkLoopInMap", loop("x"), {"map", "x"}, 2, "", "dukeview: x: " + kLoop + "\n"},
      {"GameFileLinkLoopInCheck",
       gameWith(loop("GLOB.DAT")),
       {"check"},
       1,
       "GLOB.DAT: " + kLoop + "\n",
       ""},
      {"MapSourceLinkLoopInCheck",
       gameWith(loop("MAPDATA.DAT")),
       {"check"},
       1,
       "MAPDATA.DAT: " + kLoop + "; dukeinit and dukedit build the map from this file\n",
       ""},
      {"CheckedFolderIsALinkLoop",
       loop("loop"),
       {"check", "loop"},
       2,
       "",
       "dukeview: loop: " + kLoop + "\n"},
      {"LinkLoopInShow",
       gameWith(loop("GEN.DAT")),
       {"show", "GEN.DAT"},
       2,
       "",
       "dukeview: GEN.DAT: " + kLoop + "\n"},
      {"UnsearchableFolderInCheck",
       unsearchable,
       {"check", "game"},
       1,
       "game/GLOB.DAT: " + kDenied + "\n",
       "",
       true},
      {"UnsearchableFolderInMap",
       unsearchable,
       {"map", "game/MAPDATA.DAT"},
       2,
       "",
       "dukeview: game/MAPDATA.DAT: " + kDenied + "\n",
       true},
      {"UnreadableFileInCheck",
       gameWith(mode("COUNTRY.DAT", 0)),
       {"check"},
       1,
       "COUNTRY.DAT: " + kDenied + "\n",
       "",
       true},
      {"UnreadableFileInShow",
       gameWith(mode("GLOB.DAT", 0)),
       {"show", "GLOB.DAT"},
       2,
       "",
       "dukeview: GLOB.DAT: " + kDenied + "\n",
       true},
      {"UnreadableMapSourceInMap",
       gameWith(mode("MAPDATA.DAT", 0)),
       {"map"},
       2,
       "",
       "dukeview: MAPDATA.DAT: " + kDenied + "\n",
       true},
      {"FifoGameFileInCheck",
       gameWith(fifo("NEWS.DAT")),
       {"check"},
       1,
       "NEWS.DAT: not a regular file\n",
       ""},
      {"FifoInShow",
       gameWith(fifo("NEWS.DAT")),
       {"show", "NEWS.DAT"},
       2,
       "",
       "dukeview: NEWS.DAT: not a regular file\n"},
      {"FifoMapSourceInCheckAlone",
       fifo("MAPDATA.DAT"),
       {"check", "MAPDATA.DAT"},
       2,
       "",
       "dukeview: MAPDATA.DAT: not a folder or a file\n"},
      {"FolderForAGameFile",
       gameWith([](const GameFolder& f) {
         fs::remove(f / "GEN.DAT");
         fs::create_directory(f / "GEN.DAT");
         return std::string();
       }),
       {"check"},
       1,
       "GEN.DAT: is a directory\n",
       ""},
      // Names the user gave: C1 codes, in UTF-8 or as a byte alone, shown as \xHH.
      {"C1CodeInAFileNameInShow",
       game,
       {"show",
        "x\xc2\x9b"
        "2J"},
       2,
       "",
       "dukeview: x\\xC2\\x9B2J: No such file or directory\n"},
      {"C1ByteInAFolderNameInCheck",
       game,
       {"check",
        "y\x9b"
        "2J"},
       2,
       "",
       "dukeview: y\\x9B2J: no such folder\n"},
      {"ControlBytesInCheck", hostile, {"check"}, 1, "(country 1) stands at column 50", ""},
      {"ControlBytesInCheckOfTheMapSource",
       hostile,
       {"check", "MAPDATA.DAT"},
       1,
       "MAPDATA.DAT:3:1: byte 0x1B is not a digit",
       ""},
      {"ControlBytesInMapOfTheMapFile", hostile, {"map", "MAP.DAT"}, 0, "map file, 616 cells", ""},
      {"ControlBytesInMapOfTheMapSource", hostile, {"map", "MAPDATA.DAT"}, 0, "map source", ""},
  };
  for (const char* file : {"GLOB.DAT", "COUNTRY.DAT", "MESSAGE.DAT", "MAP.DAT", "GEN.DAT",
                           "NEWS.DAT", "MAPDATA.DAT"}) {
    // "ControlBytesInShowOfGLOB", "ControlBytesInJsonOfGLOB", ...
    const std::string stem = std::string(file).substr(0, std::strlen(file) - 4);
    cases.push_back({"ControlBytesInShowOf" + stem, hostile, {"show", file}, 0, file, ""});
    cases.push_back(
        {"ControlBytesInJsonOf" + stem, hostile, {"show", "--json", file}, 0, file, ""});
  }
  return cases;
}

}  // namespace

class HostileFolder : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFolder, EndsWithItsStatusAndOneLineAndChangesNothing) {
  const HostileCase& c = GetParam();
  if (c.withoutFileAccessOverrides) FIXTURE_UNAVAILABLE(fileAccessOverridesDroppable());
  GameFolder folder;
  FIXTURE_UNAVAILABLE(c.make(folder));
  const auto before = snapshot(folder);
  RunOptions options;
  options.args = c.args;
  if (c.withoutFileAccessOverrides) options.inChild = dropFileAccessOverrides;
  const RunResult run = runHeadless(DUKEVIEW_PATH, folder.path(), options);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
  EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(controlBytesIn(run.out), "");
  EXPECT_EQ(controlBytesIn(run.err), "");
  // Taken with the permission bits as the fixture left them, as before.
  EXPECT_TRUE(snapshot(folder) == before);
  // Then the bits back, so that the clean-up can remove everything.
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    if (!fs::is_symlink(entry.symlink_status())) chmod(entry.path().c_str(), 0755);
  }
}

INSTANTIATE_TEST_SUITE_P(Each, HostileFolder, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Every command, and each game file shown both ways, in a new game.
std::vector<std::vector<std::string>> everyCommand() {
  std::vector<std::vector<std::string>> commands = {
      {"check"}, {"check", "MAPDATA.DAT"}, {"map"}, {"map", "MAP.DAT"}, {"--help"}, {"--version"}};
  for (const GameFile& file : kGameFiles) {
    commands.push_back({"show", file.name});
    commands.push_back({"show", "--json", file.name});
  }
  return commands;
}

std::string rowName(const std::vector<std::string>& args) {
  std::string name;
  for (const std::string& arg : args) {
    bool upper = true;
    for (const char c : arg) {
      if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
        upper = true;
        continue;
      }
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    }
  }
  return name;
}

}  // namespace

class FullOutput : public ::testing::TestWithParam<std::vector<std::string>> {};

// Into a full device: one line naming standard output and the system's
// reason, status 1, whatever the command would have ended with.
TEST_P(FullOutput, IsOneLineAndStatusOne) {
  GameFolder folder;
  makeGame(folder);
  RunOptions options;
  options.args = GetParam();
  std::string why;
  options.inChild = [] {
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0 || dup2(full, STDOUT_FILENO) < 0) _exit(126);
  };
  if (access("/dev/full", W_OK) != 0) why = failedCall("access(/dev/full)", errno);
  FIXTURE_UNAVAILABLE(why);
  const RunResult run = runHeadless(DUKEVIEW_PATH, folder.path(), options);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "dukeview: standard output: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, FullOutput, ::testing::ValuesIn(everyCommand()),
                         [](const auto& info) { return rowName(info.param); });

namespace {

struct SweepRow {
  std::vector<std::string> args;
  int error;
};

void PrintTo(const SweepRow& row, std::ostream* os) {
  *os << rowName(row.args) << " " << strerrorname_np(row.error);
}

std::vector<SweepRow> sweepRows() {
  std::vector<SweepRow> rows;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"check"},
                                             {"check", "MAPDATA.DAT"},
                                             {"map"},
                                             {"map", "MAP.DAT"},
                                             {"show", "GLOB.DAT"},
                                             {"show", "--json", "MAP.DAT"},
                                             {"show", "NEWS.DAT"},
                                             {"show", "--json", "NEWS.DAT"},
                                             {"show", "MAPDATA.DAT"}}) {
    for (const int error :
         {ENOSPC, EIO, EACCES, EROFS, EDQUOT, EINTR, ENOENT, EEXIST, EXDEV, EMFILE, EFBIG}) {
      rows.push_back({args, error});
    }
  }
  return rows;
}

// The calls of a trace on the game folder's files and on standard output:
// opened by a relative name, looked at by one, or on a descriptor one of
// them gave; the loader's and the locale's files are left alone.
std::vector<LoggedCall> fileCalls(const std::vector<LoggedCall>& calls) {
  std::vector<LoggedCall> ours;
  std::vector<std::string> descriptors = {"1"};
  const std::regex named("^[a-z0-9]+\\((AT_FDCWD, )?\"[^/\"]");
  const std::regex onDescriptor("^[a-z0-9]+\\(([0-9]+)[,)]");
  const std::regex result("= ([0-9]+)$");
  for (const LoggedCall& call : calls) {
    std::smatch m;
    bool mine = std::regex_search(call.text, named);
    if (!mine && std::regex_search(call.text, m, onDescriptor)) {
      mine = std::find(descriptors.begin(), descriptors.end(), m[1].str()) != descriptors.end();
      if (mine && call.name == "close") {
        descriptors.erase(std::find(descriptors.begin(), descriptors.end(), m[1].str()));
      }
    }
    if (!mine) continue;
    if (call.name == "openat" && std::regex_search(call.text, m, result)) {
      descriptors.push_back(m[1]);
    }
    ours.push_back(call);
  }
  return ours;
}

}  // namespace

class FailedFileCall : public ::testing::TestWithParam<SweepRow> {};

// Each file call of the command failed in turn with the row's errno: the
// run never aborts, changes nothing, and either comes out as it would have
// (the call retried or not needed) or says what failed, with the system's
// reason, in one line on standard error (status 2 or, for standard output,
// 1) or in check's findings (status 1).
TEST_P(FailedFileCall, EndsWithTheReasonAndChangesNothing) {
  FIXTURE_UNAVAILABLE(straceUnavailable());
  const SweepRow& row = GetParam();
  GameFolder folder;
  makeGame(folder);
  const auto before = snapshot(folder);
  RunOptions options;
  options.args = row.args;
  const RunResult clean = runHeadless(DUKEVIEW_PATH, folder.path(), options);
  const std::vector<LoggedCall> calls = fileCalls(traceCalls(
      DUKEVIEW_PATH, folder.path(), "openat,newfstatat,read,lseek,close,write", {}, row.args));
  ASSERT_FALSE(calls.empty());
  const std::string reason = std::strerror(row.error);
  for (const LoggedCall& call : calls) {
    SCOPED_TRACE(call.name + " #" + std::to_string(call.when) + ": " + call.text);
    const RunResult run =
        runTraced(DUKEVIEW_PATH, folder.path(),
                  {"-e", "inject=" + call.name + ":error=" + strerrorname_np(row.error) +
                             ":when=" + std::to_string(call.when)},
                  row.args);
    ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1 || run.exitCode == 2) << run.exitCode;
    if (run.exitCode == clean.exitCode && run.out == clean.out && run.err == clean.err) continue;
    const std::size_t lines =
        static_cast<std::size_t>(std::count(run.err.begin(), run.err.end(), '\n'));
    EXPECT_LE(lines, 1u) << run.err;
    if (run.exitCode == 0) {
      // Only a name the system says is not there may change the outcome
      // and still succeed: map then draws the other map file.
      EXPECT_TRUE(row.error == ENOENT && call.name == "newfstatat") << run.out << run.err;
      continue;
    }
    if (call.name == "write") {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.err, "dukeview: standard output: " + reason + "\n");
      continue;
    }
    if (!run.err.empty()) {
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(run.err.rfind("dukeview: ", 0), 0u) << run.err;
      // A name the system says is not there: check's own words for it.
      const bool gone =
          row.error == ENOENT && run.err.find(": no such folder\n") != std::string::npos;
      EXPECT_TRUE(gone || run.err.find(": " + reason + "\n") != std::string::npos) << run.err;
    } else {
      // A finding of check: the file's reason, or "missing" for ENOENT.
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_TRUE(run.out.find(": " + reason) != std::string::npos ||
                  (row.error == ENOENT && run.out.find(": missing") != std::string::npos))
          << run.out;
    }
  }
  EXPECT_TRUE(snapshot(folder) == before);
}

INSTANTIATE_TEST_SUITE_P(EveryCall, FailedFileCall, ::testing::ValuesIn(sweepRows()),
                         [](const auto& info) {
                           return rowName(info.param.args) + "_" +
                                  strerrorname_np(info.param.error);
                         });

// A file that ends before the size it had when it was opened (the system
// says "the end" at a read that had bytes to give, as when the file is cut
// short by another program meanwhile): the news log as the record files,
// one line and status 2, in either pass of show's and in show --json.
TEST(ShrinkingFile, IsReportedAsGotShorterWhileItWasRead) {
  FIXTURE_UNAVAILABLE(straceUnavailable());
  GameFolder folder;
  makeGame(folder);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"show", "NEWS.DAT"}, {"show", "--json", "NEWS.DAT"}, {"show", "GEN.DAT"}}) {
    std::vector<LoggedCall> reads;
    for (const LoggedCall& call :
         fileCalls(traceCalls(DUKEVIEW_PATH, folder.path(), "openat,read,close", {}, args))) {
      if (call.name == "read" && call.text.find(" = 0") == std::string::npos) reads.push_back(call);
    }
    ASSERT_FALSE(reads.empty()) << rowName(args);
    for (const LoggedCall& call : reads) {
      SCOPED_TRACE(rowName(args) + ", read #" + std::to_string(call.when) + ": " + call.text);
      const RunResult run =
          runTraced(DUKEVIEW_PATH, folder.path(),
                    {"-e", "inject=read:retval=0:when=" + std::to_string(call.when)}, args);
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(run.err, "dukeview: " + args.back() + ": the file got shorter while it was read\n");
    }
  }
}

namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr long kMemoryLimitKb = 50 * 1024;

// A file of that size holding no data: zeros that take no disk.
std::string putSparse(const GameFolder& folder, const std::string& name, std::uint64_t size) {
  const int fd = open((folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failedCall("open " + name, errno);
  const bool sized = ftruncate(fd, static_cast<off_t>(size)) == 0;
  const int error = errno;
  close(fd);
  return sized ? "" : failedCall("ftruncate " + name, error);
}

struct LargeCase {
  const char* name;
  std::vector<std::pair<const char*, std::uint64_t>> files;  // sparse, beside the bundled map
  std::vector<std::string> args;
  int exitCode;
  std::string out;  // a piece of standard output; empty: it goes to /dev/null
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

const std::uint64_t kWholeMapRecords = kGiB / 48 * 48;

}  // namespace

class LargeFile : public ::testing::TestWithParam<LargeCase> {};

// Files far longer than their layout: check and map read no more than the
// layout holds and say so at once; show prints as it reads. Peak memory
// stays under 50 MB, whatever the size.
TEST_P(LargeFile, KeepsMemoryFlat) {
  const LargeCase& c = GetParam();
  GameFolder folder;
  folder.putBundledMap();
  for (const auto& [name, size] : c.files) FIXTURE_UNAVAILABLE(putSparse(folder, name, size));
  RunOptions options;
  options.args = c.args;
  if (c.out.empty()) {
    options.inChild = [] {
      const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
      if (null < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(126);
    };
  }
  const RunResult run = runHeadless(DUKEVIEW_PATH, folder.path(), options);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
  struct rusage usage {};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  RecordProperty("peakMemoryKb", std::to_string(usage.ru_maxrss));
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's shadow and its quarantine of freed blocks are no part
  // of what dukeview itself keeps.
  GTEST_SKIP() << "peak memory of " << usage.ru_maxrss
               << " KB is AddressSanitizer's; measured in the other builds";
#else
  EXPECT_LT(usage.ru_maxrss, kMemoryLimitKb);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Each, LargeFile,
    ::testing::Values(
        LargeCase{"CheckOfAFolderOfGibibyteFiles",
                  {{"GLOB.DAT", kGiB},
                   {"PLAYER.DAT", kGiB},
                   {"COUNTRY.DAT", kGiB},
                   {"MESSAGE.DAT", kGiB},
                   {"MAP.DAT", kWholeMapRecords},
                   {"GEN.DAT", kGiB},
                   {"NEWS.DAT", 4 * kMiB},
                   {"MAPDATA.DAT", kGiB}},
                  {"check"},
                  1,
                  "MAP.DAT: 1073741808 bytes, 22369621 records; the map file is 616 records"},
        LargeCase{"CheckOfAGibibyteMapSource",
                  {{"MAPDATA.DAT", kGiB}},
                  {"check", "MAPDATA.DAT"},
                  1,
                  "MAPDATA.DAT: 1073741824 bytes, far too long for a map source"},
        LargeCase{"MapOfAGibibyteMapFile",
                  {{"MAP.DAT", kWholeMapRecords}},
                  {"map", "MAP.DAT"},
                  0,
                  "MAP.DAT: map file, 616 cells of its 22369621 records; the map is the first 616"},
        LargeCase{"MapOfAGibibyteMapSource", {{"MAPDATA.DAT", kGiB}}, {"map"}, 2, ""},
        LargeCase{"ShowOfALargeMapFile", {{"MAP.DAT", 64 * kMiB}}, {"show", "MAP.DAT"}, 0, ""},
        LargeCase{
            "JsonOfALargeMapFile", {{"MAP.DAT", 64 * kMiB}}, {"show", "--json", "MAP.DAT"}, 0, ""},
        LargeCase{"ShowOfALargeNewsLog", {{"NEWS.DAT", 64 * kMiB}}, {"show", "NEWS.DAT"}, 0, ""},
        LargeCase{"JsonOfALargeNewsLog",
                  {{"NEWS.DAT", 64 * kMiB}},
                  {"show", "--json", "NEWS.DAT"},
                  0,
                  ""},
        LargeCase{
            "ShowOfALargePlayerFile", {{"PLAYER.DAT", 64 * kMiB}}, {"show", "PLAYER.DAT"}, 0, ""},
        LargeCase{
            "ShowOfAGibibyteMapSource", {{"MAPDATA.DAT", kGiB}}, {"show", "MAPDATA.DAT"}, 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });
