#include "files/country_record.hpp"

#include <string>

#include "files/text_number.hpp"

namespace duke {

namespace {

struct CountryPlace {
  const char* name;  // padded to 12; the 11-character field keeps 11
  std::uint8_t column;
  std::uint8_t row;
};

constexpr std::array<CountryPlace, kCountryCount> kCountries = {{
    {"Brunswick   ", 14, 3},
    {"Brandenburg ", 24, 3},
    {"Pomerania   ", 38, 4},
    {"Bohemia     ", 41, 9},
    {"Bavaria     ", 33, 12},
    {"Franconia   ", 21, 13},
    {"Thuringia   ", 8, 13},
    {"Hesse       ", 4, 9},
    {"Westphalia  ", 5, 4},
    {"Saxony      ", 20, 8},
}};

}  // namespace

template <typename Io, typename Record>
void CountryRecord::layout(Io& io, Record& r) {
  io.number(0, r.status);
  io.text(1, r.name, CountryRecord::kNameCapacity);  // 1..12
  io.number(13, r.mapColumn);
  io.number(14, r.mapRow);
  for (std::size_t i = 0; i < r.numbers.size(); ++i) io.number(15 + 2 * i, r.numbers[i]);  // ..22
  io.text(23, r.rulerName, CountryRecord::kRulerCapacity);                                 // 23..58
  io.text(59, r.rulerAlias, CountryRecord::kRulerCapacity);                                // 59..94
  static_assert(1 + 1 + CountryRecord::kNameCapacity == 13 && 15 + 2 * 4 == 23 &&
                23 + 1 + CountryRecord::kRulerCapacity == 59 &&
                59 + 1 + CountryRecord::kRulerCapacity == CountryRecord::kSize);
}

RecordBytes<CountryRecord::kSize> CountryRecord::toBytes() const { return storeRecord(*this); }

CountryRecord CountryRecord::fromBytes(const RecordBytes<kSize>& bytes) {
  return loadRecord<CountryRecord>(bytes);
}

CountryRecord makeCountryRecord(std::int16_t number) {
  const CountryPlace& place = kCountries.at(static_cast<std::size_t>(number - 1));
  CountryRecord r;
  r.status = 1;
  r.name = std::string_view(place.name).substr(0, 11);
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
