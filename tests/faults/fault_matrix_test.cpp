// Every file operation of both programs made to fail for real, one row each:
// the exit code, the one report line on standard output, the lines dukeinit
// showed before it, and what each of the eight files holds afterwards. A
// failure stops the run at once: the files of earlier steps are complete,
// the failing file keeps what was written before, and later files keep
// their older copies. The report's location names the failing operation.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "support/fault_fixtures.hpp"
#include "support/game_files.hpp"
#include "support/pty_screen.hpp"
#include "support/screens.hpp"

namespace {

using namespace duke::testing;

// The folder of one row: the game files and any mounts over it.
struct RowFolder {
  RowFolder() = default;
  RowFolder(const RowFolder&) = delete;
  RowFolder& operator=(const RowFolder&) = delete;
  ~RowFolder() {
    for (const fs::path& path : immutable) (void)setImmutable(path, false);
  }
  // Files whose mode a row took away get it back before the check reads them.
  void restoreModes() const {
    for (const fs::path& path : unreadable) fs::permissions(path, fs::perms::owner_all);
  }
  GameFolder game;
  Mounts mounts;                     // undone before the folder is removed
  std::vector<fs::path> immutable;   // flags cleared before the folder is removed
  std::vector<fs::path> unreadable;  // modes given back after the run
};

struct FaultRow {
  const char* name;
  Program program;
  int code;
  // One letter per file: GLOB PLAYER COUNTRY MESSAGE MAPDATA MAP GEN NEWS
  // (the legend is at FileState).
  const char* files;
  std::size_t records = 0;  // whole records in the 'p' file
  // Lines of the dukeinit screen on standard error before the stop, for a
  // headless dukeinit row; -1 for the others.
  int initLines = -1;
  // In the test process, after the older game is seeded.
  std::function<void(RowFolder&)> prepare = nullptr;
  // In the child, in the folder, before exec.
  std::function<void(const fs::path& folder)> inChild = nullptr;
  // Run on a terminal (which the program holds open) instead of headless.
  bool onTerminal = false;
};

void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

// Fixtures made in the test process.
auto directoryOf(const char* name) {
  return [name](RowFolder& folder) {
    fs::remove(folder.game / name);
    fs::create_directory(folder.game / name);
  };
}
auto symlinkOf(const char* name, const char* target) {
  return [name, target](RowFolder& folder) {
    fs::remove(folder.game / name);
    fs::create_symlink(target, folder.game / name);
  };
}
// A mode that stops the program only once it has no file access overrides.
auto modeOf(const char* name, fs::perms mode) {
  return [name, mode](RowFolder& folder) {
    FIXTURE_UNAVAILABLE(fileAccessOverridesDroppable());
    fs::permissions(folder.game / name, mode);
    folder.unreadable.push_back(folder.game / name);
  };
}
auto immutable(const char* name) {
  return [name](RowFolder& folder) {
    FIXTURE_UNAVAILABLE(setImmutable(folder.game / name, true));
    folder.immutable.push_back(folder.game / name);
  };
}
auto removed(const char* name) {
  return [name](RowFolder& folder) { fs::remove(folder.game / name); };
}
auto socketOf(const char* name) {
  return [name](RowFolder& folder) {
    const GameFolder& game = folder.game;
    fs::remove(game / name);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = (game / name).string();
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);  // the socket's name stays; nobody listens
  };
}

// The folder re-mounted read-only: every create fails with EROFS.
void readOnlyMount(RowFolder& folder) {
  FIXTURE_UNAVAILABLE(folder.mounts.readOnlyBind(folder.game.path()));
}
// A tmpfs with the given limits over the folder, the older game seeded into
// it, perhaps without one older copy.
auto tinyDisk(const char* limits, const char* noOlderCopy = nullptr) {
  return [limits, noOlderCopy](RowFolder& folder) {
    FIXTURE_UNAVAILABLE(folder.mounts.tmpfs(folder.game.path(), limits));
    seedOlderGame(folder.game, noOlderCopy);
  };
}

