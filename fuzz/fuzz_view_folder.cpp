// dukeview's reading and checking of a game folder, over a new game spoilt
// by the input: each step of it names a file (0 to 7) and patches bytes into
// it, cuts or lengthens it, or removes it. The checks must never crash, and
// every finding, every file shown and the map drawn must be safe for a
// terminal.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/country_record.hpp"
#include "files/general_record.hpp"
#include "files/map_cell.hpp"
#include "files/message_record.hpp"
#include "files/news_log.hpp"
#include "files/settings_record.hpp"
#include "view/check.hpp"
#include "view/map_view.hpp"
#include "view_fuzz.hpp"
#include "world/build_map.hpp"

namespace {

using namespace duke;

constexpr const char* kNames[] = {"GLOB.DAT", "PLAYER.DAT", "COUNTRY.DAT", "MESSAGE.DAT",
                                  "MAP.DAT",  "GEN.DAT",    "NEWS.DAT",    "MAPDATA.DAT"};
constexpr std::size_t kFiles = 8;

template <std::size_t N>
std::string asText(const RecordBytes<N>& bytes) {
  return {bytes.begin(), bytes.end()};
}

std::string readFile(const char* name) {
  std::string bytes;
  FILE* in = std::fopen(name, "rb");
  if (in == nullptr) std::abort();
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
  std::fclose(in);
  return bytes;
}

// The files of a new game on the bundled map, made once.
std::string base[kFiles];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const std::string map = [] {
    FILE* in = std::fopen(DUKE_BUNDLED_MAP, "rb");
    if (in == nullptr) std::abort();
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
      bytes.append(buffer, n);
    }
    std::fclose(in);
    return bytes;
  }();
  fuzz::enterScratchFolder();
  base[0] = asText(makeDefaultSettings().toBytes());
  const CountryTable countries = makeCountryTable();
  for (int n = 1; n <= kCountryCount; ++n) base[2] += asText(countries[n].toBytes());
  for (int n = 0; n < kMessageCount; ++n) base[3] += asText(makeMessageRecord().toBytes());
  base[7] = map;
  fuzz::putFile("MAPDATA.DAT", map);
  buildMap(countries);
  base[4] = readFile("MAP.DAT");
  base[5] = asText(makeGeneralRecord().toBytes());
  base[6] = "NEWS\r\nOF\r\nA\r\nDAY\r\n";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string files[kFiles];
  bool present[kFiles];
  bool touched[kFiles];
  for (std::size_t i = 0; i < kFiles; ++i) {
    files[i] = base[i];
    present[i] = true;
    touched[i] = false;
  }
  std::size_t at = 0;
  while (at + 4 <= size) {
    const std::uint8_t step = data[at];
    std::string& file = files[step % kFiles];
    const std::size_t offset = data[at + 1] | (static_cast<std::size_t>(data[at + 2]) << 8U);
    const std::size_t length = data[at + 3];
    at += 4;
    touched[step % kFiles] = true;
    switch ((step / kFiles) % 4) {
      case 0:  // bytes patched in at the offset, within the file
        for (std::size_t i = 0; i < length && at < size; ++i, ++at) {
          if (!file.empty()) file[(offset + i) % file.size()] = static_cast<char>(data[at]);
        }
        break;
      case 1:  // cut or lengthened to offset bytes
        file.resize(offset);
        break;
      case 2:
        present[step % kFiles] = false;
        break;
      default:  // bytes inserted at the offset
        file.insert(std::min(offset, file.size()), reinterpret_cast<const char*>(data + at),
                    std::min(length, size - at));
        at += std::min(length, size - at);
        break;
    }
  }
  for (std::size_t i = 0; i < kFiles; ++i) {
    unlink(kNames[i]);
    if (present[i]) fuzz::putFile(kNames[i], files[i]);
  }

  int checked = 0;
  std::string inPlay;
  for (const view::Finding& finding : view::checkGameFolder(".", checked, inPlay)) {
    fuzz::expectTerminalSafe(finding.format(true), false);
    fuzz::expectTerminalSafe(finding.format(false), false);
  }
  if (checked < 0 || checked > static_cast<int>(kFiles)) std::abort();
  // The files as a new game has them are shown once, by the seeds.
  for (std::size_t i = 0; i < kFiles; ++i) {
    if (touched[i] || size < 4) fuzz::showBothWays(kNames[i]);
  }
  const view::FileStart map = view::readFileStart("MAP.DAT", 616 * 48 + 1);
  if (map.read && view::looksLikeMapFile(map.bytes, map.size)) {
    const view::FileStart countries = view::readFileStart("COUNTRY.DAT", 950);
    const CountryTable table = countries.read && countries.bytes.size() == 950
                                   ? view::countriesOf(countries.bytes)
                                   : makeCountryTable();
    fuzz::expectTerminalSafe(
        view::drawMap("MAP.DAT", view::gridFromMapFile(map.bytes), table, {false, true}), true);
  }
  return 0;
}
