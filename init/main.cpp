// dukeinit: writes the default settings and builds a new game in the
// current directory. Takes no input; arguments are ignored, but for a lone
// --help or --version.
#include <string_view>

#include "files/program.hpp"
#include "files/record_file.hpp"
#include "files/run_error.hpp"
#include "files/screen/banner.hpp"
#include "files/screen/screen.hpp"
#include "files/settings_record.hpp"
#include "files/usage.hpp"
#include "world/world_builder.hpp"

namespace {

constexpr std::string_view kDescription =
    "Makes a new DUKEDOMSTRIFE game with the default settings in the current folder:\n"
    "writes GLOB.DAT, PLAYER.DAT, COUNTRY.DAT, MESSAGE.DAT, MAP.DAT, GEN.DAT and\n"
    "NEWS.DAT from the map source MAPDATA.DAT there, replacing the files of any\n"
    "game in that folder. Reads no keys.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace duke;
  platform::openStandardStreams();
  // Before any file or the terminal.
  if (const auto answered = answerHelpOrVersion(argc, argv, "dukeinit", kDescription)) {
    return *answered;
  }
  Screen& screen = startProgram();
  // Nothing is read from the keyboard, so the screen's lines go to the
  // display in one write per step: each file operation hands what is
  // pending to the display first, and the program's end the rest.
  screen.setDeferredFlush(true);

  // The settings come first, before the screen is touched: a failure here
  // leaves the screen as it was found.
  RecordFile settings;
  check(settings.create(kSettingsFileName, SettingsRecord::kSize));
  check(settings.writeRecord(makeDefaultSettings().toBytes()));
  check(settings.close());

  screen.clear();
  showBanner(screen, {
                         "             DUKEDOMSTRIFE GAME INITIALIZER",
                         " The game initializer automatically sets default values for",
                         " the DUKEDOMSTRIFE Game.  To set custom values you must use",
                         " use the DUKEDIT program instead.",
                     });
  buildWorld(screen, WorldBuildVariant::initializer);
  endProgram(0);
}
