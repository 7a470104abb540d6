/*
 * Takes today's date from the platform layer, which knows the system's calendar.
 */
#include "files/date.hpp"

#include "files/platform/system.hpp"

namespace duke {

CalendarDate currentDate() { return platform::localDate(); }

}  // namespace duke
