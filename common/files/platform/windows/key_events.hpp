// A console key event to the key code of the keyboard table. Pure, so it is
// tested with a table.
//
// - A key press gives its character: Enter 0x0D, Backspace 0x08 (also as
//   Ctrl-Backspace's 0x7F), Ctrl-letters their C0 codes, a character
//   outside ASCII its code page 437 code when it has one.
// - Esc comes with character 0 and is told by its virtual key code.
// - Keys without a character (arrows, function keys, Shift, Ctrl) and
//   Alt+key are dropped, as a terminal's sequences are; AltGr (Ctrl+Alt)
//   keeps its character.
// - Alt+digits on the numeric pad: the character arrives with the release
//   of Alt, and is taken then.
#pragma once

namespace duke::platform::win32 {

// 0 when the event gives no key.
[[nodiscard]] int keyCode(bool keyDown, unsigned virtualKey, wchar_t character,
                          unsigned long controlState);

}  // namespace duke::platform::win32
