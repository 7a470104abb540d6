/*
 * Turns each line of the map source into one row of cell records, written row by row, left to
 * right.
 */
#include "world/build_map.hpp"

#include <string>

#include "files/map_cell.hpp"
#include "files/record_file.hpp"
#include "files/run_error.hpp"
#include "files/text_file.hpp"

namespace duke {

void buildMap(const CountryTable& countries) {
  RecordFile map;
  check(map.create(kMapFileName, MapCell::kSize));
  TextFile source;
  check(source.openForReading(kMapSourceFileName));
  std::string line;
  for (int row = 1; row <= kMapRows; ++row) {
    // A source with too few lines gives empty text here, so the full grid is still written.
    check(source.readLine(kMapColumns, line));
    for (int column = 1; column <= kMapColumns; ++column) {
      check(map.writeRecord(makeMapCell(column, row, line, countries).toBytes()));
    }
  }
  check(source.close());
  check(map.close());
}

}  // namespace duke
