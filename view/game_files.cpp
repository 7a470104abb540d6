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

SettingsRecord decodeSettings(const std::uint8_t* at) {
  SettingsRecord r;
  r.maxPlayers = get16(at + 0);
  r.initialGold = get16(at + 2);
  r.brigandsPerManAtArms = get16(at + 4);
  r.brigandsPerSpace = get16(at + 6);
  r.brigandsOnMap = get16(at + 8);
  r.extraNumber = get16(at + 10);
  r.treacheryPerDay = get16(at + 12);
  r.manAtArmsCost = get16(at + 14);
  r.keepAttacksPerDay = get16(at + 16);
  r.duelsPerDay = get16(at + 18);
  r.initialSwordsmanship = get16(at + 20);
  r.initialLeadership = get16(at + 22);
  r.initialReputation = get16(at + 24);
  r.initialPeasants = get32(at + 26);
  r.initialMenAtArms = get32(at + 30);
  r.initialWheat = get32(at + 34);
  r.extraText = getShortString(at + 38, 42);
  r.extraFlag = at[81];
  return r;
}

CountryRecord decodeCountry(const std::uint8_t* at) {
  CountryRecord r;
  r.status = at[0];
  r.name = getShortString(at + 1, 11);
  r.mapColumn = at[13];
  r.mapRow = at[14];
  for (std::size_t i = 0; i < r.numbers.size(); ++i) r.numbers[i] = get16(at + 15 + 2 * i);
  r.rulerName = getShortString(at + 23, 35);
  r.rulerAlias = getShortString(at + 59, 35);
  return r;
}

MessageRecord decodeMessage(const std::uint8_t* at) {
  MessageRecord r;
  r.status = at[0];
  r.flag = at[1];
  r.shortText = getShortString(at + 2, 35);
  r.number = get16(at + 38);
  r.longText = getShortString(at + 40, 255);
  for (std::size_t i = 0; i < r.lines.size(); ++i)
    r.lines[i] = getShortString(at + 296 + 71 * i, 70);
  r.tailNumber = get16(at + 651);
  return r;
}

MapCell decodeMapCell(const std::uint8_t* at) {
  MapCell r;
  r.status = at[0];
  r.mapValue = at[1];
  r.symbolCopy = getShortString(at + 2, 1);
  r.symbol = getShortString(at + 4, 1);
  r.displayCode = at[6];
  r.cellKind = static_cast<CellKind>(at[7]);
  r.shortText = getShortString(at + 8, 35);
  r.tailNumbers = {get16(at + 44), get16(at + 46)};
  return r;
}

GeneralRecord decodeGeneral(const std::uint8_t* at) {
  GeneralRecord r;
  r.headNumber = get16(at);
  for (std::size_t i = 0; i < r.texts.size(); ++i) r.texts[i] = getShortString(at + 2 + 36 * i, 35);
  r.flags = {at[110], at[111]};
  r.tailNumbers = {get16(at + 112), get16(at + 114)};
  return r;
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
  for (std::size_t at = 0; at < bytes.size(); at += MapCell::kSize) {
    if (bytes[at + 2] > 1 || bytes[at + 4] > 1 || bytes[at + 8] > 35) return false;
  }
  return true;
}

CountryTable builtInCountries() {
  CountryTable table;
  for (int n = 1; n <= kCountryCount; ++n)
    table[n] = makeCountryRecord(static_cast<std::int16_t>(n));
  return table;
}

int mapValueOf(std::string_view character) {
  return makeMapCell(1, 1, character.substr(0, 1), CountryTable{}).mapValue;
}

int displayCodeOf(int mapValue) {
  const char digit = static_cast<char>('0' + mapValue % 10);
  return makeMapCell(1, 1, std::string_view(&digit, 1), CountryTable{}).displayCode;
}

std::string trimmedName(const CountryRecord& country) {
  std::string name = country.name.text();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace duke::view
