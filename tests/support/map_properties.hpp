// What every generated map source must be, checked from its text alone with
// the test's own reading of the format: 14 lines of 44 digits ended by
// CR LF; ten regions of 61 or 62 cells, six of 62; each region one
// 4-connected piece holding its country's cell; borders at most 1.3 times
// as long as those of the nearest-country map.
#pragma once

#include <array>
#include <string>
#include <string_view>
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

// The problems of a map source; empty when it keeps every promise.
inline std::vector<std::string> mapProblems(std::string_view text) {
  std::vector<std::string> problems;
  if (text.size() != static_cast<std::size_t>(kMapSourceRows * (kMapSourceColumns + 2))) {
    problems.push_back(std::to_string(text.size()) + " bytes, not 644");
    return problems;
  }
  Owners owners{};
  for (int r = 0; r < kMapSourceRows; ++r) {
    const std::string_view line =
        text.substr(static_cast<std::size_t>(r * (kMapSourceColumns + 2)), kMapSourceColumns + 2);
    if (line.substr(kMapSourceColumns) != "\r\n")
      problems.push_back("line " + std::to_string(r + 1) + " does not end with CR LF");
    for (int c = 0; c < kMapSourceColumns; ++c) {
      const char ch = line[static_cast<std::size_t>(c)];
      if (ch < '0' || ch > '9') {
        problems.push_back("not a digit at line " + std::to_string(r + 1));
        return problems;
      }
      owners[static_cast<std::size_t>(r * kMapSourceColumns + c)] = ch == '0' ? 10 : ch - '0';
    }
  }
  int large = 0;
  for (int n = 1; n <= 10; ++n) {
    const auto& place = expected::kCountries[static_cast<std::size_t>(n - 1)];
    const int start = (place.row - 1) * kMapSourceColumns + place.column - 1;
    int size = 0;
    for (const int owner : owners) size += owner == n ? 1 : 0;
    if (size == 62) ++large;
    if (size != 61 && size != 62)
      problems.push_back("region " + std::to_string(n) + " has " + std::to_string(size) + " cells");
    if (owners[static_cast<std::size_t>(start)] != n) {
      problems.push_back("region " + std::to_string(n) + " misses its country's cell");
      continue;
    }
    std::vector<int> todo = {start};
    std::array<bool, kMapSourceColumns * kMapSourceRows> seen{};
    seen[static_cast<std::size_t>(start)] = true;
    int reached = 0;
    while (!todo.empty()) {
      const int cell = todo.back();
      todo.pop_back();
      ++reached;
      const int c = cell % kMapSourceColumns;
      const int r = cell / kMapSourceColumns;
      for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        if (c + dc < 0 || c + dc >= kMapSourceColumns || r + dr < 0 || r + dr >= kMapSourceRows)
          continue;
        const int next = (r + dr) * kMapSourceColumns + c + dc;
        if (seen[static_cast<std::size_t>(next)] || owners[static_cast<std::size_t>(next)] != n)
          continue;
        seen[static_cast<std::size_t>(next)] = true;
        todo.push_back(next);
      }
    }
    if (reached != size) problems.push_back("region " + std::to_string(n) + " is not one piece");
  }
  if (large != 6) problems.push_back(std::to_string(large) + " regions of 62 cells, not 6");
  const int border = borderOf(owners);
  const int reference = borderOf(nearestCountryOwners());
  if (10 * border > 13 * reference) {
    problems.push_back("border length " + std::to_string(border) + ", over 1.3 times " +
                       std::to_string(reference));
  }
  return problems;
}

}  // namespace duke::testing
