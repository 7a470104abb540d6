// dukeinit: writes the default settings and builds a new game in the
// current directory. Takes no input; arguments are ignored.
#include "files/banner.hpp"
#include "files/program.hpp"
#include "files/record_file.hpp"
#include "files/run_error.hpp"
#include "files/screen.hpp"
#include "files/settings_record.hpp"
#include "world/world_builder.hpp"

int main() {
  using namespace duke;
  Screen& screen = startProgram();

  // The settings come first, before the screen is touched: a failure here
  // leaves the screen as it was found.
  RecordFile settings;
  check(settings.create(kSettingsFileName, SettingsRecord::kSize));
  check(settings.writeRecord(makeDefaultSettings().toBytes()));
  check(settings.close());

  screen.clear();
  for (const std::string& line : bannerBox({
           "             DUKEDOMSTRIFE GAME INITIALIZER",
           " The game initializer automatically sets default values for",
           " the DUKEDOMSTRIFE Game.  To set custom values you must use",
           " use the DUKEDIT program instead.",
       })) {
    screen.writeLine(line);
  }
  buildWorld(screen, WorldBuildVariant::initializer);
  endProgram(0);
}
