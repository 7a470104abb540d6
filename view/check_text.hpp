// Wording the checks of the map source and of the game folder share.
#pragma once

#include <cstdint>
#include <string>

#include "files/text_file.hpp"
#include "game_files.hpp"

namespace duke::view {

inline std::string number(std::uint64_t n) { return std::to_string(n); }

inline std::string countryLabel(const CountryRecord& country, int n) {
  return trimmedName(country) + " (country " + std::to_string(n) + ")";
}

}  // namespace duke::view
