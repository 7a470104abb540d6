// Wording the checks of the map source and of the game folder share.
#pragma once

#include <cstdint>
#include <string>

#include "files/text_file.hpp"
#include "game_files.hpp"

namespace duke::view {

inline std::string number(std::uint64_t n) { return std::to_string(n); }

// "(column, row)", built piece by piece: g++ 12 sees a false overlap
// (-Wrestrict) in "(" + std::string at -O3.
inline std::string position(int column, int row) {
  std::string out = "(";
  out += std::to_string(column);
  out += ", ";
  out += std::to_string(row);
  out += ')';
  return out;
}

// Where a country's cell stands, "(column, row)".
inline std::string countryPlace(const CountryRecord& country) {
  return position(country.mapColumn, country.mapRow);
}

inline std::string countryLabel(const CountryRecord& country, int n) {
  return trimmedName(country) + " (country " + std::to_string(n) + ")";
}

}  // namespace duke::view
