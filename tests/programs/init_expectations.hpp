// What a dukeinit run must leave behind: each game file's bytes, today's
// news banner and the screen's lines as a run without a terminal shows them.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "files/expected_game_bytes.hpp"
#include "support/game_folder.hpp"

namespace duke::testing {

// In the order dukeinit writes them.
inline const std::vector<std::string> kGameFiles = {
    "GLOB.DAT", "PLAYER.DAT", "COUNTRY.DAT", "MESSAGE.DAT", "MAP.DAT", "GEN.DAT", "NEWS.DAT"};

inline std::string bundledMap() {
  const Bytes b = readBytes(BUNDLED_MAP_PATH);
  return {b.begin(), b.end()};
}

struct Day {
  int year, month, day;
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

// The screen of a successful run as lines, in a UTF-8 locale.
inline std::vector<std::string> initScreenLines() {
  std::string horizontal;
  for (int i = 0; i < 62; ++i) horizontal += "\u2500";
  const std::string indent(9, ' ');
  const auto boxed = [&](const std::string& inside) {
    return indent + "\u2502" + inside + "\u2502";
  };
  return {
      indent + "\u250C" + horizontal + "\u2510",
      boxed(std::string(13, ' ') + "DUKEDOMSTRIFE GAME INITIALIZER" + std::string(19, ' ')),
      boxed(" The game initializer automatically sets default values for" + std::string(3, ' ')),
      boxed(" the DUKEDOMSTRIFE Game.  To set custom values you must use" + std::string(3, ' ')),
      boxed(" use the DUKEDIT program instead." + std::string(29, ' ')),
      indent + "\u2514" + horizontal + "\u2518",
      "",
      "Please hold.......Initializing Files.....",
      "",
      "",
      "DUKEDOMSTRIFE GAME INITIALIZED",
      "",
      "",
      "",
  };
}

// The first count lines of that screen, as standard error carries them.
inline std::string screenText(std::size_t count) {
  std::string text;
  const auto lines = initScreenLines();
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}

}  // namespace duke::testing
