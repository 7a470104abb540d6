#include "files/platform/windows/key_events.hpp"

#include "files/screen/cp437.hpp"

namespace duke::platform::win32 {

namespace {

// winuser.h and wincon.h, as plain numbers.
constexpr unsigned kVirtualKeyAlt = 0x12;     // VK_MENU
constexpr unsigned kVirtualKeyEscape = 0x1B;  // VK_ESCAPE
constexpr unsigned long kRightAlt = 0x0001;   // RIGHT_ALT_PRESSED
constexpr unsigned long kLeftAlt = 0x0002;    // LEFT_ALT_PRESSED
constexpr unsigned long kEitherCtrl = 0x0004 | 0x0008;

}  // namespace

int keyCode(bool keyDown, unsigned virtualKey, wchar_t character, unsigned long controlState) {
  if (!keyDown) {
    // Alt released after digits on the numeric pad: the character typed.
    if (virtualKey != kVirtualKeyAlt || character == 0) return 0;
  } else {
    if (character == 0) return virtualKey == kVirtualKeyEscape ? 0x1B : 0;
    const bool alt = (controlState & (kLeftAlt | kRightAlt)) != 0;
    const bool ctrl = (controlState & kEitherCtrl) != 0;
    if (alt && !ctrl) return 0;  // Alt+key; AltGr comes as Ctrl+Alt
  }
  const auto unit = static_cast<char32_t>(static_cast<unsigned short>(character));
  if (unit == 0x7F) return 0x08;
  if (unit < 0x80) return static_cast<int>(unit);
  const int code = unicodeToCp437(unit);  // -1 for a surrogate or a character 437 lacks
  return code > 0 ? code : 0;
}

}  // namespace duke::platform::win32
