// dukedit: asks the fifteen game settings, writes them to GLOB.DAT and
// builds a new game in the current directory. Keys come from the terminal,
// or, when standard input is not a terminal, from its bytes (a script).
#include <unistd.h>

#include <memory>
#include <string>

#include "console/key_source.hpp"
#include "console/line_input.hpp"
#include "console/ranged_number_prompt.hpp"
#include "files/banner.hpp"
#include "files/program.hpp"
#include "files/record_file.hpp"
#include "files/run_error.hpp"
#include "files/screen.hpp"
#include "files/settings_record.hpp"
#include "files/terminal.hpp"
#include "files/usage.hpp"
#include "world/world_builder.hpp"

namespace {

std::unique_ptr<duke::KeySource> openKeyboard(duke::Screen& screen) {
  const duke::Terminal* terminal = duke::programTerminal();
  if (terminal != nullptr && isatty(STDIN_FILENO) == 1) {
    return std::make_unique<duke::TerminalKeys>(terminal->fd(), duke::localeIsUtf8(), screen);
  }
  return std::make_unique<duke::ScriptKeys>(STDIN_FILENO, screen);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace duke;
  if (answerHelpOrVersion(argc, argv, "dukedit")) return 0;  // before any file or the terminal
  Screen& screen = startProgram();
  // The screen is handed to the display before each wait for keys and at
  // each step of the build; what is shown between them is shown at once.
  screen.setDeferredFlush(true);
  screen.clear();

  // GLOB.DAT exists, empty, for as long as the questions take.
  RecordFile settingsFile;
  check(settingsFile.create(kSettingsFileName, SettingsRecord::kSize));
  SettingsRecord settings = makeDefaultSettings();

  for (const std::string& line : bannerBox({
           "                 DUKEDOMSTRIFE GAME EDITOR",
           " Enter a number in the suggested range for each parameter.",
           " Hit the ENTER key after entering the number to move to the",
           " next parameter.  The number shown by [N] is just a",
           " recommended value only and is NOT entered automatically.",
       })) {
    screen.writeLine(line);
  }

  const std::unique_ptr<KeySource> keys = openKeyboard(screen);
  static LineBuffer line;  // one line buffer for the whole run
  RangedNumberPrompt prompt(screen, line, *keys);
  for (const SettingParameter& parameter : settingsParameters()) {
    keys->setEndOfInputMessage(
        "dukedit: the input ended before an answer for " + std::string(parameter.field) + " (" +
        std::string(parameter.prompt.substr(0, parameter.prompt.size() - 3)) +
        "); GLOB.DAT is left empty");
    parameter.store(settings,
                    prompt.askNumber(parameter.prompt, parameter.minimum, parameter.maximum));
  }

  check(settingsFile.writeRecord(settings.toBytes()));
  check(settingsFile.close());
  buildWorld(screen, WorldBuildVariant::editor);
  endProgram(0);
}
