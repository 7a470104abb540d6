// The game files: their names and record sizes, a folder's files read at
// once, and what a complete run must leave in each (the oracle bytes of
// expected_game_bytes.hpp, today's news banner).
#pragma once

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <array>
#include <cstddef>
#include <ctime>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/expected_game_bytes.hpp"
#include "support/game_folder.hpp"
#include "support/screens.hpp"

namespace duke::testing {

// The eight files of a game folder, in the order the programs touch them.
struct GameFile {
  const char* name;
  std::size_t recordSize;  // 0 for the text files
};
inline constexpr std::array<GameFile, 8> kGameFiles = {{
    {"GLOB.DAT", 82},
    {"PLAYER.DAT", 590},
    {"COUNTRY.DAT", 95},
    {"MESSAGE.DAT", 653},
    {"MAPDATA.DAT", 0},
    {"MAP.DAT", 48},
    {"GEN.DAT", 116},
    {"NEWS.DAT", 0},
}};
inline constexpr const char* kMapSourceName = "MAPDATA.DAT";  // read, never written

// The seven files a run writes, in its order: all but the map source.
inline std::vector<std::string> writtenFileNames() {
  std::vector<std::string> names;
  for (const GameFile& file : kGameFiles) {
    if (file.name != std::string_view(kMapSourceName)) names.emplace_back(file.name);
  }
  return names;
}

// The regular files among them in a folder, by name.
using GameBytes = std::map<std::string, Bytes>;

inline GameBytes readGame(const GameFolder& game) {
  GameBytes bytes;
  for (const GameFile& file : kGameFiles) {
    if (fs::is_regular_file(game / file.name)) bytes[file.name] = game.get(file.name);
  }
  return bytes;
}

inline std::string bundledMap() {
  const Bytes b = readBytes(BUNDLED_MAP_PATH);
  return {b.begin(), b.end()};
}

struct Day {
  int year, month, day;
  bool operator==(const Day&) const = default;
};

inline Day today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// A complete file of a run over this map source; NEWS.DAT of the given day.
inline Bytes completeFile(const std::string& name, std::string_view mapSource, Day day) {
  if (name == "GLOB.DAT") return expected::defaultSettings();
  if (name == "PLAYER.DAT") return {};
  if (name == "COUNTRY.DAT") return expected::countryFile();
  if (name == "MESSAGE.DAT") return expected::messageFile();
  if (name == "MAP.DAT") return expected::mapFile(mapSource);
  if (name == "GEN.DAT") return expected::generalFile();
  if (name == "NEWS.DAT") {
    const std::string log = expected::newsFile(day.year, day.month, day.day);
    return {log.begin(), log.end()};
  }
  ADD_FAILURE() << "no such game file " << name;
  return {};
}

// Checks one file of a complete run; the run took place between the two
// days (the same day but across midnight).
inline void expectComplete(const GameFolder& folder, const std::string& name,
                           std::string_view mapSource, Day before, Day after) {
  ASSERT_TRUE(folder.has(name)) << name;
  const Bytes got = folder.get(name);
  if (name == "NEWS.DAT" && got == completeFile(name, mapSource, after)) return;
  EXPECT_EQ(got, completeFile(name, mapSource, before)) << name;
}

// GLOB.DAT of the editor with the recommended answers.
inline Bytes recommendedSettingsBytes() {
  Bytes bytes = expected::defaultSettings();
  bytes[0] = 0x1E;  // the prompt recommends 30 players, the default is 50
  return bytes;
}

// Runs a program in a fresh folder holding the map source given (the
// bundled map when none): its files as a clean run leaves them.
inline GameBytes cleanRun(const std::string& program, const std::optional<std::string>& input,
                          std::optional<std::string_view> mapSource = std::nullopt) {
  GameFolder game;
  if (mapSource) {
    game.put(kMapSourceName, *mapSource);
  } else {
    game.putBundledMap();
  }
  RunOptions options;
  options.input = input;
  const RunResult run = runHeadless(program, game.path(), options);
  if (run.exitCode != 0) throw std::runtime_error("a clean run of " + program + " failed");
  return readGame(game);
}

// A small map source: digits, a blank, a short line, the end-of-data byte.
inline constexpr std::string_view kMapSource = "1234567890\r\n 8 8\r\n\r\n555\x1a";

// The files of a clean run of the program from kMapSource (dukedit given
// the recommended answers), made once.
inline const GameBytes& completeFiles(Program program) {
  static const GameBytes init = cleanRun(DUKEINIT_PATH, std::nullopt, kMapSource);
  static const GameBytes edit = cleanRun(DUKEDIT_PATH, recommendedAnswers(), kMapSource);
  return program == Program::init ? init : edit;
}

// Checks every file a complete run of the program writes, the run having
// taken place between the two days; dukedit's GLOB.DAT holds the
// recommended answers.
inline void expectWholeGame(const GameFolder& folder, Program program, std::string_view mapSource,
                            Day before, Day after) {
  for (const std::string& name : writtenFileNames()) {
    if (program == Program::edit && name == "GLOB.DAT") {
      EXPECT_EQ(folder.get(name), recommendedSettingsBytes()) << name;
    } else {
      expectComplete(folder, name, mapSource, before, after);
    }
  }
}

// The editor's files equal dukeinit's, apart from GLOB.DAT, which the
// caller checks, and NEWS.DAT when the day changed between the runs.
inline void expectSameWorld(const GameBytes& edited, const GameBytes& reference, bool sameDay) {
  for (const std::string& name : writtenFileNames()) {
    if (name == "GLOB.DAT" || (name == "NEWS.DAT" && !sameDay)) continue;
    ASSERT_EQ(edited.count(name), 1u) << name;
    EXPECT_EQ(edited.at(name), reference.at(name)) << name;
  }
}

#ifndef _WIN32
// A new game made by dukeinit from the bundled map.
inline void makeGame(const GameFolder& folder) {
  folder.putBundledMap();
  const RunResult init = runHeadless(DUKEINIT_PATH, folder.path());
  ASSERT_EQ(init.exitCode, 0) << init.out << init.err;
}

// Each file of a folder with its bytes and its time of last change, to see
// that a run changed nothing.
struct FileSnapshot {
  Bytes bytes;
  timespec changed{};
  bool operator==(const FileSnapshot& other) const {
    return bytes == other.bytes && changed.tv_sec == other.changed.tv_sec &&
           changed.tv_nsec == other.changed.tv_nsec;
  }
};
inline std::map<std::string, FileSnapshot> snapshot(const GameFolder& folder) {
  std::map<std::string, FileSnapshot> files;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    struct stat info {};
    if (lstat(entry.path().c_str(), &info) != 0) continue;
    FileSnapshot& file = files[entry.path().filename().string()];
    file.changed = info.st_mtim;
    if (S_ISREG(info.st_mode)) file.bytes = readBytes(entry.path());
  }
  return files;
}
#endif

// A dukedit run stopped before its last answer: every file of the game in
// the folder as it was, GLOB.DAT too.
inline void expectGameAsItWas(const GameFolder& game, const GameBytes& before) {
  const GameBytes after = readGame(game);
  for (const std::string& name : writtenFileNames()) {
    ASSERT_EQ(after.count(name), before.count(name)) << name;
    if (before.count(name) != 0) {
      EXPECT_EQ(after.at(name), before.at(name)) << name;
    }
  }
}

}  // namespace duke::testing
