// dukeview answers: a game's settings as dukedit's answers. Fed to a
// headless dukedit they give the same settings again, for a table of
// settings files; a file dukedit would take wrongly gives no answers, one
// line for each problem.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expected_game_bytes.hpp"
#include "support/game_folder.hpp"
#include "support/screens.hpp"

namespace duke::testing {
namespace {

constexpr const char* kGlob = "GLOB.DAT";

// The settings file with each question's field set to its value, the
// others as a new game has them.
Bytes settingsWith(const std::vector<std::int32_t>& values) {
  // Starting from the defaults keeps the bytes that no question covers as a new game has them. The
  // values must stand in the order of questions(), one for each.
  Bytes bytes = expected::defaultSettings();
  for (std::size_t i = 0; i < questions().size(); ++i) {
    const Question& q = questions()[i];
    // The field is stored low byte first, in as many bytes as the question's width. The value 1001
    // is 0x03E9, so a two-byte field gets 0xE9 and then 0x03.
    for (std::size_t b = 0; b < q.width; ++b)
      bytes[q.offset + b] = static_cast<std::uint8_t>(values[i] >> (8 * b));
  }
  return bytes;
}

// Asks one thing of each question and returns the results in asking order, the order settingsWith
// takes them in. The parameter is a plain function pointer, so only a lambda without captures can
// be passed.
std::vector<std::int32_t> each(std::int32_t (*of)(const Question&)) {
  std::vector<std::int32_t> values;
  for (const Question& q : questions()) values.push_back(of(q));
  return values;
}

struct RoundTrip {
  const char* name;
  Bytes settings;
};

// GoogleTest finds this by its name and the argument's type and calls it to show a parameter. A
// failure then names the row instead of dumping the bytes of the struct.
void PrintTo(const RoundTrip& row, std::ostream* out) { *out << row.name; }

// Each row is a whole settings file that is in range for every question, since dukeview gives no
// answers for any other. The last row also changes fields no question asks about, to show that
// they do not travel with the answers.
std::vector<RoundTrip> roundTrips() {
  Bytes played = expected::defaultSettings();
  played[10] = 9;  // extraNumber, as the game may have set it
  // The text field starts with its length, here 1, and its characters follow from the next byte.
  played[38] = 1;  // extraText "x"
  played[39] = 'x';
  return {
      {"Defaults", expected::defaultSettings()},
      {"EveryMinimum",
       settingsWith(each([](const Question& q) -> std::int32_t { return q.minimum; }))},
      {"EveryMaximum",
       settingsWith(each([](const Question& q) -> std::int32_t { return q.maximum; }))},
      // The answers an operator typed in the editor's tests.
      {"Typed", settingsWith({37, 4321, 2, 77, 2500, 6, 5, 9, 4, 7, 2, 250, 600, 321, 4000})},
      {"AGameInPlay", played},
  };
}

class ViewAnswers : public ::testing::TestWithParam<RoundTrip> {};

// The answers are the only thing carried from one folder to the other. The second folder gets no
// settings file from the test, so what is compared at the end must come from what dukedit read on
// its standard input.
TEST_P(ViewAnswers, FedToDukeditGiveTheSameSettings) {
  const RoundTrip& row = GetParam();
  GameFolder old;
  old.put(kGlob, textOf(row.settings));
  RunOptions options;
  options.args = {"answers", old.path().string()};
  const RunResult answers = runHeadless(DUKEVIEW_PATH, old.path(), options);
  // Stops here on failure, because the output is used below as dukedit's input and would only
  // cause a second, misleading failure.
  ASSERT_EQ(answers.exitCode, 0) << answers.err;
  EXPECT_EQ(answers.err, "");
  GameFolder next;
  next.putBundledMap();
  RunOptions edit;
  edit.input = answers.out;
  const RunResult edited = runHeadless(DUKEDIT_PATH, next.path(), edit);
  ASSERT_EQ(edited.exitCode, 0) << edited.err;
  // The settings the same; the three fields the game keeps as a new game
  // has them.
  Bytes want = row.settings;
  // No answer carries bytes 10 and 11 or the bytes from 38 on, so the wanted file takes them from
  // a new game. In the row AGameInPlay the 9 at byte 10 and the text "x" are expected to be gone;
  // every byte between must come through unchanged.
  const Bytes fresh = expected::defaultSettings();
  for (const std::size_t at : {10, 11}) want[at] = fresh[at];
  std::copy(fresh.begin() + 38, fresh.end(), want.begin() + 38);
  EXPECT_EQ(next.get(kGlob), want);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EachFile, ViewAnswers, ::testing::ValuesIn(roundTrips()),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) {
                           return std::string(info.param.name);
                         });

// One line each, the number first, dukedit's asking order, its range.
TEST(ViewAnswersText, IsTheNumberThenTheNameAndRangeInAskingOrder) {
  GameFolder game;
  game.put(kGlob, textOf(expected::defaultSettings()));
  RunOptions options;
  options.args = {"answers"};
  const RunResult run = runHeadless(DUKEVIEW_PATH, game.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string want;
  // Written out by hand rather than read from the default bytes, so a wrong offset or width in
  // questions() cannot hide itself. There must be one value for each question, in asking order.
  const std::vector<std::string> values = {"50", "1000", "1", "40",  "1000", "3",  "1",   "3",
                                           "1",  "1",    "3", "100", "25",   "10", "1000"};
  for (std::size_t i = 0; i < questions().size(); ++i) {
    const Question& q = questions()[i];
    // The number comes first and two spaces follow it: the fourth line starts "40
    // brigandsPerSpace (". The tests of check --answers below cut the number off at the first
    // space.
    want += values[i] + "  " + q.field + " (" + std::to_string(q.minimum) + "-" +
            std::to_string(q.maximum) + ")\n";
  }
  EXPECT_EQ(run.out, want);
}

// The answers the Windows ZIP ships are those of a new game.
TEST(ViewAnswersText, OfANewGameAreTheKitsAnswersFile) {
  GameFolder game;
  game.putBundledMap();
  // Here dukeinit itself makes the settings, where the other tests put down the expected bytes.
  // The shipped answers are thus held against what the program really writes.
  ASSERT_EQ(runHeadless(DUKEINIT_PATH, game.path()).exitCode, 0);
  RunOptions options;
  options.args = {"answers"};
  const RunResult run = runHeadless(DUKEVIEW_PATH, game.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Compared byte for byte, so a changed default, field name, range or line end makes the shipped
  // file out of date and fails here.
  EXPECT_EQ(run.out, textOf(readBytes(NEW_GAME_ANSWERS_PATH)))
      << "write data/answers.txt again: dukeview answers of a new game";
}

struct Refusal {
  const char* name;
  std::string glob;  // empty: none
  std::vector<std::string> args;
  // 1 when the settings were read and found wrong, 2 when there was no file to read.
  int exitCode;
  std::string err;
};

void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }

class ViewAnswersRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(ViewAnswersRefused, GivesNoAnswersButALineForEachProblem) {
  const Refusal& row = GetParam();
  GameFolder game;
  if (!row.glob.empty()) game.put(kGlob, row.glob);
  RunOptions options;
  options.args = row.args;
  const RunResult run = runHeadless(DUKEVIEW_PATH, game.path(), options);
  EXPECT_EQ(run.exitCode, row.exitCode);
  // The output is meant to be fed to dukedit, so even a partial list would be taken as answers.
  // The problems go to standard error alone.
  EXPECT_EQ(run.out, "") << "nothing for dukedit to take";
  EXPECT_EQ(run.err, row.err);
}

// One field below its minimum and one just above its maximum, so both ends are tried and both
// problems must be reported in one run. The bytes 0xE9 and 0x03 make 3 * 256 + 233 = 1001, one
// more than the 1000 allowed.
std::string outOfRange() {
  Bytes bytes = expected::defaultSettings();
  bytes[0] = 5;      // maxPlayers
  bytes[14] = 0xE9;  // manAtArmsCost 1001
  bytes[15] = 0x03;
  return textOf(bytes);
}

// The short file is all zeros, which would also put maxPlayers below its minimum of 10, yet one
// problem is expected: with the wrong length no field is judged. A folder given as the argument
// stands for the GLOB.DAT in it, so the message names that file and not the folder.
INSTANTIATE_TEST_SUITE_P(
    Each, ViewAnswersRefused,
    ::testing::Values(
        Refusal{"OutOfRange",
                outOfRange(),
                {"answers"},
                1,
                "GLOB.DAT: maxPlayers is 5, outside its range 10 to 100\n"
                "GLOB.DAT: manAtArmsCost is 1001, outside its range 5 to 1000\n"
                "GLOB.DAT: no answers: 2 problems found\n"},
        Refusal{"ShortByOne",
                std::string(81, '\0'),
                {"answers", "GLOB.DAT"},
                1,
                "GLOB.DAT: 81 bytes; the settings are one record of 82 bytes\n"
                "GLOB.DAT: no answers: 1 problem found\n"},
        Refusal{
            "NoSuchFile", "", {"answers", "nothing.dat"}, 2, "dukeview: nothing.dat: missing\n"},
        Refusal{"NoSettingsInTheFolder", "", {"answers", "."}, 2, "dukeview: GLOB.DAT: missing\n"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// dukeview check --answers: a table of answers files, each checked by
// dukeview and then fed to dukedit, which must do what the check said.

struct AnswersCase {
  const char* name;
  // A function rather than a text, because the table is built before any test has run dukeview.
  // The test calls it with the answers it has just obtained.
  std::string (*file)(const std::string& answers);  // from dukeview answers of a new game
  // The exit code of dukeview check, not of dukedit. A 1 does not mean that dukedit stops: it may
  // still take every answer, as in the rows with UTF-16 text without a mark.
  int exitCode;
  std::vector<std::string> lines;  // dukeview's lines, or their starts
  // dukedit stops before the setting dukeview names; else it takes the
  // answers of the file this one was made from.
  bool stops = false;
};

void PrintTo(const AnswersCase& row, std::ostream* out) { *out << row.name; }

// Widens each character to two bytes by adding a zero byte, which is right for ASCII text only.
// The character '5' becomes 35 00 in little-endian order and 00 35 in big-endian order.
std::string utf16(const std::string& text, bool little, bool mark) {
  std::string out;
  if (mark) out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char c : text) {
    // The braces build a string of exactly two characters, so the zero byte is kept. Appending a C
    // string would end at it.
    out += little ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return out;
}

// Expects lines ending in a bare line feed. It has to run before utf16: afterwards it would put a
// single byte before each 0A and break the pairs.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The n-th line (1-based) replaced.
std::string lineReplaced(const std::string& text, std::size_t n, const std::string& line) {
  // Steps over n - 1 line feeds to reach the start of the line. In "a\nb\nc\n" with n = 2 the
  // start is 2 and the next line feed is at 3, so only "b" is replaced and its line feed stays.
  // The text must have that line, ended by a line feed.
  std::size_t start = 0;
  for (std::size_t i = 1; i < n; ++i) start = text.find('\n', start) + 1;
  return text.substr(0, start) + line + text.substr(text.find('\n', start));
}

// The last line kept includes its line feed. The text must hold at least n lines.
std::string firstLines(const std::string& text, std::size_t n) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < n; ++i) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

// The index counts from 0 while dukeview's messages count from 1: setting(3) is the one called the
// 4th. The form is that of a line of dukeview answers without its number.
std::string setting(std::size_t n) {
  const Question& q = questions()[n];
  return q.field + " (" + std::to_string(q.minimum) + "-" + std::to_string(q.maximum) + ")";
}

std::string settingsCount() { return std::to_string(questions().size()); }

std::string line(std::size_t n) { return std::to_string(n); }

// A line ending in a line feed is the whole line; any other its start.
const std::string kFine = "a.txt: no problems found (1 file checked)\n";
const std::string kOne = "a.txt: 1 problem found (1 file checked)\n";

// A remark, not a problem: the rows that expect it also expect exit code 0 and the line that no
// problems were found. Without a line feed at the end it is compared as a start only.
std::string readAsSuch(const std::string& form) {
  return "a.txt: the answers file is " + form + ": dukedit reads it as such";
}

// Unlike readAsSuch this counts as a problem and goes with exit code 1. The advice after the colon
// is left open.
std::string notPlain(const std::string& form) {
  return "a.txt: the answers file is " + form + ", not plain text: ";
}

std::vector<AnswersCase> answersCases() {
  const std::size_t count = questions().size();
  const std::size_t spaces = 3;  // brigandsPerSpace, the fourth
  return {
      {"AsDukeviewAnswersWritesThem", [](const std::string& a) { return a; }, 0, {kFine}},
      {"PlainNumbersCrLfNoLastLineEnd",
       [](const std::string& a) {
         std::string numbers;
         // Keeps each line up to its first space, so "40  brigandsPerSpace (" and the rest becomes
         // "40". The loop ends because the answers end in a line feed: one past it is the size of
         // the text.
         for (std::size_t at = 0; at < a.size(); at = a.find('\n', at) + 1)
           numbers += a.substr(at, a.find(' ', at) - at) + "\n";
         // Removed before the line ends are converted. Afterwards this would take only the line
         // feed and leave a carriage return behind the last number.
         numbers.pop_back();
         return withCrLf(numbers);
       },
       0,
       {kFine}},
      {"Utf16LittleWithMark",
       [](const std::string& a) { return utf16(withCrLf(a), true, true); },
       0,
       {readAsSuch("UTF-16 text (little-endian, with its byte-order mark FF FE)"), kFine}},
      {"Utf16BigWithMark",
       [](const std::string& a) { return utf16(a, false, true); },
       0,
       {readAsSuch("UTF-16 text (big-endian, with its byte-order mark FE FF)"), kFine}},
      {"Utf8Mark",
       [](const std::string& a) { return "\xEF\xBB\xBF" + a; },
       0,
       {readAsSuch("UTF-8 text with a byte-order mark (EF BB BF) at its start"), kFine}},
      {"Utf16LittleNoMark",
       [](const std::string& a) { return utf16(withCrLf(a), true, false); },
       1,
       {notPlain("UTF-16 text (little-endian, without a byte-order mark)"), kOne}},
      {"Utf16BigNoMark",
       [](const std::string& a) { return utf16(a, false, false); },
       1,
       {notPlain("UTF-16 text (big-endian, without a byte-order mark)"), kOne}},
      {"NulBytes",
       [](const std::string& a) { return a.substr(0, 2) + std::string(1, '\0') + a.substr(2); },
       1,
       {notPlain("text with a NUL byte (0x00) at byte 3"), kOne}},
      {"OutOfRangeIsAskedAgain",
       [](const std::string& a) { return lineReplaced(a, 4, "400"); },
       1,
       {"a.txt:4: '400' is outside the range of " + setting(spaces) + ", the 4th of " +
            settingsCount() +
            " settings; dukedit asks it again and takes the next line, so each later answer",
        // The later answers shifted: the 40 for brigandsPerSpace goes to
        // brigandsOnMap, and so on until the answers run out.
        "a.txt:" + line(count + 1) + ": the answers end before one for ",
        "a.txt: 2 problems found (1 file checked)\n"},
       true},
      {"TwoWrongOneNotANumber",
       [](const std::string& a) { return lineReplaced(lineReplaced(a, 2, "1,000"), 11, "0"); },
       1,
       {"a.txt:2: '1,000' is not a whole number, the answer to " + setting(1) + ", the 2nd of " +
            settingsCount() + " settings; dukedit asks it again",
        "a.txt:11: '0' is outside the range of " + setting(10) + ", the 11th of " +
            settingsCount() + " settings\n",
        "a.txt:" + line(count + 1) + ": the answers end before one for ",
        "a.txt: 3 problems found (1 file checked)\n"},
       true},
      // A rejected answer and the right one on the next line: dukedit
      // takes every answer meant, and the one rejected is the problem.
      {"RejectedThenAnswered",
       [](const std::string& a) { return "5\n" + a; },
       1,
       {"a.txt:1: '5' is outside the range of " + setting(0) + ", the 1st of " + settingsCount() +
            " settings; dukedit asks it again and takes the next line for it\n",
        kOne}},
      {"TooFew",
       [](const std::string& a) { return firstLines(a, 3); },
       1,
       {"a.txt:4: the answers end before one for " + setting(spaces) + ", the 4th of " +
            settingsCount() + " settings (" + std::to_string(count - spaces) +
            " answers are missing); dukedit stops with exit code 255 and writes no settings",
        kOne},
       true},
      {"OneTooMany",
       [](const std::string& a) { return a + "7\n"; },
       1,
       {"a.txt:" + line(count + 1) + ": all " + settingsCount() +
            " settings are answered before this line: dukedit never reads it",
        kOne}},
  };
}

class ViewCheckAnswers : public ::testing::TestWithParam<AnswersCase> {};

// The same text goes to both programs, first to dukeview as a file and then to dukedit as its
// input, so dukeview's forecast is held against what dukedit really does.
TEST_P(ViewCheckAnswers, SaysWhatDukeditDoesWithTheFile) {
  const AnswersCase& row = GetParam();
  GameFolder old;
  old.put(kGlob, textOf(expected::defaultSettings()));
  RunOptions answers;
  answers.args = {"answers"};
  const RunResult given = runHeadless(DUKEVIEW_PATH, old.path(), answers);
  ASSERT_EQ(given.exitCode, 0) << given.err;
  const std::string file = row.file(given.out);

  GameFolder next;
  // The expected lines in the table start with this name.
  next.put("a.txt", file);
  RunOptions check;
  check.args = {"check", "--answers", "a.txt"};
  const RunResult run = runHeadless(DUKEVIEW_PATH, next.path(), check);
  EXPECT_EQ(run.exitCode, row.exitCode) << run.out;
  EXPECT_EQ(run.err, "");
  std::vector<std::string> lines;
  // Each line keeps its line feed, which lets the comparison below tell a whole line from the
  // start of one.
  for (std::size_t at = 0; at < run.out.size(); at = run.out.find('\n', at) + 1)
    lines.push_back(run.out.substr(at, run.out.find('\n', at) - at + 1));
  // The number of lines must match exactly, and the loop below relies on it when it indexes the
  // row's lines.
  ASSERT_EQ(lines.size(), row.lines.size()) << run.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& want = row.lines[i];
    EXPECT_EQ(want.back() == '\n' ? lines[i] : lines[i].substr(0, want.size()), want);
  }

  next.putBundledMap();
  RunOptions edit;
  edit.input = file;
  const RunResult edited = runHeadless(DUKEDIT_PATH, next.path(), edit);
  if (!row.stops) {
    ASSERT_EQ(edited.exitCode, 0) << edited.err;
    // Every such file was made from a new game's answers, so whatever was added or re-encoded,
    // dukedit must arrive at the default settings.
    EXPECT_EQ(next.get(kGlob), expected::defaultSettings());
  } else {
    EXPECT_EQ(edited.exitCode, 255);
    const std::string before = "the answers end before one for ";
    ASSERT_NE(run.out.find(before), std::string::npos) << run.out;
    const std::size_t at = run.out.find(before) + before.size();
    // The name is read from dukeview's own line, since some rows leave open which setting runs out
    // of answers. It ends at the first space: "brigandsPerSpace (" gives "brigandsPerSpace".
    const std::string field = run.out.substr(at, run.out.find(' ', at) - at);
    // Both programs must name the same setting. The " (" after it keeps a name from matching a
    // longer one that starts with it.
    EXPECT_NE(edited.err.find("before an answer for " + field + " ("), std::string::npos)
        << field << "\n"
        << edited.err;
  }
}

INSTANTIATE_TEST_SUITE_P(EachFile, ViewCheckAnswers, ::testing::ValuesIn(answersCases()),
                         [](const ::testing::TestParamInfo<AnswersCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ViewCheckAnswersUsage, WantsOneFileAndBelongsToCheck) {
  GameFolder game;
  // The folder stays empty, so none.txt cannot be found, and "." is there but is a folder. The
  // first two rows fail on the arguments themselves.
  for (const auto& [args, err] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"check", "--answers"}, "check --answers needs the answers FILE"},
           {{"show", "--answers", "x"}, "--answers belongs to check"},
           {{"check", "--answers", "."}, "dukeview: .: not a file\n"},
           {{"check", "--answers", "none.txt"}, "dukeview: none.txt: no such file\n"}}) {
    RunOptions options;
    options.args = args;
    const RunResult run = runHeadless(DUKEVIEW_PATH, game.path(), options);
    // Exit code 2 means that the check could not be made, as against 1 for a file that was checked
    // and has problems. Each row needs at least two arguments, as the second labels a failure.
    EXPECT_EQ(run.exitCode, 2) << args[1];
    EXPECT_EQ(run.out, "");
    // Searched for within the output rather than compared whole, so other text may stand around
    // the message.
    EXPECT_NE(run.err.find(err), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace duke::testing
