/*
 * Copies text for display, keeping printable ASCII and well-formed UTF-8 and writing other bytes
 * as hexadecimal escapes. shownName walks the text and asks utf8SequenceAt how far each non-ASCII
 * character reaches.
 */
#include "files/shown_name.hpp"

namespace duke {

std::size_t utf8SequenceAt(std::string_view bytes) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.empty()) return 0;
  const unsigned char lead = b(0);
  std::size_t length = 0;
  unsigned char low = 0x80;  // the second byte's range, narrowed for overlong and surrogate forms
  unsigned char high = 0xBF;
  // C0 and C1 could only begin overlong forms, so they end in the last branch with stray
  // continuation bytes and F5 to FF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, so a sequence cut off by the end of the text is refused before b(1)
  // is read.
  if (bytes.size() < length || b(1) < low || b(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

std::string shownName(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto escape = [&](std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      out += "\\x";
      out += kHex[byte >> 4U];
      out += kHex[byte & 0xFU];
    }
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      out += text[i++];
      continue;
    }
    const std::size_t length = b < 0x80 ? 0 : utf8SequenceAt(text.substr(i));
    // These controls are well-formed UTF-8 and need their own test: C2 9B is escaped, C2 A0 is
    // kept.
    const bool c1 = length == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (length == 0) {
      // Only one byte is skipped, so a valid character right after a bad byte still shows.
      escape(out, text.substr(i, 1));
      ++i;
    } else if (c1) {
      escape(out, text.substr(i, 2));
      i += 2;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace duke
