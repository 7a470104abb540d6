// buildMap over any map source: it never fails on content, and every one of
// the 616 cells it writes keeps makeMapCell's rules (map_cell.cpp). Runs in a folder of
// its own; a failure would end the process through the error stop.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/country_record.hpp"
#include "files/map_cell.hpp"
#include "world/build_map.hpp"

namespace {

constexpr std::size_t kCellSize = 48;
constexpr std::size_t kCells = 44 * 14;

struct Position {
  int column, row;
};
constexpr std::array<Position, 10> kCountryCells = {{
    {4, 9},
    {5, 4},
    {8, 13},
    {14, 3},
    {20, 8},
    {21, 13},
    {24, 3},
    {33, 12},
    {38, 4},
    {41, 9},
}};

bool isCountryCell(int column, int row) {
  for (const Position& p : kCountryCells) {
    if (p.column == column && p.row == row) return true;
  }
  return false;
}

void checkCell(const std::uint8_t* cell, int column, int row) {
  const bool central = column == 22 && row == 7;
  const bool country = isCountryCell(column, row);
  const std::uint8_t status = cell[0], mapValue = cell[1], displayCode = cell[6],
                     cellKind = cell[7];
  if (status != 1 || mapValue < 1 || mapValue > 10) std::abort();
  static constexpr std::array<std::uint8_t, 11> kDisplay = {0, 1, 2, 3, 4, 5, 6, 7, 14, 9, 11};
  if (displayCode != (central ? 15 : kDisplay[mapValue])) std::abort();
  if (cellKind != (central ? 1 : country ? 2 : 0)) std::abort();
  // symbolCopy (2..3) equals symbol (4..5); capacity 1, the byte after an
  // empty text is 0.
  if (cell[2] != cell[4] || cell[3] != cell[5] || cell[4] > 1) std::abort();
  if (cell[4] == 0 && cell[5] != 0) std::abort();
  if (central && (cell[4] != 1 || cell[5] != '@')) std::abort();
  if (country && (cell[4] != 1 || cell[5] != '^')) std::abort();
  if (!central && !country) {
    // The value comes from the character: a digit 1-9 is itself, else 10.
    const std::uint8_t c = cell[4] == 1 ? cell[5] : 0;
    const int want = c >= '1' && c <= '9' ? c - '0' : 10;
    if (mapValue != want || c == 0x0D || c == 0x1A) std::abort();
  }
  for (std::size_t i = 8; i < kCellSize; ++i) {
    if (cell[i] != 0) std::abort();
  }
}

const duke::CountryTable& countries() {
  static const duke::CountryTable table = duke::makeCountryTable();
  return table;
}

// In memory where there is a tmpfs: truncating and rewriting a file on
// ext4 waits for the disk.
char folder[] = "/dev/shm/dukefuzz.XXXXXX";
char fallback[] = "/tmp/dukefuzz.XXXXXX";
char* madeFolder = nullptr;

void removeFolder() {
  unlink("MAPDATA.DAT");
  unlink("MAP.DAT");
  if (madeFolder != nullptr) rmdir(madeFolder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  madeFolder = mkdtemp(folder);
  if (madeFolder == nullptr) madeFolder = mkdtemp(fallback);
  if (madeFolder == nullptr || chdir(madeFolder) != 0) std::abort();
  std::atexit(removeFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int source = open("MAPDATA.DAT", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (source < 0 || write(source, data, size) != static_cast<ssize_t>(size)) std::abort();
  close(source);
  duke::buildMap(countries());
  // One byte more than a whole map, to see that nothing follows it.
  static std::array<std::uint8_t, kCells * kCellSize + 1> map;
  const int in = open("MAP.DAT", O_RDONLY | O_CLOEXEC);
  if (in < 0) std::abort();
  std::size_t got = 0;
  for (;;) {
    const ssize_t n = read(in, map.data() + got, map.size() - got);
    if (n < 0) std::abort();
    if (n == 0 || (got += static_cast<std::size_t>(n)) == map.size()) break;
  }
  close(in);
  if (got != kCells * kCellSize) std::abort();
  for (std::size_t i = 0; i < kCells; ++i) {
    checkCell(&map[i * kCellSize], static_cast<int>(i % 44) + 1, static_cast<int>(i / 44) + 1);
  }
  return 0;
}
