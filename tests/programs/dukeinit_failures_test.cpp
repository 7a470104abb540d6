// dukeinit stopped by real file failures: the code, the report on standard
// output, the lines shown before it, and what each game file holds after.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "programs/init_expectations.hpp"
#include "support/game_folder.hpp"

namespace duke::testing {
namespace {

// What a game file holds after the stop, in the order of kGameFiles:
//   C complete   E empty   U the earlier game's file, untouched
//   P the first records of the complete file   - the faulty name itself
struct FailureCase {
  const char* name;
  const char* site;  // the operation that fails; one location each
  std::function<void(const GameFolder&)> setup;
  rlim_t sizeLimit;  // RLIMIT_FSIZE of the run; 0 for none
  int code;
  std::size_t linesShown;
  const char* filesAfter;
};

std::string markerOf(const std::string& name) {
  std::string marker;
  for (int i = 0; i < 10; ++i) marker += "earlier " + name + "\r\n";
  return marker;
}

void replaceByDirectory(const GameFolder& folder, const std::string& name) {
  fs::remove(folder / name);
  fs::create_directory(folder / name);
}

void replaceByFullDisk(const GameFolder& folder, const std::string& name) {
  fs::remove(folder / name);
  fs::create_symlink("/dev/full", folder / name);
}

const std::vector<FailureCase>& failureCases() {
  static const std::vector<FailureCase> cases = {
      {"GlobIsADirectory", "GLOB.DAT create",
       [](const GameFolder& f) { replaceByDirectory(f, "GLOB.DAT"); }, 0, 5, 0, "-UUUUUU"},
      {"GlobOnAFullDisk", "GLOB.DAT write",
       [](const GameFolder& f) { replaceByFullDisk(f, "GLOB.DAT"); }, 0, 101, 0, "-UUUUUU"},
      {"PlayerIsADirectory", "PLAYER.DAT create",
       [](const GameFolder& f) { replaceByDirectory(f, "PLAYER.DAT"); }, 0, 5, 8, "C-UUUUU"},
      {"MessageIsADirectory", "MESSAGE.DAT create",
       [](const GameFolder& f) { replaceByDirectory(f, "MESSAGE.DAT"); }, 0, 5, 8, "CCE-UUU"},
      {"MapSourceMissing", "MAPDATA.DAT open",
       [](const GameFolder& f) { fs::remove(f / "MAPDATA.DAT"); }, 0, 2, 8, "CCCCEUU"},
      {"MapSourceIsADirectory", "MAPDATA.DAT read",
       [](const GameFolder& f) { replaceByDirectory(f, "MAPDATA.DAT"); }, 0, 5, 8, "CCCCEUU"},
      // MESSAGE.DAT (13 060 bytes) fits under both limits; MAP.DAT does not.
      {"MapCutInsideARecord", "MAP.DAT write", nullptr, 20000, 101, 8, "CCCCPUU"},
      {"MapCutAtARecordEnd", "MAP.DAT write", nullptr, 300 * 48, 101, 8, "CCCCPUU"},
      {"GenIsADirectory", "GEN.DAT create",
       [](const GameFolder& f) { replaceByDirectory(f, "GEN.DAT"); }, 0, 5, 8, "CCCCC-U"},
      {"NewsIsADirectory", "NEWS.DAT create",
       [](const GameFolder& f) { replaceByDirectory(f, "NEWS.DAT"); }, 0, 5, 10, "CCCCCC-"},
      {"NewsOnAFullDisk", "NEWS.DAT banner write",
       [](const GameFolder& f) { replaceByFullDisk(f, "NEWS.DAT"); }, 0, 101, 10, "CCCCCC-"},
  };
  return cases;
}

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

struct Stopped {
  GameFolder folder;
  RunResult run;
  Day before{}, after{};
};

void runCase(const FailureCase& c, Stopped& s) {
  s.folder.putBundledMap();
  for (const std::string& name : kGameFiles) s.folder.put(name, markerOf(name));
  if (c.setup) c.setup(s.folder);
  RunOptions options;
  if (c.sizeLimit != 0) {
    options.inChild = [limit = c.sizeLimit] {
      const struct rlimit r = {limit, limit};
      setrlimit(RLIMIT_FSIZE, &r);
    };
  }
  s.before = today();
  s.run = runHeadless(DUKEINIT_PATH, s.folder.path(), options);
  s.after = today();
}

class DukeInitStops : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DukeInitStops, WithTheCodeAndEachFileAsTheStopLeftIt) {
  const FailureCase& c = GetParam();
  Stopped s;
  runCase(c, s);
  EXPECT_EQ(s.run.exitCode, c.code);
  char code[4];
  std::snprintf(code, sizeof code, "%03d", c.code);
  EXPECT_TRUE(std::regex_match(s.run.out, std::regex(std::string("Runtime error ") + code +
                                                     " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
      << "standard output: " << s.run.out;
  EXPECT_EQ(s.run.err, screenText(c.linesShown));

  const std::string bundled = bundledMap();
  for (std::size_t i = 0; i < kGameFiles.size(); ++i) {
    const std::string& name = kGameFiles[i];
    SCOPED_TRACE(name);
    switch (c.filesAfter[i]) {
      case 'C':
        expectComplete(s.folder, name, bundled, s.before, s.after);
        break;
      case 'E':
        EXPECT_TRUE(s.folder.get(name).empty()) << "should exist and be empty";
        break;
      case 'U': {
        const std::string marker = markerOf(name);
        EXPECT_EQ(s.folder.get(name), Bytes(marker.begin(), marker.end())) << "should be untouched";
        break;
      }
      case 'P': {
        // Every whole record that fits under the limit is there; a limit
        // inside a record may leave that record's first bytes too.
        const Bytes got = s.folder.get(name);
        const Bytes full = completeFile(name, bundled, s.before);
        EXPECT_GE(got.size(), c.sizeLimit / 48 * 48);
        EXPECT_LE(got.size(), c.sizeLimit);
        ASSERT_LT(got.size(), full.size());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), full.begin()))
            << "not the complete file's first bytes";
        break;
      }
      default:
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RealFaults, DukeInitStops, ::testing::ValuesIn(failureCases()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return info.param.name;
                         });

// The location in the report tells the failing operations apart, and the
// same operation always gives the same one.
TEST(DukeInitStops, ReportLocationsTellTheFailingOperationsApart) {
  std::map<std::string, std::string> locationOfSite;
  std::map<std::string, std::string> siteOfLocation;
  const std::regex report("Runtime error [0-9]{3} at ([0-9A-F]{4}:[0-9A-F]{4})\\.\r\n");
  for (const FailureCase& c : failureCases()) {
    Stopped s;
    runCase(c, s);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(s.run.out, m, report)) << c.name << ": " << s.run.out;
    const std::string location = m[1];
    if (const auto known = locationOfSite.find(c.site); known != locationOfSite.end()) {
      EXPECT_EQ(known->second, location) << c.site << " gave two locations";
    }
    locationOfSite[c.site] = location;
    if (const auto other = siteOfLocation.find(location); other != siteOfLocation.end()) {
      EXPECT_EQ(other->second, c.site) << "one location " << location << " for two operations";
    }
    siteOfLocation[location] = c.site;
  }
}

}  // namespace
}  // namespace duke::testing
