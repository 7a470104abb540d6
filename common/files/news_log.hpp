// NEWS.DAT: the game's news log, CR LF lines, opened by a banner with the
// date the game was initialized.
#pragma once

#include "files/date.hpp"
#include "files/error_codes.hpp"

namespace duke {

class TextFile;

inline constexpr const char* kNewsFileName = "NEWS.DAT";

// The four opening lines; each write is checked where it is made, so a
// failure ends the program with that write's own location.
void writeNewsBanner(TextFile& log, const CalendarDate& date);

}  // namespace duke
