#!/usr/bin/env python3
"""Writes MAPDATA.DAT, the bundled map source, into this folder.

How the map is made: every cell of the 44 x 14 grid goes to the country
whose map position is nearest to it (a nearest-seed partition grown from
the ten positions). Distance is measured with rows counted twice as far
as columns, because a console cell is about twice as tall as it is wide,
so the regions look round on the screen. Ties go to the lower country
number. The result is checked: every region is one 4-connected piece,
every country's position lies in its own region, and the central cell
(22, 7) belongs to a region. The map is written as 14 lines of exactly
44 digits, each ended by CR LF; country d is the digit d, country 10 the
digit 0.

Run it with Python 3 (no modules beyond the standard library):
    python3 data/make_map.py
It always writes the same bytes.
"""

import os
import sys

COLUMNS = 44
ROWS = 14
ROW_WEIGHT = 2  # a console cell is about twice as tall as wide
CENTRAL_CELL = (22, 7)

# Country number -> (column, row), counted from 1, as stored in COUNTRY.DAT.
POSITIONS = {
    1: (14, 3),   # Brunswick
    2: (24, 3),   # Brandenburg
    3: (38, 4),   # Pomerania
    4: (41, 9),   # Bohemia
    5: (33, 12),  # Bavaria
    6: (21, 13),  # Franconia
    7: (8, 13),   # Thuringia
    8: (4, 9),    # Hesse
    9: (5, 4),    # Westphalia
    10: (20, 8),  # Saxony
}


def nearest_country(column, row):
    def distance(country):
        c, r = POSITIONS[country]
        return (column - c) ** 2 + (ROW_WEIGHT * (row - r)) ** 2

    # min() keeps the first of equal distances: the lower country number.
    return min(sorted(POSITIONS), key=distance)


def build_grid():
    return [[nearest_country(c, r) for c in range(1, COLUMNS + 1)]
            for r in range(1, ROWS + 1)]


def owner(grid, column, row):
    return grid[row - 1][column - 1]


def check(grid):
    for country, (column, row) in POSITIONS.items():
        assert 1 <= column <= COLUMNS and 1 <= row <= ROWS, country
        assert owner(grid, column, row) == country, \
            f"country {country}'s position is outside its region"
    assert owner(grid, *CENTRAL_CELL) in POSITIONS, "central cell has no region"

    for country, start in POSITIONS.items():
        cells = {(c, r) for r in range(1, ROWS + 1)
                 for c in range(1, COLUMNS + 1) if owner(grid, c, r) == country}
        seen = {start}
        todo = [start]
        while todo:
            c, r = todo.pop()
            for neighbour in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
                if neighbour in cells and neighbour not in seen:
                    seen.add(neighbour)
                    todo.append(neighbour)
        assert seen == cells, f"region {country} is not contiguous"


def digit(country):
    return str(country % 10)


def main():
    grid = build_grid()
    check(grid)
    text = "".join("".join(digit(n) for n in line) + "\r\n" for line in grid)
    data = text.encode("ascii")
    assert len(data) == ROWS * (COLUMNS + 2)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "MAPDATA.DAT")
    with open(path, "wb") as out:
        out.write(data)
    sys.stdout.write(text.replace("\r\n", "\n"))


if __name__ == "__main__":
    main()
