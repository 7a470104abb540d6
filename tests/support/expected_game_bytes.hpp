// The bytes a new game's files must hold, built here from the layouts
// written out as plain tables, without the library's record code, so a
// test comparing a file with them can fail when that code is wrong.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytes.hpp"

namespace duke::expected {

using testing::Bytes;

inline constexpr std::size_t kSettingsSize = 82;
inline constexpr std::size_t kCountrySize = 95;
inline constexpr std::size_t kMessageSize = 653;
inline constexpr std::size_t kCellSize = 48;
inline constexpr std::size_t kGeneralSize = 116;
inline constexpr std::size_t kCells = 44 * 14;

// Text bytes at an offset, preceded by their length byte.
inline void putCounted(Bytes& out, std::size_t offset, std::string_view text) {
  out.at(offset) = static_cast<std::uint8_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    out.at(offset + 1 + i) = static_cast<std::uint8_t>(text[i]);
}

// GLOB.DAT of dukeinit: each default value at its offset, little-endian.
inline Bytes defaultSettings() {
  Bytes out = testing::hexBytes(
      "32 00 E8 03 01 00 28 00 E8 03 00 00 03 00 0A 00 "
      "01 00 03 00 01 00 01 00 03 00 64 00 00 00 19 00 "
      "00 00 E8 03 00 00 00 00 00 00 00 00 00 00 00 00");
  out.resize(kSettingsSize, 0);
  out[81] = 0x01;
  return out;
}

struct CountryRow {
  std::string_view name;  // as stored: 11 characters
  int column;
  int row;
};

inline constexpr std::array<CountryRow, 10> kCountries = {{
    {"Brunswick  ", 14, 3},
    {"Brandenburg", 24, 3},
    {"Pomerania  ", 38, 4},
    {"Bohemia    ", 41, 9},
    {"Bavaria    ", 33, 12},
    {"Franconia  ", 21, 13},
    {"Thuringia  ", 8, 13},
    {"Hesse      ", 4, 9},
    {"Westphalia ", 5, 4},
    {"Saxony     ", 20, 8},
}};

inline Bytes countryRecord(int number) {
  const CountryRow& c = kCountries.at(static_cast<std::size_t>(number - 1));
  Bytes out(kCountrySize, 0);
  out[0] = 1;
  putCounted(out, 1, c.name);
  out[13] = static_cast<std::uint8_t>(c.column);
  out[14] = static_cast<std::uint8_t>(c.row);
  putCounted(out, 23, "COMPUTER KING");
  putCounted(out, 59, "Computer " + std::to_string(number));
  return out;
}

inline Bytes countryFile() {
  Bytes out;
  for (int n = 1; n <= 10; ++n) {
    const Bytes r = countryRecord(n);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

inline Bytes messageRecord() {
  Bytes out(kMessageSize, 0);
  out[1] = 1;
  out[38] = 1;
  putCounted(out, 40, "Computer");
  return out;
}

inline Bytes messageFile() {
  Bytes out;
  for (int i = 0; i < 20; ++i) {
    const Bytes r = messageRecord();
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

inline Bytes generalFile() {
  Bytes out(kGeneralSize, 0);
  putCounted(out, 2, "<NotAvail>");
  out[110] = 1;
  out[111] = 1;
  return out;
}

inline std::string newsFile(int year, int month, int day) {
  const std::string stars(51, '*');
  return stars + "\r\n" + "*********  GAME INITIALIZED ON " + std::to_string(month) + "/" +
         std::to_string(day) + "/" + std::to_string(year) + "  *********\r\n" + stars + "\r\n\r\n";
}

// The fourteen rows of a map source: the data end at the first 0x1A, lines
// end at CR (with an LF right after it), and a row keeps a line's first 44
// characters. Missing lines are empty rows.
inline std::array<std::string, 14> mapRows(std::string_view source) {
  source = source.substr(0, source.find('\x1a'));
  std::array<std::string, 14> rows;
  for (std::string& row : rows) {
    const std::size_t end = std::min(source.find('\r'), source.size());
    row = std::string(source.substr(0, std::min<std::size_t>(end, 44)));
    source.remove_prefix(end);
    if (!source.empty()) source.remove_prefix(source.size() > 1 && source[1] == '\n' ? 2 : 1);
  }
  return rows;
}

// One cell as the game stores it, from its character (or none).
inline Bytes mapCell(int column, int row, const std::string& line) {
  static constexpr std::array<std::uint8_t, 11> kDisplay = {0, 1, 2, 3, 4, 5, 6, 7, 14, 9, 11};
  Bytes out(kCellSize, 0);
  const bool present = static_cast<std::size_t>(column) <= line.size();
  const char c = present ? line[static_cast<std::size_t>(column - 1)] : '\0';
  const int value = c >= '1' && c <= '9' ? c - '0' : 10;
  out[0] = 1;
  out[1] = static_cast<std::uint8_t>(value);
  out[6] = kDisplay.at(static_cast<std::size_t>(value));
  std::string symbol = present ? std::string(1, c) : std::string();
  for (const CountryRow& country : kCountries) {
    if (country.column == column && country.row == row) {
      symbol = "^";
      out[7] = 2;
    }
  }
  if (column == 22 && row == 7) {
    symbol = "@";
    out[6] = 15;
    out[7] = 1;
  }
  putCounted(out, 2, symbol);
  putCounted(out, 4, symbol);
  return out;
}

inline Bytes mapFile(std::string_view source) {
  const auto rows = mapRows(source);
  Bytes out;
  for (int row = 1; row <= 14; ++row) {
    for (int column = 1; column <= 44; ++column) {
      const Bytes cell = mapCell(column, row, rows.at(static_cast<std::size_t>(row - 1)));
      out.insert(out.end(), cell.begin(), cell.end());
    }
  }
  return out;
}

}  // namespace duke::expected
