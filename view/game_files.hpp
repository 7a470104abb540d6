// Reading the game files back: whole files into memory, and each record's
// stored form into its record type. Only reading; dukeview changes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/country_record.hpp"
#include "files/general_record.hpp"
#include "files/map_cell.hpp"
#include "files/message_record.hpp"
#include "files/news_log.hpp"
#include "files/player_record.hpp"
#include "files/settings_record.hpp"

namespace duke::view {

using Bytes = std::vector<std::uint8_t>;

// The whole of a regular file. Anything else (a directory, a FIFO that
// could block) is refused with a message in error.
[[nodiscard]] bool readWholeFile(const std::string& path, Bytes& bytes, std::string& error);
[[nodiscard]] bool isRegularFile(const std::string& path);

// Record number index (from 0) of a file's bytes, read back through the
// record's own layout; the bytes hold at least that many whole records.
template <typename Record>
[[nodiscard]] Record recordAt(const Bytes& bytes, std::size_t index) {
  return Record::fromBytes(recordBytesAt<Record>(bytes.data(), index));
}

// The ten countries of a whole COUNTRY.DAT.
[[nodiscard]] CountryTable countriesOf(const Bytes& bytes);

// The numeric settings in file order, by the names of their fields.
struct SettingsField {
  std::string_view name;
  std::int64_t (*get)(const SettingsRecord& record);
};
[[nodiscard]] const std::array<SettingsField, 16>& settingsFields();

enum class FileKind { settings, players, countries, messages, map, general, news, mapSource };

struct GameFile {
  FileKind kind;
  const char* name;
  std::size_t recordSize;  // 0 for the text files
  std::size_t records;     // the count a new game has; PLAYER.DAT grows
  const char* what;
};

// The game files in the order the programs write them, the map source last.
[[nodiscard]] const std::array<GameFile, 8>& gameFiles();

// Which game file this is: by its name, else by its size, else none.
[[nodiscard]] std::optional<GameFile> identifyGameFile(const std::string& path, std::size_t size);

// True when the bytes are a map file rather than a map source: whole 48-byte
// records whose text lengths fit their fields. A map source never passes, as
// its digits are far above the length bytes' 0 and 1.
[[nodiscard]] bool looksLikeMapFile(const Bytes& bytes);

// The map value a character (or none) gives a cell, 1 to 10.
[[nodiscard]] int mapValueOf(std::string_view character);
// The display code the programs give a map value.
[[nodiscard]] int displayCodeOf(int mapValue);

// A country's name without the padding of its field.
[[nodiscard]] std::string trimmedName(const CountryRecord& country);

}  // namespace duke::view