// With the descriptors used up, the sanitizers' own runtime (the leak check
// at exit, UBSan's memory probe through a pipe) fails first and ends the
// program with its own error.
void descriptorsForTheProgramAlone(RowFolder&) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
  GTEST_SKIP() << "a sanitizer build needs descriptors of its own";
#endif
}

// Limits in the child.
auto fileSizeLimit(rlim_t bytes) {
  return [bytes](const fs::path&) { limitResource(RLIMIT_FSIZE, bytes); };
}
auto openFileLimit(rlim_t descriptors) {
  return [descriptors](const fs::path&) { limitResource(RLIMIT_NOFILE, descriptors); };
}
void withoutFileAccessOverrides(const fs::path&) { dropFileAccessOverrides(); }
// The program's current directory is removed under it.
void inRemovedDirectory(const fs::path& folder) {
  const fs::path gone = folder / "gone";
  if (mkdir(gone.c_str(), 0755) != 0 || chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0) {
    _exit(126);
  }
}

constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// No row fails a close: close(2) of a file on a local file system does not
// fail on Linux (only network and FUSE file systems report errors there),
// and NEWS.DAT has nothing left to write when it is closed, its text having
// been flushed before the last screen line. Nor can its flush fail after
// the first 128 bytes went through: a tmpfs counts whole pages and the size
// limit holds for every file.
//
// Sizes of the files a run writes: GLOB 82, COUNTRY 10 x 95 = 950,
// MESSAGE 20 x 653 = 13 060, MAP 616 x 48 = 29 568, GEN 116, NEWS 160-162.
// A size limit hits the first file that grows past it; a tmpfs counts whole
// 4 KiB pages, one for each small file (the map source and older copies too).
// clang-format off
const FaultRow kRows[] = {
    // GLOB.DAT: dukeinit writes it before anything else; dukedit creates it
    // after clearing the screen and writes it after the last answer.
    {"InitGlobIsADirectory",            Program::init, 5,   "xuuuuuuu", 0, 0,  directoryOf("GLOB.DAT")},
    {"EditGlobIsADirectory",            Program::edit, 5,   "xuuuuuuu", 0, -1, directoryOf("GLOB.DAT")},
    {"InitGlobReadOnlyWithoutOverride", Program::init, 5,   "uuuuuuuu", 0, 0,  modeOf("GLOB.DAT", kReadOnly), withoutFileAccessOverrides},
    {"EditGlobReadOnlyWithoutOverride", Program::edit, 5,   "uuuuuuuu", 0, -1, modeOf("GLOB.DAT", kReadOnly), withoutFileAccessOverrides},
    {"InitGlobImmutable",               Program::init, 5,   "uuuuuuuu", 0, 0,  immutable("GLOB.DAT")},
    {"EditGlobImmutable",               Program::edit, 5,   "uuuuuuuu", 0, -1, immutable("GLOB.DAT")},
    {"InitReadOnlyMount",               Program::init, 5,   "uuuuuuuu", 0, 0,  readOnlyMount},
    {"EditReadOnlyMount",               Program::edit, 5,   "uuuuuuuu", 0, -1, readOnlyMount},
    {"InitCurrentDirectoryRemoved",     Program::init, 3,   "uuuuuuuu", 0, 0,  nullptr, inRemovedDirectory},
    {"EditCurrentDirectoryRemoved",     Program::edit, 3,   "uuuuuuuu", 0, -1, nullptr, inRemovedDirectory},
    {"InitGlobDanglingSymlink",         Program::init, 3,   "xuuuuuuu", 0, 0,  symlinkOf("GLOB.DAT", "no-such-folder/GLOB.DAT")},
    {"EditGlobDanglingSymlink",         Program::edit, 3,   "xuuuuuuu", 0, -1, symlinkOf("GLOB.DAT", "no-such-folder/GLOB.DAT")},
    // Standard input, output and error take descriptors 0 to 2 and the
    // terminal 3. (Headless, the loader itself needs the descriptor that
    // GLOB.DAT would get.)
    {"InitNoDescriptorForGlob",         Program::init, 4,   "uuuuuuuu", 0, -1, descriptorsForTheProgramAlone, openFileLimit(4), true},
    {"EditNoDescriptorForGlob",         Program::edit, 4,   "uuuuuuuu", 0, -1, descriptorsForTheProgramAlone, openFileLimit(4), true},
    {"InitGlobWriteDiskFull",           Program::init, 101, "xuuuuuuu", 0, 0,  symlinkOf("GLOB.DAT", "/dev/full")},
    {"EditGlobWriteDiskFull",           Program::edit, 101, "xuuuuuuu", 0, -1, symlinkOf("GLOB.DAT", "/dev/full")},
    {"InitGlobWriteCutShort",           Program::init, 101, "puuuuuuu", 0, 0,  nullptr, fileSizeLimit(40)},
    {"EditGlobWriteCutShort",           Program::edit, 101, "puuuuuuu", 0, -1, nullptr, fileSizeLimit(40)},

    // The world builder, in its order.
    {"PlayerIsADirectory",              Program::init, 5,   "cxuuuuuu", 0, 8,  directoryOf("PLAYER.DAT")},
    // No older PLAYER.DAT, and no inode left for a new one: the folder and
    // its seven files take all eight.
    {"PlayerFindsNoRoom",               Program::init, 5,   "c-uuuuuu", 0, 8,  tinyDisk("nr_inodes=8", "PLAYER.DAT")},
    {"CountryIsADirectory",             Program::init, 5,   "ccxuuuuu", 0, 8,  directoryOf("COUNTRY.DAT")},
    {"CountryImmutable",                Program::init, 5,   "ccuuuuuu", 0, 8,  immutable("COUNTRY.DAT")},
    {"MessageIsADirectory",             Program::init, 5,   "cc0xuuuu", 0, 8,  directoryOf("MESSAGE.DAT")},
    // Headless, COUNTRY.DAT holds descriptor 3 while MESSAGE.DAT is created.
    {"NoDescriptorForMessage",          Program::init, 4,   "cc0uuuuu", 0, 8,  descriptorsForTheProgramAlone, openFileLimit(4)},
    // 500 bytes: five countries and 25 bytes of the sixth.
    {"CountryWriteCutShort",            Program::init, 101, "ccp0uuuu", 5, 8,  nullptr, fileSizeLimit(500)},
    {"EditCountryWriteCutShort",        Program::edit, 101, "ccp0uuuu", 5, -1, nullptr, fileSizeLimit(500)},
    // Exactly three messages: the fourth write is refused whole (EFBIG).
    {"MessageWriteAtLimit",             Program::init, 101, "cccpuuuu", 3, 8,  nullptr, fileSizeLimit(3 * 653)},
    {"MapIsADirectory",                 Program::init, 5,   "ccccuxuu", 0, 8,  directoryOf("MAP.DAT")},
    {"EditMapIsADirectory",             Program::edit, 5,   "ccccuxuu", 0, -1, directoryOf("MAP.DAT")},
    {"MapSourceMissing",                Program::init, 2,   "cccc-0uu", 0, 8,  removed("MAPDATA.DAT")},
    {"EditMapSourceMissing",            Program::edit, 2,   "cccc-0uu", 0, -1, removed("MAPDATA.DAT")},
    {"MapSourceUnreadable",             Program::init, 5,   "ccccu0uu", 0, 8,  modeOf("MAPDATA.DAT", fs::perms::none), withoutFileAccessOverrides},
    // A socket cannot be opened (ENXIO): a device that is not ready.
    {"MapSourceIsASocket",              Program::init, 152, "ccccx0uu", 0, 8,  socketOf("MAPDATA.DAT")},
    // A directory opens for reading; its first read fails (EISDIR).
    {"MapSourceReadFails",              Program::init, 5,   "ccccx0uu", 0, 8,  directoryOf("MAPDATA.DAT")},
    // 20 000 bytes: 416 cells and 32 bytes of the next.
    {"MapWriteCutShort",                Program::init, 101, "ccccupuu", 416, 8, nullptr, fileSizeLimit(20000)},
    // Exactly 300 cells: the 301st write is refused whole (EFBIG).
    {"MapWriteAtLimit",                 Program::init, 101, "ccccupuu", 300, 8, nullptr, fileSizeLimit(300 * 48)},
    // Pages before the map: source, GLOB, COUNTRY, 4 MESSAGE, older GEN and
    // NEWS = 9 of 12; MAP.DAT gets 3 pages, 256 cells exactly.
    {"MapWriteFillsTheDisk",            Program::init, 101, "ccccupuu", 256, 8, tinyDisk("size=48k")},
    {"MapWriteDiskFull",                Program::init, 101, "ccccuxuu", 0, 8,  symlinkOf("MAP.DAT", "/dev/full")},
    {"GenIsADirectory",                 Program::init, 5,   "ccccucxu", 0, 8,  directoryOf("GEN.DAT")},
    // Creating a file frees the pages of its older copy, so the file that is
    // to find the disk full has none. Source, GLOB, COUNTRY, 4 MESSAGE, 8 MAP
    // and the older NEWS take all 16 pages.
    {"GenWriteFillsTheDisk",            Program::init, 101, "ccccuc0u", 0, 8,  tinyDisk("size=64k", "GEN.DAT")},
    {"NewsIsADirectory",                Program::init, 5,   "ccccuccx", 0, 10, directoryOf("NEWS.DAT")},
    {"NewsImmutable",                   Program::init, 5,   "ccccuccu", 0, 10, immutable("NEWS.DAT")},
    // The first 128 bytes of the banner reach the file as the buffer fills.
    {"NewsWriteDiskFull",               Program::init, 101, "ccccuccx", 0, 10, symlinkOf("NEWS.DAT", "/dev/full")},
    {"EditNewsWriteDiskFull",           Program::edit, 101, "ccccuccx", 0, -1, symlinkOf("NEWS.DAT", "/dev/full")},
    // The 16 pages as above, with GEN in place of the older NEWS.
    {"NewsWriteFillsTheDisk",           Program::init, 101, "ccccucc0", 0, 10, tinyDisk("size=64k", "NEWS.DAT")},
};
// clang-format on

