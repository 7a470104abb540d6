/*
 * Stores, loads and names the fields of a country record, and builds the ten records of a new
 * game. One field list, layout, gives the offsets and names, so the stored form and the shown
 * fields cannot drift apart. A new table is filled by country number, each record taking its name
 * and map position from tables in the same order.
 */
#include "files/country_record.hpp"

#include <string>

#include "files/text_number.hpp"

namespace duke {

namespace {

// Padded to 12; the 11-character field keeps 11.
constexpr std::array<const char*, kCountryCount> kCountryNames = {
    "Brunswick   ", "Brandenburg ", "Pomerania   ", "Bohemia     ", "Bavaria     ",
    "Franconia   ", "Thuringia   ", "Hesse       ", "Westphalia  ", "Saxony      ",
};

}  // namespace

template <typename Io, typename Record>
void CountryRecord::layout(Io& io, Record& r) {
  io.number(0, "status", r.status);
  io.text(1, "name", r.name, CountryRecord::kNameCapacity);  // 1..12
  io.number(13, "mapColumn", r.mapColumn);
  io.number(14, "mapRow", r.mapRow);
  io.numbers(15, "numbers", r.numbers);                                    // 15..22
  io.text(23, "rulerName", r.rulerName, CountryRecord::kRulerCapacity);    // 23..58
  io.text(59, "rulerAlias", r.rulerAlias, CountryRecord::kRulerCapacity);  // 59..94
  // A text takes a length byte plus its capacity: name covers 1 + 11 bytes from offset 1, so
  // mapColumn follows at 13. Changing a capacity without moving the offsets stops the build.
  static_assert(1 + 1 + CountryRecord::kNameCapacity == 13 && 15 + 2 * 4 == 23 &&
                23 + 1 + CountryRecord::kRulerCapacity == 59 &&
                59 + 1 + CountryRecord::kRulerCapacity == CountryRecord::kSize);
}

RecordBytes<CountryRecord::kSize> CountryRecord::toBytes() const { return storeRecord(*this); }

CountryRecord CountryRecord::fromBytes(const RecordBytes<kSize>& bytes) {
  return loadRecord<CountryRecord>(bytes);
}

void CountryRecord::visitFields(FieldVisitor& visitor) const {
  FieldNamer namer(visitor);
  layout(namer, *this);
}

CountryRecord makeCountryRecord(std::int16_t number) {
  // The index is the number less one; 0 wraps to a huge index, so at() throws for it just as for
  // 11.
  const auto index = static_cast<std::size_t>(number - 1);
  const CountryPlace& place = kCountryPlaces.at(index);
  CountryRecord r;
  r.status = 1;
  r.name = std::string_view(kCountryNames.at(index)).substr(0, 11);
  r.mapColumn = place.column;
  r.mapRow = place.row;
  r.numbers = {0, 0, 0, 0};
  r.rulerName = "COMPUTER KING";
  r.rulerAlias = "Computer " + decimalText(number);
  return r;
}

CountryTable makeCountryTable() {
  CountryTable table;
  for (std::int16_t number = 1; number <= kCountryCount; ++number) {
    table[number] = makeCountryRecord(number);
  }
  return table;
}

}  // namespace duke
