#include "files/platform/windows/console_text.hpp"

#include <windows.h>

#include <algorithm>

namespace duke::platform::win32 {

namespace {

constexpr wchar_t kEscape = L'\x1b';

bool writeWide(HANDLE console, std::wstring_view text, unsigned long& error) {
  while (!text.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 8192));
    if (WriteConsoleW(console, text.data(), chunk, &written, nullptr) == 0) {
      error = GetLastError();
      return false;
    }
    if (written == 0) {
      error = ERROR_WRITE_FAULT;
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

// The console's colour bits of an ANSI colour number: ANSI numbers red,
// green, blue from the low bit up, the console blue, green, red.
WORD consoleColour(unsigned ansi) {
  return static_cast<WORD>(((ansi & 1U) << 2U) | (ansi & 2U) | ((ansi & 4U) >> 2U));
}

// The attributes after one parameter of a colour sequence.
WORD applied(WORD now, WORD found, unsigned parameter) {
  constexpr WORD kForeground = 0x0F;
  if (parameter == 0) return found;
  if (parameter == 39) return static_cast<WORD>((now & ~kForeground) | (found & kForeground));
  if (parameter >= 30 && parameter <= 37)
    return static_cast<WORD>((now & ~kForeground) | consoleColour(parameter - 30));
  if (parameter >= 90 && parameter <= 97)
    return static_cast<WORD>((now & ~kForeground) | consoleColour(parameter - 90) |
                             FOREGROUND_INTENSITY);
  return now;  // any other is no colour the programs send
}

}  // namespace

bool writeWithAttributes(void* console, std::wstring_view text, unsigned long& error) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(console, &info) == 0) {
    error = GetLastError();
    return false;
  }
  const WORD found = info.wAttributes;
  WORD now = found;
  bool written = true;
  while (written && !text.empty()) {
    const std::size_t escape = text.find(kEscape);
    written = writeWide(console, text.substr(0, escape), error);
    if (escape == std::wstring_view::npos) break;
    text.remove_prefix(escape + 1);
    // ESC [ parameters and a final character; only m (the colours) acts,
    // and no part of any sequence is shown.
    if (text.empty() || text.front() != L'[') continue;
    std::size_t end = 1;
    while (end < text.size() && (text[end] == L';' || (text[end] >= L'0' && text[end] <= L'9')))
      ++end;
    if (end < text.size() && text[end] == L'm') {
      WORD next = now;
      unsigned parameter = 0;
      for (std::size_t i = 1; i <= end; ++i) {
        if (i < end && text[i] != L';') {
          parameter = parameter * 10 + static_cast<unsigned>(text[i] - L'0');
          continue;
        }
        next = applied(next, found, parameter);
        parameter = 0;
      }
      if (next != now && written) {
        now = next;
        SetConsoleTextAttribute(console, now);
      }
    }
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  if (now != found) SetConsoleTextAttribute(console, found);
  return written;
}

bool writeConsoleText(void* console, std::wstring_view text, unsigned long& error) {
  if (text.find(kEscape) == std::wstring_view::npos || takesVirtualTerminal(console))
    return writeWide(console, text, error);
  return writeWithAttributes(console, text, error);
}

}  // namespace duke::platform::win32
