// What every generated map source must be, checked from its text alone with
// the test's own reading of the format: 14 lines of 44 digits ended by
// CR LF; ten regions of 61 or 62 cells, six of 62; each region one
// 4-connected piece holding its country's cell; borders at most 1.3 times
// as long as those of the nearest-country map; every cell beside a
// country's cell the country's own; every country with two neighbours or
// more; no cell of a region more than 16 steps inside it from the country's
// cell; the largest region perimeter (the map edge counted) at most 1.6
// times the smallest; the largest mean distance of a region's cells to its
// country's cell (rows counted double) at most 1.5 times the smallest.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/expected_game_bytes.hpp"

namespace duke::testing {

inline constexpr int kMapSourceColumns = 44;
inline constexpr int kMapSourceRows = 14;

using Owners = std::array<int, kMapSourceColumns * kMapSourceRows>;  // 1 to 10, row by row

inline int borderOf(const Owners& owners) {
  int length = 0;
  for (int r = 0; r < kMapSourceRows; ++r) {
    for (int c = 0; c < kMapSourceColumns; ++c) {
      const int here = owners[static_cast<std::size_t>(r * kMapSourceColumns + c)];
      if (c + 1 < kMapSourceColumns &&
          owners[static_cast<std::size_t>(r * kMapSourceColumns + c + 1)] != here)
        ++length;
      if (r + 1 < kMapSourceRows &&
          owners[static_cast<std::size_t>((r + 1) * kMapSourceColumns + c)] != here)
        ++length;
    }
  }
  return length;
}

// Each cell to the country whose cell is nearest, rows counted double, ties
// to the lower number: how the kit's first bundled map was drawn.
inline Owners nearestCountryOwners() {
  Owners owners{};
  for (int r = 1; r <= kMapSourceRows; ++r) {
    for (int c = 1; c <= kMapSourceColumns; ++c) {
      int best = 0;
      int bestDistance = 1 << 30;
      for (int n = 1; n <= 10; ++n) {
        const auto& place = expected::kCountries[static_cast<std::size_t>(n - 1)];
        const int d =
            (c - place.column) * (c - place.column) + 4 * (r - place.row) * (r - place.row);
        if (d < bestDistance) {
          bestDistance = d;
          best = n;
        }
      }
      owners[static_cast<std::size_t>((r - 1) * kMapSourceColumns + c - 1)] = best;
    }
  }
  return owners;
}

// The owners of a map source of 14 lines of 44 digits ended by CR LF ("0"
// is country 10); nothing when the text is not one, with why in `why`.
inline std::optional<Owners> ownersOfSource(std::string_view text, std::string& why) {
  if (text.size() != static_cast<std::size_t>(kMapSourceRows * (kMapSourceColumns + 2))) {
    why = std::to_string(text.size()) + " bytes, not 644";
    return std::nullopt;
  }
  Owners owners{};
  for (int r = 0; r < kMapSourceRows; ++r) {
    const std::string_view line =
        text.substr(static_cast<std::size_t>(r * (kMapSourceColumns + 2)), kMapSourceColumns + 2);
    if (line.substr(kMapSourceColumns) != "\r\n") {
      why = "line " + std::to_string(r + 1) + " does not end with CR LF";
      return std::nullopt;
    }
    for (int c = 0; c < kMapSourceColumns; ++c) {
      const char ch = line[static_cast<std::size_t>(c)];
      if (ch < '0' || ch > '9') {
        why = "not a digit at line " + std::to_string(r + 1);
        return std::nullopt;
      }
      owners[static_cast<std::size_t>(r * kMapSourceColumns + c)] = ch == '0' ? 10 : ch - '0';
    }
  }
  return owners;
}

// The cells beside a cell, up to four.
inline std::vector<int> besideCells(int cell) {
  std::vector<int> out;
  const int c = cell % kMapSourceColumns;
  const int r = cell / kMapSourceColumns;
  for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    if (c + dc < 0 || c + dc >= kMapSourceColumns || r + dr < 0 || r + dr >= kMapSourceRows)
      continue;
    out.push_back((r + dr) * kMapSourceColumns + c + dc);
  }
  return out;
}

