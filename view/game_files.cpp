#include "game_files.hpp"

#include <cctype>
#include <cstring>
#include <filesystem>

#include "files/platform/raw_file.hpp"
#include "files/stored_forms.hpp"

namespace duke::view {

bool isRegularFile(const std::string& path) { return platform::isRegularFile(path); }

bool readWholeFile(const std::string& path, Bytes& bytes, std::string& error) {
  return platform::readWholeFile(path, bytes, error);
}

CountryTable countriesOf(const Bytes& bytes) {
  CountryTable table;
  for (int n = 1; n <= kCountryCount; ++n) {
    table[n] = recordAt<CountryRecord>(bytes, static_cast<std::size_t>(n - 1));
  }
  return table;
}

#define DUKE_FIELD(field)                                                   \
  SettingsField {                                                           \
#field, [](const SettingsRecord& r) -> std::int64_t { return r.field; } \
  }

const std::array<SettingsField, 16>& settingsFields() {
  static const std::array<SettingsField, 16> kFields = {
      DUKE_FIELD(maxPlayers),           DUKE_FIELD(initialGold),
      DUKE_FIELD(brigandsPerManAtArms), DUKE_FIELD(brigandsPerSpace),
      DUKE_FIELD(brigandsOnMap),        DUKE_FIELD(extraNumber),
      DUKE_FIELD(treacheryPerDay),      DUKE_FIELD(manAtArmsCost),
      DUKE_FIELD(keepAttacksPerDay),    DUKE_FIELD(duelsPerDay),
      DUKE_FIELD(initialSwordsmanship), DUKE_FIELD(initialLeadership),
      DUKE_FIELD(initialReputation),    DUKE_FIELD(initialPeasants),
      DUKE_FIELD(initialMenAtArms),     DUKE_FIELD(initialWheat),
  };
  return kFields;
}

#undef DUKE_FIELD

const std::array<GameFile, 8>& gameFiles() {
  static const std::array<GameFile, 8> kFiles = {{
      {FileKind::settings, kSettingsFileName, SettingsRecord::kSize, 1, "settings"},
      {FileKind::players, kPlayerFileName, kPlayerRecordSize, 0, "players"},
      {FileKind::countries, kCountryFileName, CountryRecord::kSize, kCountryCount, "countries"},
      {FileKind::messages, kMessageFileName, MessageRecord::kSize, kMessageCount, "messages"},
      {FileKind::map, kMapFileName, MapCell::kSize,
       static_cast<std::size_t>(kMapColumns) * kMapRows, "map file"},
      {FileKind::general, kGeneralFileName, GeneralRecord::kSize, 1, "general record"},
      {FileKind::news, kNewsFileName, 0, 0, "news log"},
      {FileKind::mapSource, kMapSourceFileName, 0, 0, "map source"},
  }};
  return kFiles;
}

std::optional<GameFile> identifyGameFile(const std::string& path, std::size_t size) {
  std::string name = std::filesystem::path(path).filename().string();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const GameFile& file : gameFiles()) {
    if (name == file.name) return file;
  }
  for (const GameFile& file : gameFiles()) {
    if (file.recordSize != 0 && file.records != 0 && size == file.recordSize * file.records) {
      return file;
    }
  }
  return std::nullopt;
}

bool looksLikeMapFile(const Bytes& bytes) {
  if (bytes.empty() || bytes.size() % MapCell::kSize != 0) return false;
  for (std::size_t i = 0; i < bytes.size() / MapCell::kSize; ++i) {
    if (!MapCell::lengthsFit(recordBytesAt<MapCell>(bytes.data(), i))) return false;
  }
  return true;
}

int mapValueOf(std::string_view character) {
  return makeMapCell(1, 1, character.substr(0, 1), CountryTable{}).mapValue;
}

int displayCodeOf(int mapValue) { return displayCodeFor(static_cast<std::uint8_t>(mapValue)); }

std::string trimmedName(const CountryRecord& country) {
  std::string name = country.name.text();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace duke::view
