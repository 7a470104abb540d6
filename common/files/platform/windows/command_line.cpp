/*
 * Splits a command line in one forward pass: the program name first, where a backslash is an
 * ordinary character, then the arguments, where backslashes before a quote can escape it.
 */
#include "files/platform/windows/command_line.hpp"

namespace duke::platform::win32 {

namespace {

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

std::vector<std::wstring> splitCommandLine(std::wstring_view line) {
  std::vector<std::wstring> arguments;
  std::size_t at = 0;
  std::wstring program;
  for (bool quoted = false; at < line.size() && (quoted || !isBlank(line[at])); ++at) {
    if (line[at] == L'"') {
      quoted = !quoted;
    } else {
      program += line[at];
    }
  }
  // Pushed even when empty, so the result has at least one element.
  arguments.push_back(program);

  for (;;) {
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at == line.size()) break;
    std::wstring argument;
    bool quoted = false;
    while (at < line.size() && (quoted || !isBlank(line[at]))) {
      std::size_t backslashes = 0;
      while (at < line.size() && line[at] == L'\\') {
        ++backslashes;
        ++at;
      }
      if (at < line.size() && line[at] == L'"') {
        // Each pair of backslashes before a quote gives one; an odd one escapes the quote, so
        // three and a quote give one backslash and a literal quote.
        argument.append(backslashes / 2, L'\\');
        if (backslashes % 2 == 1) {
          argument += L'"';  // an escaped quote
        } else if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
          argument += L'"';  // two quotes inside a quoted part
          ++at;
        } else {
          quoted = !quoted;
        }
        ++at;
        continue;
      }
      argument.append(backslashes, L'\\');
      // An unquoted blank after backslashes stays unread, and the loop condition ends the argument
      // there.
      if (at < line.size() && (quoted || !isBlank(line[at]))) argument += line[at++];
    }
    // A lone pair of quotes gets here as an empty argument and is kept.
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

}  // namespace duke::platform::win32
