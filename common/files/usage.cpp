#include "files/usage.hpp"

#include <string>

#include "files/platform/raw_file.hpp"

namespace duke {

namespace {

constexpr std::string_view kArgumentsLine =
    "Arguments are ignored, except one alone: -h or --help shows this text and\n"
    "-V or --version the version, and neither touches a file.\n";

std::string usageOf(std::string_view program) {
  std::string text = "Usage: " + std::string(program) + "\n";
  if (program == "dukeinit") {
    text +=
        "Makes a new DUKEDOMSTRIFE game with the default settings in the current folder:\n"
        "writes GLOB.DAT, PLAYER.DAT, COUNTRY.DAT, MESSAGE.DAT, MAP.DAT, GEN.DAT and\n"
        "NEWS.DAT from the map source MAPDATA.DAT there, replacing the files of any\n"
        "game in that folder. Reads no keys.\n";
  } else {
    text +=
        "Makes a new DUKEDOMSTRIFE game with settings of your choice, in the\n"
        "current folder: asks for fifteen settings (one answer a line from standard\n"
        "input when it is not a terminal), then writes GLOB.DAT, PLAYER.DAT,\n"
        "COUNTRY.DAT, MESSAGE.DAT, MAP.DAT, GEN.DAT and NEWS.DAT from the map source\n"
        "MAPDATA.DAT there, replacing the files of any game in that folder.\n";
  }
  text += "\n";
  text += kArgumentsLine;
  text += "\nManual: man 6 " + std::string(program) + " (in the kit: man -l man/" +
          std::string(program) + ".6)\n";
  return text;
}

}  // namespace

bool answerHelpOrVersion(int argc, const char* const* argv, std::string_view program) {
  if (argc != 2) return false;
  const std::string_view argument = argv[1];
  std::string text;
  if (argument == "-h" || argument == "--help") {
    text = usageOf(program);
  } else if (argument == "-V" || argument == "--version") {
    text = std::string(program) + " (DUKEDOMSTRIFE setup kit) " DUKE_VERSION "\n";
  } else {
    return false;
  }
  platform::writeStream(platform::Stream::output, text);
  return true;
}

}  // namespace duke
