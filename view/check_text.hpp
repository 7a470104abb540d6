// Wording and bytes the checks of the map source and of the game folder share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game_files.hpp"

namespace duke::view {

inline constexpr std::uint8_t kCarriageReturn = 0x0D;
inline constexpr std::uint8_t kLineFeed = 0x0A;
inline constexpr std::uint8_t kEndOfData = 0x1A;

inline std::string number(std::size_t n) { return std::to_string(n); }

inline std::string countryLabel(const CountryRecord& country, int n) {
  return trimmedName(country) + " (country " + std::to_string(n) + ")";
}

}  // namespace duke::view
