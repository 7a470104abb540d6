// Reading the game files back: the start of a file into memory, never more
// than its layout can hold, and each record's stored form into its record
// type. Only reading, through the file services; dukeview changes nothing.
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

// The start of a plain file: at most limit bytes, and the whole file's
// size. Anything else (a folder, a FIFO that could block) is refused.
struct FileStart {
  bool read = false;     // else missing or reason tells why not
  bool missing = false;  // nothing by that name
  std::string reason;    // the system's reason, "is a directory", "not a regular file"
  std::uint64_t size = 0;
  Bytes bytes;
};
[[nodiscard]] FileStart readFileStart(const std::string& path, std::uint64_t limit);

// A map source is fourteen lines of 44 characters, 644 bytes with CR LF:
// one this much longer is no map source, and no more of it is read.
inline constexpr std::uint64_t kMapSourceLimit = 65536;

// Record number index (from 0) of a file's bytes, read back through the
// record's own layout; the bytes hold at least that many whole records.
template <typename Record>
[[nodiscard]] Record recordAt(const Bytes& bytes, std::size_t index) {
  return Record::fromBytes(recordBytesAt<Record>(bytes.data(), index));
}

// The ten countries of a whole COUNTRY.DAT.
[[nodiscard]] CountryTable countriesOf(const Bytes& bytes);

enum class FileKind { settings, players, countries, messages, map, general, news, mapSource };

struct GameFile {
  FileKind kind;
  const char* name;
  std::size_t recordSize;  // 0 for the text files
  std::size_t records;     // the count a new game has; PLAYER.DAT grows
  const char* what;
  bool whatIsOne;        // "the map file is", "the countries are"
  const char* jsonKind;  // "kind" in dukeview show --json
};

// The game files in the order the programs write them, the map source last.
[[nodiscard]] const std::array<GameFile, 8>& gameFiles();

// The last part of a path; the folder before it ("." for none); a name in a
// folder ("." left out). Text only: nothing is asked of the system.
[[nodiscard]] std::string fileNameOf(const std::string& path);
[[nodiscard]] std::string folderOf(const std::string& path);
[[nodiscard]] std::string joinPath(const std::string& folder, const char* name);

// The countries whose cells a map file's regions are drawn around: those of
// the whole COUNTRY.DAT beside it, else the ones a new game has.
[[nodiscard]] CountryTable countriesBeside(const std::string& mapPath);

// Which game file this is: by its name, else by its size, else none.
[[nodiscard]] std::optional<GameFile> identifyGameFile(const std::string& path, std::uint64_t size);

// True when a file of this size starting with these bytes is a map file
// rather than a map source: whole 48-byte records, of which those read have
// text lengths that fit their fields. A map source never passes, as its
// digits are far above the length bytes' 0 and 1.
[[nodiscard]] bool looksLikeMapFile(const Bytes& start, std::uint64_t size);

// The map value a character (or none) gives a cell, 1 to 10.
[[nodiscard]] int mapValueOf(std::string_view character);
// The display code the programs give a map value.
[[nodiscard]] int displayCodeOf(int mapValue);

// A country's name without the padding of its field.
[[nodiscard]] std::string trimmedName(const CountryRecord& country);

}  // namespace duke::view