// The problems of a map source; empty when it keeps every promise.
inline std::vector<std::string> mapProblems(std::string_view text) {
  std::vector<std::string> problems;
  std::string why;
  const std::optional<Owners> read = ownersOfSource(text, why);
  if (!read) return {why};
  const Owners& owners = *read;
  int large = 0;
  std::array<int, 10> perimeters{};
  std::array<double, 10> meanDistances{};
  for (int n = 1; n <= 10; ++n) {
    const std::string region = "region " + std::to_string(n);
    const auto& place = expected::kCountries[static_cast<std::size_t>(n - 1)];
    const int start = (place.row - 1) * kMapSourceColumns + place.column - 1;
    int size = 0;
    double distances = 0;
    std::set<int> neighbours;
    int& perimeter = perimeters[static_cast<std::size_t>(n - 1)];
    for (int cell = 0; cell < kMapSourceColumns * kMapSourceRows; ++cell) {
      if (owners[static_cast<std::size_t>(cell)] != n) continue;
      ++size;
      const double dc = cell % kMapSourceColumns - (place.column - 1);
      const double dr = cell / kMapSourceColumns - (place.row - 1);
      distances += std::sqrt(dc * dc + 4 * dr * dr);
      const std::vector<int> beside = besideCells(cell);
      perimeter += 4 - static_cast<int>(beside.size());  // the map edge
      for (const int b : beside) {
        const int other = owners[static_cast<std::size_t>(b)];
        if (other == n) continue;
        ++perimeter;
        neighbours.insert(other);
      }
    }
    meanDistances[static_cast<std::size_t>(n - 1)] = size > 0 ? distances / size : 0;
    if (size == 62) ++large;
    if (size != 61 && size != 62)
      problems.push_back(region + " has " + std::to_string(size) + " cells");
    if (neighbours.size() < 2) {
      problems.push_back(region + " has " + std::to_string(neighbours.size()) + " neighbours");
    }
    if (owners[static_cast<std::size_t>(start)] != n) {
      problems.push_back(region + " misses its country's cell");
      continue;
    }
    for (const int b : besideCells(start)) {
      if (owners[static_cast<std::size_t>(b)] != n)
        problems.push_back(region + "'s country cell touches region " +
                           std::to_string(owners[static_cast<std::size_t>(b)]));
    }
    // Breadth first from the country's cell: the region in one piece, and
    // the most steps inside it.
    std::vector<int> steps(static_cast<std::size_t>(kMapSourceColumns * kMapSourceRows), -1);
    std::vector<int> todo = {start};
    steps[static_cast<std::size_t>(start)] = 0;
    int most = 0;
    for (std::size_t head = 0; head < todo.size(); ++head) {
      const int cell = todo[head];
      most = std::max(most, steps[static_cast<std::size_t>(cell)]);
      for (const int next : besideCells(cell)) {
        if (steps[static_cast<std::size_t>(next)] >= 0 ||
            owners[static_cast<std::size_t>(next)] != n)
          continue;
        steps[static_cast<std::size_t>(next)] = steps[static_cast<std::size_t>(cell)] + 1;
        todo.push_back(next);
      }
    }
    if (static_cast<int>(todo.size()) != size) problems.push_back(region + " is not one piece");
    if (most > 16) problems.push_back(region + " reaches " + std::to_string(most) + " steps");
  }
  if (large != 6) problems.push_back(std::to_string(large) + " regions of 62 cells, not 6");
  const int border = borderOf(owners);
  const int reference = borderOf(nearestCountryOwners());
  if (10 * border > 13 * reference) {
    problems.push_back("border length " + std::to_string(border) + ", over 1.3 times " +
                       std::to_string(reference));
  }
  const auto [shortest, longest] = std::minmax_element(perimeters.begin(), perimeters.end());
  if (10 * *longest > 16 * *shortest) {
    problems.push_back("perimeters from " + std::to_string(*shortest) + " to " +
                       std::to_string(*longest) + ", over 1.6 times");
  }
  const auto [nearest, farthest] = std::minmax_element(meanDistances.begin(), meanDistances.end());
  if (*farthest > 1.5 * *nearest) {
    problems.push_back("mean distances from " + std::to_string(*nearest) + " to " +
                       std::to_string(*farthest) + ", over 1.5 times");
  }
  return problems;
}

}  // namespace duke::testing
