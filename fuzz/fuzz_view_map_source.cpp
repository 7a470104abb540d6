// dukeview over any map source: the rows it reads from the bytes in memory
// are the rows the game's own TextFile reads from the file; the check, the
// drawing and both forms of show never crash and stay safe for a terminal.
// The same bytes checked as an answers file likewise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/text_file.hpp"
#include "view/answers_check.hpp"
#include "view/check.hpp"
#include "view/map_view.hpp"
#include "view_fuzz.hpp"

using namespace duke;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::enterScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const view::Bytes bytes(data, data + size);
  fuzz::putFile("MAPDATA.DAT", std::string(bytes.begin(), bytes.end()));

  const view::MapRows rows = view::mapSourceRows(bytes);
  TextFile source;
  if (source.openForReading("MAPDATA.DAT") != kOk) std::abort();
  for (const std::string& row : rows) {
    std::string fromFile;
    if (source.readLine(kMapColumns, fromFile) != kOk || fromFile != row) std::abort();
  }
  if (source.close() != kOk) std::abort();

  const view::FileStart start = view::readFileStart("MAPDATA.DAT", view::kMapSourceLimit);
  if (!start.read || start.bytes != bytes) std::abort();
  for (const view::Finding& finding : view::checkMapSourceStart("MAPDATA.DAT", start)) {
    if (finding.line < 0 || finding.column < 0) std::abort();
    fuzz::expectTerminalSafe(finding.format(true), false);
  }
  const view::AnswersCheck answers = view::checkAnswersStart("MAPDATA.DAT", start);
  for (const auto* found : {&answers.found, &answers.notes}) {
    for (const view::Finding& finding : *found) {
      if (finding.line < 0 || finding.column != 0) std::abort();
      fuzz::expectTerminalSafe(finding.format(true), false);
    }
  }
  const CountryTable countries = makeCountryTable();
  for (const bool unicode : {true, false}) {
    fuzz::expectTerminalSafe(view::drawMap("MAPDATA.DAT", view::gridFromSource(rows, countries),
                                           countries, {false, unicode}),
                             true);
  }
  fuzz::showBothWays("MAPDATA.DAT");
  return 0;
}
