#include "files/news_log.hpp"
#include "files/text_file.hpp"

namespace duke {

IoResult writeNewsBanner(TextFile& log, const CalendarDate& date) {
  constexpr std::string_view kStars = "***************************************************";
  static_assert(kStars.size() == 51);
  IoResult r = log.writeLine(kStars);
  if (r == kOk) r = log.write(std::string_view("*********  GAME INITIALIZED ON "));
  if (r == kOk) r = log.write(date.month);
  if (r == kOk) r = log.write('/');
  if (r == kOk) r = log.write(date.day);
  if (r == kOk) r = log.write('/');
  if (r == kOk) r = log.write(date.year);
  if (r == kOk) r = log.writeLine("  *********");
  if (r == kOk) r = log.writeLine(kStars);
  if (r == kOk) r = log.writeLine();
  return r;
}

}  // namespace duke
