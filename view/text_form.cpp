/*
 * Recognises the form of a text file from its bytes and puts it into words for a finding.
 * textFormOf tries the signs in a fixed order: a UTF-16 mark, NUL bytes on one side, a UTF-8 mark,
 * then stray NULs. textFormName words the result.
 */
#include "text_form.hpp"

#include "check_text.hpp"

namespace duke::view {

TextFormOf textFormOf(const Bytes& bytes) {
  TextFormOf found;
  const std::size_t size = bytes.size();
  // A marked file returns before the count, so nulCount and firstNul stay 0.
  if (size >= 2 &&
      ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
    found.form = bytes[0] == 0xFF ? TextForm::utf16Little : TextForm::utf16Big;
    found.mark = true;
    return found;
  }
  std::size_t even = 0;  // NUL bytes at even offsets: the high byte of big-endian units
  std::size_t odd = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) continue;
    // The old count is compared, so only the first NUL sets firstNul.
    if (found.nulCount++ == 0) found.firstNul = i;
    ++(i % 2 == 0 ? even : odd);
  }
  const std::size_t units = size / 2;
  // 41 00 42 00 has 2 units and 2 odd NULs: 4 >= 2, little-endian. One NUL among 3 units falls
  // short, 2 < 3. Without units > 0 an empty file would pass as UTF-16.
  if (units > 0 && even == 0 && odd * 2 >= units) {
    found.form = TextForm::utf16Little;
  } else if (units > 0 && odd == 0 && even * 2 >= units) {
    found.form = TextForm::utf16Big;
  } else if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    found.form = TextForm::utf8Mark;
  } else if (found.nulCount > 0) {
    found.form = TextForm::nulBytes;
  }
  return found;
}

std::string textFormName(const TextFormOf& form) {
  switch (form.form) {
    case TextForm::plain:
      return "plain text";
    case TextForm::utf8Mark:
      return "UTF-8 text with a byte-order mark (EF BB BF) at its start";
    case TextForm::utf16Little:
    case TextForm::utf16Big: {
      const bool little = form.form == TextForm::utf16Little;
      std::string name = little ? "UTF-16 text (little-endian, " : "UTF-16 text (big-endian, ";
      if (form.mark) {
        name += little ? "with its byte-order mark FF FE)" : "with its byte-order mark FE FF)";
      } else {
        name += "without a byte-order mark)";
      }
      return name;
    }
    case TextForm::nulBytes:
      return "text with " +
             (form.nulCount == 1 ? std::string("a NUL byte (0x00)")
                                 : number(form.nulCount) + " NUL bytes (0x00), the first") +
             " at byte " + number(form.firstNul + 1);
  }
  return {};
}

std::string savedAsPlainText() {
  return "save it as plain text (ASCII, no byte-order mark): in Notepad as ANSI, in PowerShell "
         "with Set-Content -Encoding Ascii";
}

}  // namespace duke::view
