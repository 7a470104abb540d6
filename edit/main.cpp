// dukedit: asks the game settings, writes them to GLOB.DAT and
// builds a new game in the current directory. Keys come from the terminal,
// or, when standard input is not a terminal, from its bytes (a script).
#include <memory>
#include <string>
#include <string_view>

#include "console/key_source.hpp"
#include "console/line_input.hpp"
#include "console/ranged_number_prompt.hpp"
#include "files/program.hpp"
#include "files/record_file.hpp"
#include "files/run_error.hpp"
#include "files/screen/banner.hpp"
#include "files/screen/screen.hpp"
#include "files/settings_record.hpp"
#include "files/system_file.hpp"
#include "files/usage.hpp"
#include "world/world_builder.hpp"

namespace {

constexpr std::string_view kDescription =
    "Makes a new DUKEDOMSTRIFE game with settings of your choice, in the\n"
    "current folder: asks for the settings (one answer a line from standard\n"
    "input when it is not a terminal), then writes GLOB.DAT, PLAYER.DAT,\n"
    "COUNTRY.DAT, MESSAGE.DAT, MAP.DAT, GEN.DAT and NEWS.DAT from the map source\n"
    "MAPDATA.DAT there, replacing the files of any game in that folder.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace duke;
  platform::openStandardStreams();
  // Before any file or the terminal.
  if (const auto answered = answerHelpOrVersion(argc, argv, "dukedit", kDescription)) {
    return *answered;
  }
  Screen& screen = startProgram();
  // The screen is handed to the display before each wait for keys and
  // before each file operation, the moments the program can wait.
  screen.setDeferredFlush(true);
  screen.clear();

  // GLOB.DAT must be writable before the first question, but the game's
  // settings stay in it until the last answer is in: a stop before then
  // leaves the folder's game as it was. A missing GLOB.DAT is made now.
  bool hadSettings = false;
  check(SystemFile::openKeepingBytes(kSettingsFileName, hadSettings));
  SettingsRecord settings = makeDefaultSettings();

  showBanner(screen, {
                         "                 DUKEDOMSTRIFE GAME EDITOR",
                         " Enter a number in the suggested range for each parameter.",
                         " Hit the ENTER key after entering the number to move to the",
                         " next parameter.  The number shown by [N] is just a",
                         " recommended value only and is NOT entered automatically.",
                     });

  const std::unique_ptr<KeySource> keys = openKeyboard(screen);
  LineBuffer line;  // one line buffer for the whole run
  RangedNumberPrompt prompt(screen, line, *keys);
  for (const SettingParameter& parameter : settingsParameters()) {
    keys->setEndOfInputMessage(
        "dukedit: the input ended before an answer for " + std::string(parameter.field) + " (" +
        std::string(parameter.prompt.substr(0, parameter.prompt.size() - 3)) +
        "); GLOB.DAT is left " + (hadSettings ? "as it was" : "empty"));
    parameter.store(settings,
                    prompt.askNumber(parameter.prompt, parameter.minimum, parameter.maximum));
  }

  RecordFile settingsFile;
  check(settingsFile.create(kSettingsFileName, SettingsRecord::kSize));
  check(settingsFile.writeRecord(settings.toBytes()));
  check(settingsFile.close());
  buildWorld(screen, WorldBuildVariant::editor);
  endProgram(0);
}
