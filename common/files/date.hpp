// The local calendar date, as the news log records the day a game began.
#pragma once

#include <cstdint>

namespace duke {

struct CalendarDate {
  std::uint16_t year = 0;   // in full, four digits
  std::uint16_t month = 0;  // 1..12
  std::uint16_t day = 0;    // 1..31
};

// Today in the system's local calendar.
[[nodiscard]] CalendarDate currentDate();

}  // namespace duke
