// The tests that cannot run under qemu-user, and why: the one list. Linked
// into every test program of a cross build tested under the emulator
// (DUKE_TEST_EMULATOR); each test named here skips with its reason before
// its fixture is set up. A test is named by its suite and name as ctest
// lists them, with '*' for any run of characters (a parameter's row). The
// script tests (tests/scripts), which are no GoogleTest programs, skip
// there as a whole.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct EmulationSkip {
  const char* test;    // Suite.Name, '*' for any run of characters
  const char* reason;  // what user-mode emulation does not give
};

constexpr const char* kStraceSeesQemu =
    "strace traces the emulator, whose system calls are not the program's";

constexpr EmulationSkip kEmulationSkips[] = {
    {"EachFileOperation/WaitingFileScreen.ShowsEverythingWrittenBefore/*Close",
     "it refuses a program's seccomp filter, which would hold the emulator's own calls, so no "
     "close(2) can be held"},
    // dukemap and dukeview under strace (dukemap_faults_test,
    // view_faults_test): strace sees the emulator's own calls (its loading,
    // its memory, the program's calls as it makes them), so a call's count
    // and the faults injected by it are not the program's.
    {"EveryCallEveryError/DukemapSweep.*", kStraceSeesQemu},
    {"DukemapPath.*", kStraceSeesQemu},
    {"AtEachCall/DukemapSignal.*", kStraceSeesQemu},
    {"DukemapStop.*", kStraceSeesQemu},
    {"HeldAt/DukemapRace.*", kStraceSeesQemu},
    {"DukemapTwoRuns.*", kStraceSeesQemu},
    {"*/DukemapPlantedLink.*", kStraceSeesQemu},
    {"EveryCall/FailedFileCall.*", kStraceSeesQemu},  // dukeview's (view_faults_test)
    {"ShrinkingFile.*", kStraceSeesQemu},             // dukeview show's reads cut short
    // dukeset's write under strace (dukeset_faults_test), likewise.
    {"EveryCall/DukesetSweep.*", kStraceSeesQemu},
    {"DukesetPath.*", kStraceSeesQemu},
    {"AtEachCall/DukesetSignal.*", kStraceSeesQemu},
    {"Changes/DukesetBeside.*", kStraceSeesQemu},
    // Sixty emulated runs of dukeset beside a reader that spins on the same
    // cores outlast the test's time on a small machine; what it proves (a
    // reader sees the old record or the new, never a mix) is the host
    // kernel's rename, the same for every architecture.
    {"Dukeset.AReaderBesideItSeesOnlyWholeRecords",
     "its sixty emulated runs beside a spinning reader outlast the test's time; the replace it "
     "proves is the host kernel's rename"},
};

// Whether text matches the pattern, '*' matching any run of characters.
bool matches(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern.front() == '*') {
    for (std::size_t skip = 0; skip <= text.size(); ++skip) {
      if (matches(pattern.substr(1), text.substr(skip))) return true;
    }
    return false;
  }
  return !text.empty() && pattern.front() == text.front() &&
         matches(pattern.substr(1), text.substr(1));
}

class EmulationSkipper : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override {
    const std::string name = std::string(info.test_suite_name()) + "." + info.name();
    for (const EmulationSkip& skip : kEmulationSkips) {
      if (*skip.test != '\0' && matches(skip.test, name)) {
        GTEST_SKIP() << "not under qemu-user: " << skip.reason;
      }
    }
  }
};

// Registered before main runs the tests; Google Test owns and frees it.
const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new EmulationSkipper);
  return true;
}();

}  // namespace
