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

RecordBytes<CountryRecord::kSize> CountryRecord::toBytes() const {
  RecordBytes<kSize> out{};
  put8(out, 0, status);
  putShortString(out, 1, name.text(), 11);  // 1..12
  put8(out, 13, mapColumn);
  put8(out, 14, mapRow);
  for (std::size_t i = 0; i < numbers.size(); ++i) put16(out, 15 + 2 * i, numbers[i]);  // 15..22
  putShortString(out, 23, rulerName.text(), 35);                                        // 23..58
  putShortString(out, 59, rulerAlias.text(), 35);                                       // 59..94
  static_assert(59 + 1 + 35 == kSize);
  return out;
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

}  // namespace duke
