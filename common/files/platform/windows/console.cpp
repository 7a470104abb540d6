#include "files/platform/console.hpp"

#include <windows.h>

#include <cstdlib>

#include "files/platform/windows/console_sink.hpp"
#include "files/platform/windows/console_text.hpp"
#include "files/platform/windows/key_events.hpp"
#include "files/platform/windows/wait.hpp"

namespace duke::platform {

namespace {

// The run's console, when there is one: its input and output (the console
// itself, whatever the standard handles are), the modes and code pages as
// found for every way out, and the window.
struct Console {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  UINT inputCodePage = 0;
  UINT outputCodePage = 0;
  win32::ConsoleArea area;
};

Console console;
volatile LONG restored = 0;

// A console whose VT processing was switched on for colour (dukeview's
// map), and its mode as found. Apart from the run's console above: a
// program that writes coloured text may have opened none.
HANDLE colourOutput = INVALID_HANDLE_VALUE;
DWORD colourOutputMode = 0;
volatile LONG colourRestored = 0;

void restoreColourOutput() noexcept {
  if (colourOutput == INVALID_HANDLE_VALUE) return;
  if (InterlockedExchange(&colourRestored, 1) != 0) return;
  SetConsoleMode(colourOutput, colourOutputMode);
}

void restoreColourAtExit() { restoreColourOutput(); }

// Any console event (Ctrl-C, the window closed) puts the mode back, then
// takes its course.
BOOL WINAPI restoreColourOnEvent(DWORD /*event*/) {
  restoreColourOutput();
  return FALSE;
}

HANDLE openDevice(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

bool openConsole() {
  const HANDLE output = openDevice(L"CONOUT$");
  if (output == INVALID_HANDLE_VALUE) return false;
  const HANDLE input = openDevice(L"CONIN$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (input == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(output, &info) == 0 ||
      GetConsoleMode(input, &console.inputMode) == 0 ||
      GetConsoleMode(output, &console.outputMode) == 0) {
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    CloseHandle(output);
    return false;
  }
  console.input = input;
  console.output = output;
  console.inputCodePage = GetConsoleCP();
  console.outputCodePage = GetConsoleOutputCP();
  win32::ConsoleArea& area = console.area;
  area.left = info.srWindow.Left;
  area.top = info.srWindow.Top;
  // A console that reports no window is taken as the standard 80 x 25.
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  area.columns = columns > 0 ? columns : 80;
  area.rows = rows > 0 ? rows : 25;
  // The colours of the cell under the cursor, without the grid and
  // reverse-video flags of the upper byte.
  WORD attribute = info.wAttributes;
  DWORD read = 0;
  if (ReadConsoleOutputAttribute(output, &attribute, 1, info.dwCursorPosition, &read) == 0 ||
      read != 1) {
    attribute = info.wAttributes;
  }
  area.attributes = static_cast<std::uint16_t>(attribute & 0x00FFU);
  return true;
}

int consoleColumns() { return console.area.columns; }
int consoleRows() { return console.area.rows; }

void enterKeyMode() {
  if (console.input == INVALID_HANDLE_VALUE) return;
  // Key by key, no echo; Ctrl-C and Ctrl-Break reach the control handler
  // (processed input) and are not echoed. Mouse, window and VT input are
  // left out: only key events are read.
  DWORD mode = console.inputMode;
  mode &= ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT |
                              ENABLE_WINDOW_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
  mode |= ENABLE_PROCESSED_INPUT;
  SetConsoleMode(console.input, mode);
}

void restoreConsole() noexcept {
  restoreColourOutput();
  if (console.output == INVALID_HANDLE_VALUE) return;
  if (InterlockedExchange(&restored, 1) != 0) return;
  SetConsoleMode(console.input, console.inputMode);
  SetConsoleMode(console.output, console.outputMode);
  if (GetConsoleCP() != console.inputCodePage) SetConsoleCP(console.inputCodePage);
  if (GetConsoleOutputCP() != console.outputCodePage) SetConsoleOutputCP(console.outputCodePage);
}

void discardTypeAhead() noexcept {
  if (console.input != INVALID_HANDLE_VALUE) FlushConsoleInputBuffer(console.input);
}

std::unique_ptr<ScreenSink> makeConsoleSink(bool /*unicode*/) {
  // The console is written in UTF-16: it shows every glyph its font has,
  // whatever the code page.
  return std::make_unique<win32::ConsoleSink>(console.output, console.area);
}

bool standardInputIsConsole() {
  DWORD mode = 0;
  return console.input != INVALID_HANDLE_VALUE &&
         GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

InputRead readKeyboard(std::span<std::uint8_t> /*bytes*/, std::size_t& got, std::vector<int>& keys,
                       int timeoutMs) {
  got = 0;
  const win32::ConsoleWait waited = win32::waitForConsole(console.input, timeoutMs);
  // Noticed at the key read, before any typed key.
  if (win32::interruptPending()) return InputRead::interrupted;
  if (waited == win32::ConsoleWait::timedOut) return InputRead::timedOut;
  if (waited == win32::ConsoleWait::failed) return InputRead::ended;
  INPUT_RECORD records[64];
  DWORD count = 0;
  if (ReadConsoleInputW(console.input, records, 64, &count) == 0) return InputRead::ended;
  for (DWORD i = 0; i < count; ++i) {
    if (records[i].EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
    const int code = win32::keyCode(key.bKeyDown != 0, key.wVirtualKeyCode, key.uChar.UnicodeChar,
                                    key.dwControlKeyState);
    if (code == 0) continue;
    for (WORD repeat = 0; repeat < (key.wRepeatCount > 0 ? key.wRepeatCount : 1); ++repeat)
      keys.push_back(code);
  }
  return InputRead::input;
}

InputRead readStandardInput(std::span<std::uint8_t> bytes, std::size_t& got) {
  got = 0;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return InputRead::ended;
  const bool mayWait = GetFileType(input) != FILE_TYPE_DISK;  // a pipe or a device
  const win32::WaitingRead read =
      win32::readHandle(input, bytes.data(), bytes.size(), mayWait, got);
  if (read == win32::WaitingRead::interrupted || win32::interruptPending())
    return InputRead::interrupted;
  // The end of the script, a writer gone, or a handle that cannot be read.
  if (read == win32::WaitingRead::failed || got == 0) return InputRead::ended;
  return InputRead::input;
}

namespace {

// A console may take the mode and still show a sequence's characters
// (Wine's does). One sequence that changes nothing (the default
// foreground, which text starts in) is written where the cursor stands: a
// cursor it moved tells so, and the cells it wrote are put back.
bool showsSequencesAsText(HANDLE output) {
  constexpr wchar_t kProbe[] = L"\x1b[39m";
  constexpr DWORD kLength = sizeof kProbe / sizeof kProbe[0] - 1;
  CONSOLE_SCREEN_BUFFER_INFO before{};
  if (GetConsoleScreenBufferInfo(output, &before) == 0) return true;
  const COORD at = before.dwCursorPosition;
  wchar_t characters[kLength] = {};
  WORD attributes[kLength] = {};
  DWORD kept = 0;
  DWORD keptAttributes = 0;
  ReadConsoleOutputCharacterW(output, characters, kLength, at, &kept);
  ReadConsoleOutputAttribute(output, attributes, kLength, at, &keptAttributes);
  DWORD done = 0;
  CONSOLE_SCREEN_BUFFER_INFO after{};
  if (WriteConsoleW(output, kProbe, kLength, &done, nullptr) == 0 ||
      GetConsoleScreenBufferInfo(output, &after) == 0)
    return true;
  if (after.dwCursorPosition.X == at.X && after.dwCursorPosition.Y == at.Y) return false;
  WriteConsoleOutputCharacterW(output, characters, kept, at, &done);
  WriteConsoleOutputAttribute(output, attributes, keptAttributes, at, &done);
  SetConsoleCursorPosition(output, at);
  return true;
}

}  // namespace

namespace win32 {

bool takesVirtualTerminal(void* output) {
  DWORD mode = 0;
  if (GetConsoleMode(output, &mode) == 0) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  if (colourOutput != INVALID_HANDLE_VALUE) return false;  // switched on once, and put back since
  // A console that has no VT processing refuses the mode.
  if (SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) return false;
  colourOutputMode = mode;
  colourOutput = output;
  if (showsSequencesAsText(output)) {
    restoreColourOutput();
    return false;
  }
  (void)std::atexit(restoreColourAtExit);
  SetConsoleCtrlHandler(restoreColourOnEvent, TRUE);
  return true;
}

}  // namespace win32

}  // namespace duke::platform
