// A game file in readable form, field by field under the records' own
// field names, or as JSON for scripts. Shown as it is read: record by
// record, line by line, so a file of any size costs the same memory.
#pragma once

#include <string>
#include <string_view>

#include "files/read_only_file.hpp"
#include "game_files.hpp"

namespace duke::view {

// Where the shown text goes: standard output in the program.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void write(std::string_view text) = 0;
  // True once the text can go nowhere: the caller stops reading.
  [[nodiscard]] virtual bool stopped() const = 0;
};

struct ShowOptions {
  bool json = false;
  bool unicode = true;  // for the readable form's texts
  // A map file's countries, for its regions and figures in the JSON form.
  CountryTable countries = makeCountryTable();
};

// The open file shown as the game file it is; a map source by the rows the
// programs read from it. False with the reason when the file cannot be
// read on (what was shown stays shown) or is far too long for a map source.
[[nodiscard]] bool showGameFile(const std::string& path, const GameFile& file, ReadOnlyFile& source,
                                TextSink& out, const ShowOptions& options, std::string& reason);

}  // namespace duke::view
