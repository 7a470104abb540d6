/*
 * Fills a MapGrid by one of two routes: text rows turned into cells one by one, or the records of
 * a map file copied as they stand. Both store the cells row by row, the order MapGrid::at relies
 * on.
 */
#include "map_grid.hpp"

#include <algorithm>

#include "files/text_file.hpp"

namespace duke::view {

MapRows mapSourceRows(const Bytes& bytes) {
  MapRows rows;
  TextInMemory source(bytes);
  // One reader serves all the rows, so each call goes on where the last one stopped and the order
  // of the loop is the order of the lines.
  for (std::string& row : rows) row = source.readLine(kMapColumns);
  return rows;
}

MapGrid gridFromSource(const MapRows& rows, const CountryTable& countries) {
  MapGrid grid;
  for (int row = 1; row <= kMapRows; ++row) {
    for (int column = 1; column <= kMapColumns; ++column) {
      // Rows and columns count from 1 but the array from 0: column 22 of row 7 is cell 44 * 6 + 21
      // = 285.
      grid.cells.at(static_cast<std::size_t>(kMapColumns) * static_cast<std::size_t>(row - 1) +
                    static_cast<std::size_t>(column - 1)) =
          makeMapCell(column, row, rows.at(static_cast<std::size_t>(row - 1)), countries);
    }
  }
  return grid;
}

MapGrid gridFromMapFile(const Bytes& bytes) {
  MapGrid grid;
  // The division drops a part record at the end, and the minimum ignores records beyond the grid.
  // Cells after the count keep their default values, so readers must heed cellsPresent.
  const std::size_t count = std::min(grid.cells.size(), bytes.size() / MapCell::kSize);
  for (std::size_t i = 0; i < count; ++i) grid.cells[i] = recordAt<MapCell>(bytes, i);
  grid.cellsPresent = static_cast<int>(count);
  return grid;
}

}  // namespace duke::view
