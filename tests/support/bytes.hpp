// Bytes and texts as the tests handle them: file contents, hex spellings of
// them, and rows of screen text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "files/stored_forms.hpp"

namespace duke::testing {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

inline Bytes readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "01 0A ff" -> bytes; blanks between the pairs are ignored.
inline Bytes hexBytes(std::string_view hex) {
  Bytes out;
  std::size_t i = 0;
  while (i < hex.size()) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return out;
}

// The bytes of a text, and the text of bytes.
inline Bytes textBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

template <std::size_t N>
Bytes asBytes(const RecordBytes<N>& record) {
  return Bytes(record.begin(), record.end());
}

inline std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A text as Windows editors save it in UTF-16 ("Unicode"): the byte-order
// mark, then each code unit, little-endian unless told.
inline std::string utf16WithMark(std::u16string_view text, bool bigEndian = false) {
  std::string out;
  const auto unit = [&](char16_t u) {
    const auto low = static_cast<char>(u & 0xFFU);
    const auto high = static_cast<char>(u >> 8U);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  unit(0xFEFF);
  for (const char16_t u : text) unit(u);
  return out;
}

// An ASCII text as UTF-16 code units.
inline std::u16string utf16Of(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// The lines, each followed by end (the game files' CR LF unless told).
inline std::string joinLines(const std::vector<std::string>& lines,
                             const std::string& end = "\r\n") {
  std::string out;
  for (const std::string& line : lines) out += line + end;
  return out;
}

// A row of screen text without its trailing blanks.
inline std::string trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

}  // namespace duke::testing
