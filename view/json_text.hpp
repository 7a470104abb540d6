// JSON as dukeview writes it: plain ASCII, each byte of a game text one
// character U+0000 to U+00FF, arrays one item a line.
#pragma once

#include <cstdint>
#include <string>

#include "text_out.hpp"

namespace duke::view {

// JSON texts: each byte of a game text is one character, U+0000 to U+00FF;
// all but printable ASCII are escaped, so the output is plain ASCII.
inline void appendJsonByte(std::string& out, std::uint8_t b) {
  if (b == '"' || b == '\\') {
    out += '\\';
    out += static_cast<char>(b);
  } else if (b < 0x20 || b >= 0x7F) {
    out += "\\u00" + hexByte(b);
  } else {
    out += static_cast<char>(b);
  }
}

inline void appendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (const char c : s) appendJsonByte(out, static_cast<std::uint8_t>(c));
  out += '"';
}

// A JSON array written as its items come, one a line under its key; "[]"
// when it stays empty.
class JsonArray {
 public:
  explicit JsonArray(std::string& json) : json_(json) { json_ += '['; }
  void nextItem() {
    json_ += first_ ? "\n    " : ",\n    ";
    first_ = false;
  }
  void close() { json_ += first_ ? "]" : "\n  ]"; }

 private:
  std::string& json_;
  bool first_ = true;
};

}  // namespace duke::view
