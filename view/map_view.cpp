/*
 * Builds the drawing of a map as one string: rulers, a glyph for each cell, the legend, then the
 * region lines. Cells come from the grid, the legend from the country table, and both take their
 * colours from colourSequence and end them with kReset. The fairness lines follow only when the
 * region report finds all regions sound.
 */
#include "map_view.hpp"

#include "files/screen/cp437.hpp"
#include "map_fairness.hpp"
#include "region_report.hpp"
#include "shown_text.hpp"
#include "text_out.hpp"

namespace duke::view {

namespace {

constexpr const char* kReset = "\x1b[0m";

// The classic text palette numbers its colours blue, green, cyan, red in
// the low bits; ANSI numbers them red, green, yellow, blue.
constexpr std::array<int, 8> kAnsiForClassic = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

const char* colourName(int code) {
  static constexpr std::array<const char*, 16> kNames = {
      "black",     "blue",          "green",     "cyan",       "red",         "magenta",
      "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
      "light red", "light magenta", "yellow",    "white"};
  // The range test comes before the cast, so a negative code cannot turn into a huge index and
  // make at() throw.
  return code >= 0 && code < 16 ? kNames.at(static_cast<std::size_t>(code)) : "no colour";
}

std::string colourSequence(int code) {
  // The counterpart of "no colour": 39 selects the terminal's default foreground.
  if (code < 0 || code > 15) return "\x1b[39m";
  // The low three bits choose the hue, bit 3 the bright range. Code 12 is 8 + 4: 4 maps to 1,
  // giving 91, light red; code 6 maps to 3, giving 33.
  const int ansi = kAnsiForClassic.at(static_cast<std::size_t>(code & 7));
  return "\x1b[" + std::to_string(((code & 8) != 0 ? 90 : 30) + ansi) + "m";
}

std::string drawMap(const std::string& title, const MapGrid& grid, const CountryTable& countries,
                    const DrawOptions& options) {
  std::string out = shownName(title) + "\n\n";
  out += "             1         2         3         4\n";
  out += "    ";
  for (int column = 1; column <= kMapColumns; ++column) out += static_cast<char>('0' + column % 10);
  out += "\n";
  for (int row = 1; row <= kMapRows; ++row) {
    out += padLeft(std::to_string(row), 3) + " ";
    // Starts afresh in each row because kReset ends the row before; otherwise a row opening in the
    // colour the last one closed with would stay uncoloured.
    int shown = -1;
    for (int column = 1; column <= kMapColumns; ++column) {
      const int index = kMapColumns * (row - 1) + (column - 1);
      // With 50 cells present, row 2 stops after column 6 and the later rows show only their
      // numbers.
      if (index >= grid.cellsPresent) break;
      const MapCell& cell = grid.at(column, row);
      if (options.colour && cell.displayCode != shown) {
        out += colourSequence(cell.displayCode);
        shown = cell.displayCode;
      }
      if (cell.symbol.empty()) {
        out += ' ';
      } else {
        appendGlyph(out, static_cast<std::uint8_t>(cell.symbol.text()[0]), options.unicode);
      }
    }
    if (options.colour) out += kReset;
    out += "\n";
  }
  if (grid.cellsPresent < kMapColumns * kMapRows) {
    out += "    (the map file ends after " + std::to_string(grid.cellsPresent) + " of " +
           std::to_string(kMapColumns * kMapRows) + " cells)\n";
  }

  out += "\n    ^ a country's cell    @ the central cell (22, 7)\n";
  // Two columns: countries 1 to 5 on the left, 6 to 10 on the right.
  for (int line = 1; line <= 5; ++line) {
    out += "   ";
    for (const int n : {line, line + 5}) {
      const CountryRecord& country = countries[n];
      const int code = displayCodeOf(n);
      if (options.colour) out += colourSequence(code);
      // Glyphs are converted before padding, and the colour sequence stays outside it: cellsOf
      // would count an escape's characters as width.
      out += padLeft(std::to_string(n), 2) + " " +
             padRight(shownText(trimmedName(country), options.unicode), 11);
      if (options.colour) out += kReset;
      // Appended piece by piece: g++ 12 sees a false overlap in "x" + string.
      out += ' ';
      out += padRight(colourName(code), 11);
      out += " (";
      out += padLeft(std::to_string(country.mapColumn), 2);
      out += ',';
      out += padLeft(std::to_string(country.mapRow), 2);
      out += ')';
      if (n == line) out += "   ";
    }
    out += "\n";
  }
  const RegionReport report = regionsOf(grid, countries);
  out += regionLines(report, countries, options.unicode);
  // The figures of fairness mean little until every region is whole.
  if (report.allSound()) out += fairnessLines(mapFigures(regionGridOf(grid), countries));
  return out;
}

}  // namespace duke::view
