// The wide command line split into arguments as the C run-time splits it.
#include "files/platform/windows/command_line.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using duke::platform::win32::splitCommandLine;

// One command line and the full list expected from it, program name first. Backslashes are literal
// in the program name. In later arguments they count only before a quote: three and a quote give
// one backslash and a literal quote, while four and a quote give two backslashes and a quote that
// opens a quoted part. An empty line still yields one argument, an empty one.
struct LineCase {
  const char* name;
  std::wstring line;
  std::vector<std::wstring> arguments;
};

// Prints just the case's name, so the test's parameter is readable in the listing.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const LineCase kLines[] = {
  {"Plain",                  L"dukemap.exe --seed 7",          {L"dukemap.exe", L"--seed", L"7"}},
  {"BlanksAndTabs",          L"p  a\t\tb ",                    {L"p", L"a", L"b"}},
  {"NonAscii",               L"p --seed 5\u00e9 \u0142\u20ac", {L"p", L"--seed", L"5\u00e9", L"\u0142\u20ac"}},
  {"QuotedProgramName",      L"\"C:\\Kit dir\\p.exe\" x",      {L"C:\\Kit dir\\p.exe", L"x"}},
  {"ProgramNameBackslashes", L"C:\\a\\\"b c\" d",              {L"C:\\a\\b c", L"d"}},
  {"OnlyTheProgram",         L"p",                             {L"p"}},
  {"Empty",                  L"",                              {L""}},
  // The C run-time's own examples.
  {"QuotedPart",             L"p \"abc\" d e",                 {L"p", L"abc", L"d", L"e"}},
  {"PlainBackslashes",       L"p a\\\\b d\"e f\"g h",          {L"p", L"a\\\\b", L"de fg", L"h"}},
  {"EscapedQuote",           L"p a\\\\\\\"b c d",              {L"p", L"a\\\"b", L"c", L"d"}},
  {"EvenBackslashesAndQuote", L"p a\\\\\\\\\"b c\" d e",       {L"p", L"a\\\\b c", L"d", L"e"}},
  {"TwoQuotesInsideQuotes",  L"p a\"b\"\" c d",                {L"p", L"ab\" c d"}},
  {"EmptyQuotedArgument",    L"p \"\" x",                      {L"p", L"", L"x"}},
  {"UnclosedQuote",          L"p \"a b",                       {L"p", L"a b"}},
  {"TrailingBackslashes",    L"p a\\\\",                       {L"p", L"a\\\\"}},
};
// clang-format on

class CommandLine : public ::testing::TestWithParam<LineCase> {};

// The vectors are compared whole, so a missing, extra or empty argument fails as well as a wrong
// one.
TEST_P(CommandLine, SplitsAsTheCRunTimeDoes) {
  EXPECT_EQ(splitCommandLine(GetParam().line), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLine, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// The C run-time split this very program's command line: the same
// arguments (ASCII here, so its ANSI ones compare as they are).
TEST(CommandLineOfThisRun, IsSplitAsTheCRunTimeSplitIt) {
  // __argc and __argv are the run-time's own globals, filled before main runs.
  std::vector<std::wstring> runTime;
  for (int i = 0; i < __argc; ++i) {
    const std::string narrow = __argv[i];
    runTime.emplace_back(narrow.begin(), narrow.end());
  }
  // GetCommandLineW returns the process's line unsplit, which makes the run-time's result an
  // independent answer to compare with.
  EXPECT_EQ(splitCommandLine(GetCommandLineW()), runTime);
}

}  // namespace
