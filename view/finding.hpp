// One problem a check found: where it is and what it is.
#pragma once

#include <string>

#include "shown_text.hpp"

namespace duke::view {

struct Finding {
  std::string file;
  int line = 0;      // 0 when the finding is about the whole file
  int column = 0;    // 0 when it is about a whole line
  std::string text;  // may hold file text (a country's name): shown escaped

  // "file:line:column: text", one line for the terminal.
  [[nodiscard]] std::string format(bool unicode) const {
    std::string out = shownName(file);
    // Piece by piece: g++ 12 sees a false overlap (-Wrestrict) in
    // ":" + std::string.
    if (line > 0) {
      out += ':';
      out += std::to_string(line);
    }
    if (line > 0 && column > 0) {
      out += ':';
      out += std::to_string(column);
    }
    out += ": ";
    appendShown(out, text, unicode);
    return out;
  }
};

}  // namespace duke::view
