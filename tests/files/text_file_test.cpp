// TextFile and RecordFile on real files: where a read line ends, when
// written text reaches the disk, and the codes of operations on files that
// are not open the right way.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "files/error_codes.hpp"
#include "files/record_file.hpp"
#include "files/text_file.hpp"
#include "support/game_folder.hpp"

namespace {

using duke::testing::Bytes;
using duke::testing::GameFolder;
using duke::testing::hexBytes;
using duke::testing::textBytes;

// Asks the file system, not the open file object, so it shows only what has already left the
// program's buffer.
std::uintmax_t sizeOf(const std::filesystem::path& p) { return std::filesystem::file_size(p); }

struct ReadCase {
  const char* name;
  std::string source;
  std::size_t capacity;
  std::vector<std::string> lines;  // then the empty text on every further call
};

// The result has 254 characters, which fits the capacity of 255 it is read with, so the line comes
// back whole. It includes byte 0 and the line feed, which a reader built on C strings or on "\n"
// would treat as ends.
std::string everyByteButCrAndEnd() {
  std::string s;
  for (int b = 0; b < 256; ++b) {
    if (b != 0x0D && b != 0x1A) s.push_back(static_cast<char>(b));
  }
  return s;
}

// With the CR behind it this fills the 128-byte buffer exactly, so the LF that belongs to the same
// line end arrives only with the next fill. The reader has to remember across the refill that a CR
// came just before.
const std::string a127(127, 'a');

// A line runs to the next CR and is cut at the capacity; what is cut off is skipped, not returned
// as another line. So the file with LF alone is one line of nine characters, and capacity 4 gives
// "ab\nc" and then nothing. The refill cases place their bytes by count: 102 bytes of first line
// leave room for 26 of the 60 "b", and 300 characters cross two fills. A literal is split after
// \x1A where a hexadecimal digit follows, since the escape would otherwise take that in too.
std::vector<ReadCase> readCases() {
  return {
      {"cr lf lines, the last without a line end", "123\r\nabc", 44, {"123", "abc"}},
      {"cr alone ends a line", "123\rabc\r", 44, {"123", "abc"}},
      {"a lone lf is a character", "12\n34\r\n5", 44, {"12\n34", "5"}},
      {"only the lf right after cr belongs to the line end", "a\r\n\nb\r\n", 44, {"a", "\nb"}},
      {"lf-only file: capacity bytes, then nothing", "ab\ncd\nef\n", 4, {"ab\nc"}},
      {"cr cr leaves an empty line", "a\r\rb", 44, {"a", "", "b"}},
      {"cr lf cr lf leaves an empty line", "a\r\n\r\nb", 44, {"a", "", "b"}},
      {"0x1A mid-line ends the data",
       "ab\x1A"
       "cd\r\nef",
       44,
       {"ab"}},
      {"0x1A at a line start", "ab\r\n\x1A\r\ncd", 44, {"ab"}},
      {"0x1A in the skipped tail of a long line", "abcdef\x1Agh\r\nij", 3, {"abc"}},
      {"a long line is cut and does not spill",
       std::string(50, 'x') + "\r\nnext",
       44,
       {std::string(44, 'x'), "next"}},
      {"a line of exactly the capacity",
       std::string(44, 'x') + "\r\nnext",
       44,
       {std::string(44, 'x'), "next"}},
      {"capacity 1", "abc\r\nd", 1, {"a", "d"}},
      {"empty file", "", 44, {}},
      {"short and empty lines", "1\r\n\r\n333\r\n", 44, {"1", "", "333"}},
      {"more lines than anyone reads",
       "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16",
       44,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
      {"every byte value but cr and 0x1A is a character",
       everyByteButCrAndEnd() + "\r\nz",
       255,
       {everyByteButCrAndEnd(), "z"}},
      // The buffer holds 128 bytes: lines and line ends across its refills.
      {"cr last in the buffer, lf first after the refill", a127 + "\r\nxyz", 255, {a127, "xyz"}},
      {"characters across a refill",
       std::string(100, 'a') + "\r\n" + std::string(60, 'b') + "\r\nend",
       255,
       {std::string(100, 'a'), std::string(60, 'b'), "end"}},
      {"a line filling the buffer, cr after the refill",
       std::string(128, 'a') + "\r\nnext",
       255,
       {std::string(128, 'a'), "next"}},
      {"skipping a tail across two refills",
       std::string(300, 'a') + "\r\nnext",
       44,
       {std::string(44, 'a'), "next"}},
      {"0x1A first after a refill",
       std::string(126, 'a') + "\r\n\x1Azz\r\nyy",
       255,
       {std::string(126, 'a')}},
  };
}

TEST(TextFileReadLine, EndsLinesAtCrAndTheDataAt0x1A) {
  for (const ReadCase& c : readCases()) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    folder.put("SOURCE", c.source);
    const std::string name = (folder / "SOURCE").string();
    duke::TextFile file;
    ASSERT_EQ(file.openForReading(name.c_str()), duke::kOk);
    std::vector<std::string> got;
    std::string line;
    // Three calls more than there are lines: reading past the end is no error but gives kOk and an
    // empty text each time. As the same string is passed to every call, one that left it alone at
    // the end would repeat the last line here.
    for (std::size_t i = 0; i < c.lines.size() + 3; ++i) {
      ASSERT_EQ(file.readLine(c.capacity, line), duke::kOk);
      got.push_back(line);
    }
    std::vector<std::string> want = c.lines;
    // The added entries are empty strings, the expected results of the three extra calls.
    want.resize(c.lines.size() + 3);
    EXPECT_EQ(got, want);
    EXPECT_EQ(file.close(), duke::kOk);
  }
}

TEST(TextFileReadLine, FailsWithTheSystemCodeWhenTheReadIsRefused) {
  GameFolder folder;
  std::filesystem::create_directory(folder / "SOURCE");
  const std::string name = (folder / "SOURCE").string();
  duke::TextFile file;
#ifdef _WIN32
  // Windows refuses the open of a directory itself, with the same code.
  EXPECT_EQ(file.openForReading(name.c_str()), duke::kAccessDenied);
#else
  // On POSIX systems a directory can be opened read-only and the refusal comes with the first
  // read, so the error has to come out of readLine and must not be taken for an empty file.
  ASSERT_EQ(file.openForReading(name.c_str()), duke::kOk);  // a directory opens read-only
  std::string line;
  EXPECT_EQ(file.readLine(44, line), duke::kAccessDenied);
#endif
  duke::TextFile missing;
  // The temporary string lives until the end of the whole expression, so the pointer from c_str
  // stays valid during the open.
  EXPECT_EQ(missing.openForReading((folder / "NONE").string().c_str()), duke::kFileNotFound);
}

TEST(TextFileWrite, LineEndIsCrLfAndCloseAddsNothing) {
  GameFolder folder;
  const std::string name = (folder / "OUT").string();
  duke::TextFile file;
  ASSERT_EQ(file.create(name.c_str()), duke::kOk);
  ASSERT_EQ(file.writeLine("abc"), duke::kOk);
  // The five bytes of "abc" and its line end are far from filling the buffer, so the file is still
  // empty at this point and gets them at close.
  EXPECT_EQ(sizeOf(folder / "OUT"), 0u) << "a line end alone must not pass the buffer on";
  ASSERT_EQ(file.close(), duke::kOk);
  EXPECT_EQ(folder.get("OUT"), hexBytes("61 62 63 0D 0A"));
}

TEST(TextFileWrite, ItemsAreTextCharactersAndDecimalNumbers) {
  GameFolder folder;
  const std::string name = (folder / "OUT").string();
  duke::TextFile file;
  ASSERT_EQ(file.create(name.c_str()), duke::kOk);
  // The length is given because the text contains a zero byte, at which a view made from the plain
  // literal would stop.
  ASSERT_EQ(file.write(std::string_view("x\x00\xFF", 3)), duke::kOk);
  ASSERT_EQ(file.write('/'), duke::kOk);
  ASSERT_EQ(file.write(-25), duke::kOk);
  ASSERT_EQ(file.write(0), duke::kOk);
  ASSERT_EQ(file.write(std::int64_t{INT32_MIN}), duke::kOk);
  ASSERT_EQ(file.writeLine(), duke::kOk);
  ASSERT_EQ(file.close(), duke::kOk);
  // The numbers follow one another without a separator: -25, 0 and -2147483648 run together as
  // "-250-2147483648". The length 21 is 4 characters, 15 for the numbers and 2 for the line end,
  // and again keeps the zero byte from ending the text.
  EXPECT_EQ(folder.get("OUT"), textBytes(std::string("x\x00\xFF/-250-2147483648\r\n", 21)));
}

// Written text reaches the file system each time the 128-byte buffer fills,
// the rest at flush or at close.
TEST(TextFileWrite, PassesTheBufferOnWhenFullThenAtFlushOrClose) {
  // The size before flush or close is the largest multiple of 128 that fits the length: 200 gives
  // 128 with 72 bytes still held, 300 gives 256 with 44. The pair 127 and 128 shows that the
  // buffer is passed on when it becomes full, not when the next character needs room.
  const struct {
    std::size_t length;
    std::uintmax_t onDiskBefore;
    bool flushFirst;
  } cases[] = {
      {200, 128, true}, {200, 128, false}, {127, 0, true}, {128, 128, false}, {300, 256, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + (c.flushFirst ? " then flush" : " then close"));
    GameFolder folder;
    const std::string name = (folder / "OUT").string();
    std::string text;
    // The letters repeat every 26 characters, which does not divide 128, so a block that was lost,
    // doubled or swapped cannot look like the right one.
    for (std::size_t i = 0; i < c.length; ++i) text.push_back(static_cast<char>('A' + i % 26));
    duke::TextFile file;
    ASSERT_EQ(file.create(name.c_str()), duke::kOk);
    ASSERT_EQ(file.write(text), duke::kOk);
    EXPECT_EQ(sizeOf(folder / "OUT"), c.onDiskBefore);
    if (c.flushFirst) {
      ASSERT_EQ(file.flush(), duke::kOk);
      EXPECT_EQ(folder.get("OUT"), textBytes(text)) << "after flush";
    }
    // After a flush there is nothing left to write; a close that passed the same bytes on again
    // would make the file longer than the text.
    ASSERT_EQ(file.close(), duke::kOk);
    EXPECT_EQ(folder.get("OUT"), textBytes(text)) << "after close";
  }
}

TEST(TextFileCreate, EmptiesAnExistingFile) {
  GameFolder folder;
  folder.put("OUT", std::string(1000, 'z'));
  const std::string name = (folder / "OUT").string();
  duke::TextFile file;
  ASSERT_EQ(file.create(name.c_str()), duke::kOk);
  // The old 1000 bytes are gone as soon as the file is created, before anything is written, so a
  // shorter new text cannot leave a tail of the old one.
  EXPECT_EQ(sizeOf(folder / "OUT"), 0u);
  ASSERT_EQ(file.writeLine("n"), duke::kOk);
  ASSERT_EQ(file.close(), duke::kOk);
  EXPECT_EQ(folder.get("OUT"), hexBytes("6E 0D 0A"));
}

// The file's state and the operation tried on it together pick the expected code in the table
// below.
enum class State { neverOpened, reading, writing, closedAfterWriting };
enum class Op { readLine, writeText, writeCharacter, writeNumber, writeLine, flush, close };

const char* stateName(State s) {
  // There is no default, so a compiler can warn when a new state has no text here; the return
  // behind the switch serves a value outside the enumeration.
  switch (s) {
    case State::neverOpened:
      return "never opened";
    case State::reading:
      return "open for reading";
    case State::writing:
      return "open for writing";
    case State::closedAfterWriting:
      return "closed after writing";
  }
  return "?";
}

// Runs one operation with a fixed argument and returns its code. The arguments pick the overload
// of write: a string_view, a character or a number.
duke::IoResult apply(duke::TextFile& f, Op op) {
  std::string line;
  switch (op) {
    case Op::readLine:
      return f.readLine(44, line);
    case Op::writeText:
      return f.write(std::string_view("t"));
    case Op::writeCharacter:
      return f.write('c');
    case Op::writeNumber:
      return f.write(5);
    case Op::writeLine:
      return f.writeLine("l");
    case Op::flush:
      return f.flush();
    case Op::close:
      return f.close();
  }
  // No row of the table expects this value, so an operation without a case in the switch fails its
  // row.
  return -2;
}

TEST(TextFileNotOpen, EachOperationGivesItsCode) {
  // Reading on a file not open for reading gives 104 and writing on one not open for writing gives
  // 105, whether it is closed or open the other way. Flush and close give 103 when the file is not
  // open at all; flush on a file open for reading gives 105. A file that was closed answers like
  // one that was never opened.
  const struct {
    State state;
    Op op;
    duke::IoResult code;
  } cases[] = {
      {State::neverOpened, Op::readLine, 104},
      {State::neverOpened, Op::writeText, 105},
      {State::neverOpened, Op::writeCharacter, 105},
      {State::neverOpened, Op::writeNumber, 105},
      {State::neverOpened, Op::writeLine, 105},
      {State::neverOpened, Op::flush, 103},
      {State::neverOpened, Op::close, 103},
      {State::reading, Op::writeText, 105},
      {State::reading, Op::writeCharacter, 105},
      {State::reading, Op::writeNumber, 105},
      {State::reading, Op::writeLine, 105},
      {State::reading, Op::flush, 105},
      {State::reading, Op::readLine, 0},
      {State::reading, Op::close, 0},
      {State::writing, Op::readLine, 104},
      {State::writing, Op::flush, 0},
      {State::closedAfterWriting, Op::readLine, 104},
      {State::closedAfterWriting, Op::writeText, 105},
      {State::closedAfterWriting, Op::writeLine, 105},
      {State::closedAfterWriting, Op::flush, 103},
      {State::closedAfterWriting, Op::close, 103},
  };
  // Each row gets its own folder and file, so an operation that changes the state, such as close,
  // does not affect the next row.
  for (const auto& c : cases) {
    GameFolder folder;
    folder.put("IN", "line\r\n");
    duke::TextFile file;
    switch (c.state) {
      case State::neverOpened:
        break;
      case State::reading:
        ASSERT_EQ(file.openForReading((folder / "IN").string().c_str()), duke::kOk);
        break;
      case State::writing:
      case State::closedAfterWriting:
        ASSERT_EQ(file.create((folder / "OUT").string().c_str()), duke::kOk);
        if (c.state == State::closedAfterWriting) {
          ASSERT_EQ(file.close(), duke::kOk);
        }
        break;
    }
    EXPECT_EQ(apply(file, c.op), c.code)
        << stateName(c.state) << ", operation " << static_cast<int>(c.op);
  }
}

// A full disk shows where the text reaches the file system: when the
// buffer fills, at flush, at close (which closes the file all the same).
TEST(TextFileOnAFullDisk, FailsWith101WhereTheBufferIsPassedOn) {
  GameFolder folder;
#ifdef _WIN32
  // Wine shows Linux's /dev/full on drive Z:, and gives its ENOSPC as the
  // native disk-full code.
  const std::string name = "Z:\\dev\\full";
  // The probe only finds out whether the name can be opened at all; it is gone before the checks
  // below open the name for themselves.
  if (duke::TextFile probe; probe.create(name.c_str()) != duke::kOk)
    GTEST_SKIP() << name << " is there only under Wine";
#else
  // On Linux /dev/full opens like an ordinary file but refuses each write for lack of space, so
  // the failure comes at the exact call that hands bytes to the system.
  std::filesystem::create_symlink("/dev/full", folder / "FULL");
  const std::string name = (folder / "FULL").string();
#endif
  {
    duke::TextFile file;
    ASSERT_EQ(file.create(name.c_str()), duke::kOk);
    // 127 characters still fit in the buffer and give kOk although nothing could be stored; the
    // next one fills it, and that write gets the error.
    EXPECT_EQ(file.write(std::string(127, 'a')), duke::kOk);
    EXPECT_EQ(file.write('b'), duke::kDiskWriteError);
  }
  {
    duke::TextFile file;
    ASSERT_EQ(file.create(name.c_str()), duke::kOk);
    // The line is only buffered, so its kOk does not mean it was stored. A caller has to check the
    // flush or the close as well.
    ASSERT_EQ(file.writeLine("abc"), duke::kOk);
    EXPECT_EQ(file.flush(), duke::kDiskWriteError);
  }
  {
    duke::TextFile file;
    ASSERT_EQ(file.create(name.c_str()), duke::kOk);
    ASSERT_EQ(file.writeLine("abc"), duke::kOk);
    EXPECT_EQ(file.close(), duke::kDiskWriteError);
    EXPECT_EQ(file.close(), duke::kFileNotOpen) << "the failed close must still close";
  }
  {
    duke::RecordFile file;
    ASSERT_EQ(file.create(name.c_str(), 4), duke::kOk);
    const duke::RecordBytes<4> r = {1, 2, 3, 4};
    // A record goes to the system without a buffer, so the write itself fails, and the close has
    // nothing left to pass on and succeeds.
    EXPECT_EQ(file.writeRecord(r), duke::kDiskWriteError);
    EXPECT_EQ(file.close(), duke::kOk);
  }
}

TEST(RecordFile, WritesEachRecordAtOnceAndNothingElse) {
  GameFolder folder;
  // The old content is longer than both records together, so bytes left over from it would show at
  // the end of the file.
  folder.put("REC", std::string(500, 'z'));
  const std::string name = (folder / "REC").string();
  duke::RecordFile file;
  ASSERT_EQ(file.create(name.c_str(), 3), duke::kOk);
  EXPECT_EQ(sizeOf(folder / "REC"), 0u);
  const duke::RecordBytes<3> a = {1, 2, 3};
  const duke::RecordBytes<3> b = {4, 5, 6};
  ASSERT_EQ(file.writeRecord(a), duke::kOk);
  // The size is taken while the file is still open: three bytes on disk mean that the record did
  // not wait for the close.
  EXPECT_EQ(sizeOf(folder / "REC"), 3u) << "unbuffered";
  ASSERT_EQ(file.writeRecord(b), duke::kOk);
  ASSERT_EQ(file.close(), duke::kOk);
  // The records lie one behind the other with no header, count or filler, so a record's place is
  // its index times the record size.
  EXPECT_EQ(folder.get("REC"), hexBytes("01 02 03 04 05 06"));
}

TEST(RecordFile, NotOpenIs103) {
  const duke::RecordBytes<2> r = {1, 2};
  duke::RecordFile never;
  // A record file gives 103 for a write as well, unlike TextFile, whose writes give 105 when it is
  // not open.
  EXPECT_EQ(never.writeRecord(r), duke::kFileNotOpen);
  EXPECT_EQ(never.close(), duke::kFileNotOpen);

  GameFolder folder;
  duke::RecordFile closed;
  ASSERT_EQ(closed.create((folder / "REC").string().c_str(), 2), duke::kOk);
  ASSERT_EQ(closed.close(), duke::kOk);
  EXPECT_EQ(closed.writeRecord(r), duke::kFileNotOpen);
  EXPECT_EQ(closed.close(), duke::kFileNotOpen);
  // The refused write left nothing behind: the file is as empty as it was when it was created and
  // closed.
  EXPECT_EQ(sizeOf(folder / "REC"), 0u);
}

}  // namespace
