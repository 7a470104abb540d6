// PLAYER.DAT: the players' records, 590 bytes each. A new game has none;
// the game adds one for each player who joins, in a layout of its own.
#pragma once

#include <cstdint>

namespace duke {

inline constexpr const char* kPlayerFileName = "PLAYER.DAT";
inline constexpr std::uint16_t kPlayerRecordSize = 590;

}  // namespace duke
