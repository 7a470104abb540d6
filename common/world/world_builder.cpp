#include "world/world_builder.hpp"

#include "files/country_record.hpp"
#include "files/date.hpp"
#include "files/general_record.hpp"
#include "files/map_cell.hpp"
#include "files/message_record.hpp"
#include "files/news_log.hpp"
#include "files/player_record.hpp"
#include "files/record_file.hpp"
#include "files/run_error.hpp"
#include "files/screen/screen.hpp"
#include "files/text_file.hpp"
#include "world/build_map.hpp"

namespace duke {

void buildWorld(Screen& screen, WorldBuildVariant variant) {
  const bool initializer = variant == WorldBuildVariant::initializer;
  screen.writeLine();
  screen.writeLine("Please hold.......Initializing Files.....");
  // On a screen that defers its output, the lines of each step reach the
  // display together: each file operation hands them over first.

  RecordFile players;
  check(players.create(kPlayerFileName, kPlayerRecordSize));
  check(players.close());

  // Both files exist, empty, before the first country is written.
  RecordFile countries;
  check(countries.create(kCountryFileName, CountryRecord::kSize));
  RecordFile messages;
  check(messages.create(kMessageFileName, MessageRecord::kSize));
  const CountryTable countryTable = makeCountryTable();
  for (int number = 1; number <= kCountryCount; ++number) {
    check(countries.writeRecord(countryTable[number].toBytes()));
  }
  check(countries.close());
  for (int i = 0; i < kMessageCount; ++i)
    check(messages.writeRecord(makeMessageRecord().toBytes()));
  check(messages.close());

  buildMap(countryTable);

  RecordFile general;
  check(general.create(kGeneralFileName, GeneralRecord::kSize));
  check(general.writeRecord(makeGeneralRecord().toBytes()));
  check(general.close());

  if (initializer) {
    screen.writeLine();
    screen.writeLine();
  }

  TextFile news;
  check(news.create(kNewsFileName));
  const CalendarDate today = currentDate();
  writeNewsBanner(news, today);
  check(news.flush());
  screen.writeLine("DUKEDOMSTRIFE GAME INITIALIZED");
  if (initializer) {
    screen.writeLine();
    screen.writeLine();
    screen.writeLine();
  }
  check(news.close());  // the closing lines are shown while NEWS.DAT is still open
}

}  // namespace duke
