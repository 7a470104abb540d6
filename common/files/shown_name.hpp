// The one escaping of a name or a text that a message echoes (a path, an
// argument as typed): its printable characters as they are, so a UTF-8 name
// stays readable, but every byte a terminal could act on as \xHH: a C0
// control (a line end too), DEL, a C1 control in its UTF-8 form (U+009B
// starts a terminal command as ESC [ does: \xC2\x9B) and any byte outside
// a well-formed UTF-8 character (0x9B alone is that command on an 8-bit
// terminal).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace duke {

[[nodiscard]] std::string shownName(std::string_view text);

// The length of the well-formed UTF-8 sequence at the start of bytes (a
// character from U+0080 on, no overlong form, no surrogate), or 0.
[[nodiscard]] std::size_t utf8SequenceAt(std::string_view bytes);

}  // namespace duke