// Runs a row's program in its prepared folder.
RunResult runRow(const FaultRow& row, const GameFolder& game) {
  const std::string program = pathOf(row.program);
  RunResult run;
  if (row.onTerminal) {
    PtyScreen terminal(25, 80);
    if (row.inChild) terminal.beforeExec = [&row, path = game.path()] { row.inChild(path); };
    terminal.spawn({program}, game.path().c_str());
    run.exitCode = terminal.waitForExit();
    run.out = terminal.standardOutput();
  } else {
    RunOptions options;
    if (row.program == Program::edit) options.input = recommendedAnswers();
    if (row.inChild) options.inChild = [&row, path = game.path()] { row.inChild(path); };
    run = runHeadless(program, game.path(), options);
  }
  return run;
}

class FaultMatrix : public ::testing::TestWithParam<FaultRow> {};

TEST_P(FaultMatrix, StopsWithTheCodeAndLeavesEachFileAsItWas) {
  const FaultRow& row = GetParam();
  const GameBytes& complete = completeFiles(row.program);

  RowFolder folder;
  const GameFolder& game = folder.game;
  seedOlderGame(game);
  if (row.prepare) row.prepare(folder);
  if (IsSkipped() || HasFatalFailure()) return;
  std::array<fs::file_type, kGameFiles.size()> fixtureTypes{};
  for (std::size_t i = 0; i < kGameFiles.size(); ++i) {
    fixtureTypes[i] = fs::symlink_status(game / kGameFiles[i].name).type();
  }

  const RunResult run = runRow(row, game);
  folder.restoreModes();

  EXPECT_EQ(run.exitCode, row.code) << run.err;
  EXPECT_TRUE(isReport(run.out, row.code))
      << "standard output: " << ::testing::PrintToString(run.out);
  if (row.initLines >= 0) {
    EXPECT_EQ(run.err, screenText(static_cast<std::size_t>(row.initLines)));
  }
  ASSERT_EQ(std::string_view(row.files).size(), kGameFiles.size());
  for (std::size_t i = 0; i < kGameFiles.size(); ++i) {
    const std::string problem = checkFileState(game, kGameFiles[i], FileState(row.files[i]),
                                               row.records, complete, fixtureTypes[i]);
    EXPECT_EQ(problem, "");
  }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, FaultMatrix, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The operation each of these rows makes fail. Code shared by both
// programs (the world builder) has one location for both.
// clang-format off
const std::map<std::string, std::string> kSites = {
    {"InitGlobIsADirectory",     "dukeinit GLOB.DAT create"},
    {"EditGlobIsADirectory",     "dukedit GLOB.DAT create"},
    {"InitGlobWriteDiskFull",    "dukeinit GLOB.DAT write"},
    {"InitGlobWriteCutShort",    "dukeinit GLOB.DAT write"},
    {"EditGlobWriteDiskFull",    "dukedit GLOB.DAT write"},
    {"PlayerIsADirectory",       "PLAYER.DAT create"},
    {"CountryIsADirectory",      "COUNTRY.DAT create"},
    {"CountryWriteCutShort",     "COUNTRY.DAT write"},
    {"EditCountryWriteCutShort", "COUNTRY.DAT write"},
    {"MessageIsADirectory",      "MESSAGE.DAT create"},
    {"MessageWriteAtLimit",      "MESSAGE.DAT write"},
    {"MapIsADirectory",          "MAP.DAT create"},
    {"EditMapIsADirectory",      "MAP.DAT create"},
    {"MapSourceMissing",         "MAPDATA.DAT open"},
    {"EditMapSourceMissing",     "MAPDATA.DAT open"},
    {"MapSourceReadFails",       "MAPDATA.DAT read"},
    {"MapWriteCutShort",         "MAP.DAT write"},
    {"MapWriteAtLimit",          "MAP.DAT write"},
    {"MapWriteDiskFull",         "MAP.DAT write"},
    {"GenIsADirectory",          "GEN.DAT create"},
    {"NewsIsADirectory",         "NEWS.DAT create"},
    {"NewsWriteDiskFull",        "NEWS.DAT banner write"},
    {"EditNewsWriteDiskFull",    "NEWS.DAT banner write"},
};
// clang-format on

// The location in the report tells the failing operations apart, and the
// same operation always gives the same one.
TEST(FaultReport, LocationsTellTheFailingOperationsApart) {
  std::map<std::string, std::string> locationOfSite;
  std::map<std::string, std::string> siteOfLocation;
  for (const FaultRow& row : kRows) {
    const auto site = kSites.find(row.name);
    if (site == kSites.end()) continue;
    RowFolder folder;
    seedOlderGame(folder.game);
    if (row.prepare) row.prepare(folder);
    ASSERT_FALSE(IsSkipped() || HasFatalFailure()) << row.name;
    const RunResult run = runRow(row, folder.game);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(run.out, m, reportLine(-1))) << row.name << ": " << run.out;
    const std::string location = m[1];
    if (const auto known = locationOfSite.find(site->second); known != locationOfSite.end()) {
      EXPECT_EQ(known->second, location) << site->second << " gave two locations";
    }
    locationOfSite[site->second] = location;
    if (const auto other = siteOfLocation.find(location); other != siteOfLocation.end()) {
      EXPECT_EQ(other->second, site->second)
          << "one location " << location << " for two operations";
    }
    siteOfLocation[location] = site->second;
  }
  std::set<std::string> sites;
  for (const auto& [name, site] : kSites) sites.insert(site);
  EXPECT_EQ(locationOfSite.size(), sites.size()) << "a row of the sites is not in the matrix";
}

}  // namespace
