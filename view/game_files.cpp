/*
 * Reads the start of a file into memory, tells which game file a path stands for, and turns stored
 * bytes into countries and display values. The constant table behind gameFiles drives
 * identifyGameFile, which tries the names before the sizes. countriesBeside joins the other
 * pieces: folderOf and joinPath find the country file next to a map, readFileStart loads it and
 * countriesOf decodes it.
 */
#include "game_files.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "files/platform/path_parts.hpp"
#include "files/read_only_file.hpp"
#include "files/stored_forms.hpp"

namespace duke::view {

FileStart readFileStart(const std::string& path, std::uint64_t limit) {
  FileStart start;
  ReadOnlyFile file;
  if (!file.open(path)) {
    start.missing = file.missing();
    start.reason = file.reason();
    return start;
  }
  start.size = file.size();
  // The buffer is cut to the smaller of limit and file size, while start.size keeps the full size,
  // so a caller can tell that a file goes on past what was read.
  start.bytes.resize(static_cast<std::size_t>(std::min(limit, start.size)));
  std::size_t got = 0;
  if (!file.read(start.bytes, got)) {
    start.reason = file.reason();
    start.bytes.clear();
    return start;
  }
  // The read may deliver fewer bytes than asked for, so the buffer shrinks to what arrived.
  start.bytes.resize(got);
  start.read = true;
  return start;
}

CountryTable countriesOf(const Bytes& bytes) {
  CountryTable table;
  for (int n = 1; n <= kCountryCount; ++n) {
    // Countries count from 1 and records from 0: country 1 is record 0, country 10 is record 9.
    // The caller makes sure that all the records are there.
    table[n] = recordAt<CountryRecord>(bytes, static_cast<std::size_t>(n - 1));
  }
  return table;
}

const std::array<GameFile, 8>& gameFiles() {
  static const std::array<GameFile, 8> kFiles = {{
      {FileKind::settings, kSettingsFileName, SettingsRecord::kSize, 1, "settings", false,
       "settings"},
      {FileKind::players, kPlayerFileName, kPlayerRecordSize, 0, "players", false, "players"},
      {FileKind::countries, kCountryFileName, CountryRecord::kSize, kCountryCount, "countries",
       false, "countries"},
      {FileKind::messages, kMessageFileName, MessageRecord::kSize, kMessageCount, "messages", false,
       "messages"},
      {FileKind::map, kMapFileName, MapCell::kSize,
       static_cast<std::size_t>(kMapColumns) * kMapRows, "map file", true, "map"},
      {FileKind::general, kGeneralFileName, GeneralRecord::kSize, 1, "general record", true,
       "general"},
      {FileKind::news, kNewsFileName, 0, 0, "news log", true, "news"},
      {FileKind::mapSource, kMapSourceFileName, 0, 0, "map source", true, "mapSource"},
  }};
  return kFiles;
}

std::string fileNameOf(const std::string& path) { return platform::splitPath(path).name; }

std::string folderOf(const std::string& path) {
  std::string folder = platform::splitPath(path).folder;
  if (folder.empty()) return ".";
  // "a//" is "a", but "/" and a drive's "C:\\" stay what they are.
  while (folder.size() > 1 && folder.back() != ':' && platform::isPathSeparator(folder.back()) &&
         folder[folder.size() - 2] != ':')
    folder.pop_back();
  return folder;
}

std::string joinPath(const std::string& folder, const char* name) {
  if (folder == "." || folder.empty()) return name;
  return folder + (platform::isPathSeparator(folder.back()) ? "" : "/") + name;
}

std::optional<GameFile> identifyGameFile(const std::string& path, std::uint64_t size) {
  std::string name = fileNameOf(path);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const GameFile& file : gameFiles()) {
    if (name == file.name) return file;
  }
  for (const GameFile& file : gameFiles()) {
    // Only files with a fixed record count can be told by size: 616 map cells of 48 bytes make
    // 29568. The players and the text files have a zero here and are known by name alone.
    if (file.recordSize != 0 && file.records != 0 && size == file.recordSize * file.records) {
      return file;
    }
  }
  return std::nullopt;
}

bool looksLikeMapFile(const Bytes& start, std::uint64_t size) {
  if (size == 0 || size % MapCell::kSize != 0) return false;
  // A partial record at the end of the bytes is left out: of 65536 bytes, 1365 whole records are
  // looked at and the last 16 bytes are not.
  for (std::size_t i = 0; i < start.size() / MapCell::kSize; ++i) {
    if (!MapCell::lengthsFit(recordBytesAt<MapCell>(start.data(), i))) return false;
  }
  return true;
}

int mapValueOf(std::string_view character) {
  // The value comes from the same function that builds map cells, so the two cannot drift apart;
  // an empty character stays empty through substr.
  return makeMapCell(1, 1, character.substr(0, 1), CountryTable{}).mapValue;
}

int displayCodeOf(int mapValue) { return displayCodeFor(static_cast<std::uint8_t>(mapValue)); }

std::string trimmedName(const CountryRecord& country) {
  std::string name = country.name.text();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

CountryTable countriesBeside(const std::string& mapPath) {
  constexpr std::uint64_t kWhole = CountryRecord::kSize * kCountryCount;
  const FileStart start = readFileStart(joinPath(folderOf(mapPath), kCountryFileName), kWhole);
  // start.size catches a file that is too long, whose bytes would still fill kWhole; the byte
  // count catches a read that came up short.
  if (!start.read || start.size != kWhole || start.bytes.size() != kWhole) {
    return makeCountryTable();
  }
  return countriesOf(start.bytes);
}

}  // namespace duke::view
