// Console key events to the key codes the line input reads.
#include <gtest/gtest.h>

#include "files/platform/windows/key_events.hpp"

namespace {

using duke::platform::win32::keyCode;

// Holds one key event as keyCode takes it and the code it must give back, so a new case needs only
// a new row in kKeyRows.
struct KeyRow {
  const char* what;
  bool down;
  unsigned virtualKey;
  // One UTF-16 unit, while the expected code is a code page 437 byte: 0x00E9 comes back as 0x82. A
  // character of 0 carries no text, so Esc then has to be known by its virtual key 0x1B.
  wchar_t character;
  unsigned long controlState;
  // 0 where the event must give no code, as for the release of a.
  int code;
};

// These are the console's own control key state bits and may be joined: AltGr arrives as left Ctrl
// with right Alt, 0x0008 | 0x0001 = 0x0009, and must still let '@' through, while left Alt with x
// gives 0.
constexpr unsigned long kLeftCtrl = 0x0008;
constexpr unsigned long kLeftAlt = 0x0002;
constexpr unsigned long kRightAlt = 0x0001;
constexpr unsigned long kShift = 0x0010;

// clang-format off
const KeyRow kKeyRows[] = {
  {"a",                       true,  0x41, L'a',    0,                   'a'},
  {"Shift+A",                 true,  0x41, L'A',    kShift,              'A'},
  {"a released",              false, 0x41, L'a',    0,                   0},
  {"Enter",                   true,  0x0D, L'\r',   0,                   0x0D},
  {"Backspace",               true,  0x08, L'\b',   0,                   0x08},
  {"Ctrl+Backspace",          true,  0x08, 0x7F,    kLeftCtrl,           0x08},
  {"Esc, character 0",        true,  0x1B, 0,       0,                   0x1B},
  {"Esc with its character",  true,  0x1B, 0x1B,    0,                   0x1B},
  {"Ctrl+A",                  true,  0x41, 0x01,    kLeftCtrl,           0x01},
  {"Ctrl+S",                  true,  0x53, 0x13,    kLeftCtrl,           0x13},
  {"Ctrl+Z",                  true,  0x5A, 0x1A,    kLeftCtrl,           0x1A},
  {"e acute",                 true,  0xDE, 0x00E9,  0,                   0x82},
  {"pound sign",              true,  0x33, 0x00A3,  kShift,              0x9C},
  {"euro sign, not in 437",   true,  0x45, 0x20AC,  kLeftCtrl | kRightAlt, 0},
  {"AltGr+Q at sign",         true,  0x51, L'@',    kLeftCtrl | kRightAlt, '@'},
  {"Alt+x",                   true,  0x58, L'x',    kLeftAlt,            0},
  {"Up arrow",                true,  0x26, 0,       0,                   0},
  {"F1",                      true,  0x70, 0,       0,                   0},
  {"Shift alone",             true,  0x10, 0,       kShift,              0},
  {"Alt released after 130",  false, 0x12, 0x00E9,  0,                   0x82},
  {"Alt released, no digits", false, 0x12, 0,       0,                   0},
  {"a high surrogate",        true,  0x41, 0xD83D,  0,                   0},
};
// clang-format on

TEST(WindowsKeyEvents, GiveTheKeyTableCodes) {
  // EXPECT_EQ lets the later rows run after a failure, and row.what tells which one failed.
  for (const KeyRow& row : kKeyRows) {
    EXPECT_EQ(keyCode(row.down, row.virtualKey, row.character, row.controlState), row.code)
        << row.what;
  }
}

}  // namespace
