// The two arguments the programs answer: -h/--help and -V/--version, each
// only when it is the one argument given. Every other argument, and any
// combination, is ignored and the program builds its game as usual.
#pragma once

#include <string_view>

namespace duke {

// When argv holds exactly one argument and it is "-h" or "--help", writes
// the program's usage on standard output; when it is "-V" or "--version",
// the program's name and the kit's version. Returns true when it answered:
// the program then ends with exit status 0 before it touches any file or the
// terminal. Returns false, having done nothing, for any other arguments.
// program is "dukeinit" or "dukedit".
[[nodiscard]] bool answerHelpOrVersion(int argc, const char* const* argv, std::string_view program);

}  // namespace duke
