// Small helpers for laying out text in columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace duke::view {

// The number of terminal cells a UTF-8 text takes: one per character.
inline std::size_t cellsOf(const std::string& text) {
  std::size_t cells = 0;
  for (const char c : text) cells += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
  return cells;
}

inline std::string padLeft(const std::string& text, std::size_t width) {
  const std::size_t cells = cellsOf(text);
  return cells >= width ? text : std::string(width - cells, ' ') + text;
}

inline std::string padRight(const std::string& text, std::size_t width) {
  const std::size_t cells = cellsOf(text);
  return cells >= width ? text : text + std::string(width - cells, ' ');
}

// Two hexadecimal digits, in the given case.
inline std::string hexByte(std::uint8_t byte, bool upper = false) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  return {digits[byte >> 4U], digits[byte & 0x0FU]};
}

}  // namespace duke::view
