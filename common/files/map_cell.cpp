/*
 * Builds map cells from the map source's characters and the country table, and converts them to
 * and from their stored bytes. One field list, layout, drives storing, loading, naming and the
 * check of text lengths. A new cell is first filled from its character, then changed by the
 * country positions and finally by the central cell, so the order of these steps decides what it
 * shows.
 */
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
// Ordered by column, not by country number: the search only asks whether a position is listed, so
// an entry's index must not be used as a country.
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

}  // namespace

// Values 1 to 7 are their own display codes; the character 0, held as map value 10, gives 11.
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

template <typename Io, typename Record>
void MapCell::layout(Io& io, Record& r) {
  io.number(0, "status", r.status);
  io.number(1, "mapValue", r.mapValue);
  io.text(2, "symbolCopy", r.symbolCopy, MapCell::kSymbolCapacity);  // 2..3
  io.text(4, "symbol", r.symbol, MapCell::kSymbolCapacity);          // 4..5
  io.number(6, "displayCode", r.displayCode);
  io.number(7, "cellKind", r.cellKind);
  io.text(8, "shortText", r.shortText, MapCell::kShortTextCapacity);  // 8..43
  io.numbers(44, "tailNumbers", r.tailNumbers);                       // 44, 46
  static_assert(2 + 1 + MapCell::kSymbolCapacity == 4 && 6 + 2 == 8 &&
                8 + 1 + MapCell::kShortTextCapacity == 44 && 46 + 2 == MapCell::kSize);
}

namespace {

// Reads only the length bytes of the texts, unclipped.
class LengthCheck : public EachItem<LengthCheck> {
 public:
  explicit LengthCheck(const RecordBytes<MapCell::kSize>& bytes) : bytes_(bytes) {}
  // A number has no length to check. The base class supplies the numbers call that layout also
  // makes.
  template <typename T>
  void number(std::size_t, std::string_view, T&) const {}
  void text(std::size_t offset, std::string_view, ShortString&, std::size_t capacity) {
    // One bad length settles the result for the whole cell. The digit 0 is byte 48, above both
    // capacities, 1 and 35.
    fits = fits && bytes_.at(offset) <= capacity;
  }
  bool fits = true;

 private:
  const RecordBytes<MapCell::kSize>& bytes_;
};

}  // namespace

RecordBytes<MapCell::kSize> MapCell::toBytes() const { return storeRecord(*this); }

MapCell MapCell::fromBytes(const RecordBytes<kSize>& bytes) { return loadRecord<MapCell>(bytes); }

bool MapCell::lengthsFit(const RecordBytes<kSize>& bytes) {
  // Only gives layout fields to refer to; the verdict comes from the raw bytes, before any text is
  // clipped.
  MapCell unused;
  LengthCheck check(bytes);
  layout(check, unused);
  return check.fits;
}

void MapCell::visitFields(FieldVisitor& visitor) const {
  FieldNamer namer(visitor);
  layout(namer, *this);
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
  // Must follow both country steps, since it replaces their symbol and kind; mapValue still comes
  // from the source character.
  if (column == kCentralColumn && row == kCentralRow) {
    cell.cellKind = CellKind::central;
    cell.symbol = "@";
    cell.displayCode = 15;
  }
  // Copied last, so that both symbols agree: "^" twice for a country, "@" twice for the central
  // cell.
  cell.symbolCopy = cell.symbol;
  cell.shortText = "";
  return cell;
}

}  // namespace duke
