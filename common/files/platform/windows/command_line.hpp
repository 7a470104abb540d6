// Inside the Windows side of the seam: the command line as the program was
// given it (one UTF-16 string), split into its arguments by the rules of the
// C run-time's own split, so the wide arguments line up with argv.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace duke::platform::win32 {

// The first argument, the program's name, ends at a blank (space or tab)
// outside double quotes; the quotes are dropped and backslashes are plain. After it, blanks outside
// quotes part the arguments; 2N backslashes before a double quote are N backslashes and the quote
// opens or closes a quoted part, 2N + 1 are N and a literal quote; two quotes inside a quoted part
// are one literal quote; other backslashes are plain.
[[nodiscard]] std::vector<std::wstring> splitCommandLine(std::wstring_view line);

}  // namespace duke::platform::win32
