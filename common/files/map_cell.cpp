#include "files/map_cell.hpp"

#include <string>

#include "files/text_number.hpp"

namespace duke {

namespace {

// cellKind 2 comes from this fixed list, the same set as the countries'
// positions, while the "^" comes from the country records themselves.
struct Position {
  int column;
  int row;
};
constexpr std::array<Position, kCountryCount> kCountryCells = {{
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

std::uint8_t displayCodeFor(std::uint8_t mapValue) {
  switch (mapValue) {
    case 8:
      return 14;
    case 9:
      return 9;
    case 10:
      return 11;
    default:
      return mapValue;
  }
}

}  // namespace

RecordBytes<MapCell::kSize> MapCell::toBytes() const {
  RecordBytes<kSize> out{};
  put8(out, 0, status);
  put8(out, 1, mapValue);
  putShortString(out, 2, symbolCopy.text(), 1);  // 2..3
  putShortString(out, 4, symbol.text(), 1);      // 4..5
  put8(out, 6, displayCode);
  put8(out, 7, static_cast<std::uint8_t>(cellKind));
  putShortString(out, 8, shortText.text(), 35);  // 8..43
  put16(out, 44, tailNumbers[0]);
  put16(out, 46, tailNumbers[1]);
  static_assert(46 + 2 == kSize);
  return out;
}

MapCell makeMapCell(int column, int row, std::string_view line, const CountryTable& countries) {
  const auto index = static_cast<std::size_t>(column - 1);
  const std::string_view character =
      index < line.size() ? line.substr(index, 1) : std::string_view();
  MapCell cell;
  // Decimal conversion of the one character: a digit gives its value,
  // anything else 0, which stands for 10.
  const NumberParse number = textToNumber(character);
  cell.status = 1;
  cell.mapValue = number.ok && number.value != 0 ? static_cast<std::uint8_t>(number.value) : 10;
  cell.tailNumbers = {0, 0};
  cell.symbol = character;
  for (int n = 1; n <= kCountryCount; ++n) {
    if (countries[n].mapColumn == column && countries[n].mapRow == row) cell.symbol = "^";
  }
  cell.displayCode = displayCodeFor(cell.mapValue);
  cell.cellKind = CellKind::ordinary;
  for (const Position& p : kCountryCells) {
    if (p.column == column && p.row == row) cell.cellKind = CellKind::country;
  }
  if (column == kCentralColumn && row == kCentralRow) {
    cell.cellKind = CellKind::central;
    cell.symbol = "@";
    cell.displayCode = 15;
  }
  cell.symbolCopy = cell.symbol;
  cell.shortText = "";
  return cell;
}

}  // namespace duke
