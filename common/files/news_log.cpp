/*
 * Writes the date as month/day/year between two rows of stars, then an empty line.
 */
#include "files/news_log.hpp"
#include "files/run_error.hpp"
#include "files/text_file.hpp"

namespace duke {

void writeNewsBanner(TextFile& log, const CalendarDate& date) {
  constexpr std::string_view kStars = "***************************************************";
  // The date line has 31 + 11 characters around the date, so a nine-character date matches the
  // stars' width.
  static_assert(kStars.size() == 51);
  check(log.writeLine(kStars));
  check(log.write(std::string_view("*********  GAME INITIALIZED ON ")));
  check(log.write(date.month));
  check(log.write('/'));
  check(log.write(date.day));
  check(log.write('/'));
  check(log.write(date.year));
  check(log.writeLine("  *********"));
  check(log.writeLine(kStars));
  check(log.writeLine());
}

}  // namespace duke
