// Checking a game folder: the map source against the reader's rules, and
// the game files against their layouts and each other. Reading the folder
// checks each file on its own as it is read, a bounded amount of it; the
// checks across files come after, from what the reading kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "files/settings_record.hpp"
#include "finding.hpp"
#include "game_files.hpp"
#include "map_grid.hpp"

namespace duke::view {

// The map source's bytes and the rows the programs read from them.
[[nodiscard]] std::vector<Finding> checkMapSource(const std::string& name, const Bytes& bytes,
                                                  const MapRows& rows);
// A map source as readFileStart read it (at most kMapSourceLimit bytes): a
// file too long to be one is that one finding, any other is checked whole.
[[nodiscard]] std::vector<Finding> checkMapSourceStart(const std::string& name,
                                                       const FileStart& start);

// What reading a game folder found, and what the checks across files need.
struct FolderReading {
  std::string folder;
  std::vector<Finding> found;   // each file on its own
  std::vector<Finding> unread;  // game files missing or unreadable
  int missingGameFiles = 0;
  int filesChecked = 0;
  std::optional<SettingsRecord> settings;
  std::optional<CountryTable> countries;
  std::optional<MapGrid> map;
  std::size_t players = 0;
  bool newsGrown = false;  // NEWS.DAT holds more than the four lines a new game has
};
[[nodiscard]] FolderReading readGameFolder(const std::string& folder);

// The files against each other, then every finding in order: the folder
// first, then file by file in the order the programs write them.
[[nodiscard]] std::vector<Finding> checkAcrossFiles(FolderReading reading);

// The line that tells a folder holds a game in play (players in
// PLAYER.DAT, or a news log grown past a new game's four lines), which
// dukeinit and dukedit there would replace; empty for any other. Not a
// problem: it is no finding.
[[nodiscard]] std::string gameInPlayNote(const FolderReading& reading);

// Both: every game file of the folder and the map source; inPlay gets the
// folder's game-in-play line.
[[nodiscard]] inline std::vector<Finding> checkGameFolder(const std::string& folder,
                                                          int& filesChecked, std::string& inPlay) {
  FolderReading reading = readGameFolder(folder);
  filesChecked = reading.filesChecked;
  inPlay = gameInPlayNote(reading);
  return checkAcrossFiles(std::move(reading));
}

}  // namespace duke::view
