// The form of a text file that should be plain text (a map source, an
// answers file): plain bytes, or what an editor or a shell may have saved
// instead, told by its first bytes and its NUL bytes.
#pragma once

#include <cstddef>
#include <string>

#include "game_files.hpp"

namespace duke::view {

enum class TextForm { plain, utf8Mark, utf16Little, utf16Big, nulBytes };

struct TextFormOf {
  TextForm form = TextForm::plain;
  bool mark = false;         // UTF-16: it starts with its byte-order mark
  std::size_t nulCount = 0;  // nulBytes: how many
  std::size_t firstNul = 0;  // nulBytes: the offset of the first
};

// UTF-16 with its mark (FF FE, FE FF), or without it when a NUL byte stands
// beside most characters and always on the same side; else a UTF-8 mark
// (EF BB BF) at the start, or NUL bytes anywhere.
[[nodiscard]] TextFormOf textFormOf(const Bytes& bytes);

// "UTF-16 text (little-endian, with its byte-order mark FF FE)", "...", for
// a finding, and how to save the file as plain text instead.
[[nodiscard]] std::string textFormName(const TextFormOf& form);
[[nodiscard]] std::string savedAsPlainText();

}  // namespace duke::view
