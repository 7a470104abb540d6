// Shared pieces of the terminal tests: the expected dukeinit screen, the
// checks on the bytes a terminal received, and a wait for a program held in
// a file operation.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "support/pty_screen.hpp"

namespace duke::testing {

inline std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The banner box as a terminal shows it, in box characters or in ASCII.
inline std::vector<std::string> bannerRows(bool unicode) {
  const std::string h = unicode ? "─" : "-";
  const std::string v = unicode ? "│" : "|";
  const std::string indent(9, ' ');
  return {
      indent + (unicode ? "┌" : "+") + repeat(h, 62) + (unicode ? "┐" : "+"),
      indent + v + "             DUKEDOMSTRIFE GAME INITIALIZER                   " + v,
      indent + v + " The game initializer automatically sets default values for   " + v,
      indent + v + " the DUKEDOMSTRIFE Game.  To set custom values you must use   " + v,
      indent + v + " use the DUKEDIT program instead.                             " + v,
      indent + (unicode ? "└" : "+") + repeat(h, 62) + (unicode ? "┘" : "+"),
  };
}

inline constexpr const char* kHoldLine = "Please hold.......Initializing Files.....";
inline constexpr const char* kDoneLine = "DUKEDOMSTRIFE GAME INITIALIZED";

// Rows 1-14 of a complete dukeinit run, without trailing blanks.
inline std::vector<std::string> completeScreen(bool unicode) {
  std::vector<std::string> rows = bannerRows(unicode);
  for (const char* r : {"", kHoldLine, "", "", kDoneLine, "", "", ""}) rows.emplace_back(r);
  return rows;
}

inline std::string trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// The terminal gets glyphs, CR, LF, BS, BEL and plain cursor and erase
// sequences only: never colour, a mode change or a raw control byte.
inline void expectOnlyPlainTerminalBytes(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1B) {
      ASSERT_LT(i + 1, bytes.size()) << "a lone ESC at the end";
      if (bytes[i + 1] == 'D') {  // index: line feed keeping the column
        ++i;
        continue;
      }
      ASSERT_EQ(bytes[i + 1], '[') << "escape sequence at byte " << i;
      std::size_t j = i + 2;
      while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
      ASSERT_LT(j, bytes.size());
      EXPECT_NE(bytes[j], 'm') << "colour sequence at byte " << i;
      EXPECT_TRUE(bytes[j] == 'H' || bytes[j] == 'J' || bytes[j] == 'K')
          << "sequence ending in '" << bytes[j] << "' at byte " << i;
      i = j;
    } else if (c < 0x20 || c == 0x7F) {
      EXPECT_TRUE(c == '\r' || c == '\n' || c == '\b' || c == '\a')
          << "raw control byte 0x" << std::hex << int{c} << " at " << std::dec << i;
    }
  }
}

inline void expectTermiosEqual(const struct termios& actual, const struct termios& expected) {
  EXPECT_EQ(actual.c_iflag, expected.c_iflag) << "c_iflag";
  EXPECT_EQ(actual.c_oflag, expected.c_oflag) << "c_oflag";
  EXPECT_EQ(actual.c_lflag, expected.c_lflag) << "c_lflag";
  for (std::size_t i = 0; i < NCCS; ++i)
    EXPECT_EQ(actual.c_cc[i], expected.c_cc[i]) << "c_cc[" << i << "]";
}

// System call numbers on x86_64 in which a program waits on a FIFO nobody
// writes to: a blocking openat, or a ppoll with the interrupt let through.
inline bool waitingOnFile(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  if (!(f >> number)) return false;
  return number == 257 || number == 271;
}

// True once the program sleeps in a file operation; false if it ended first
// or the deadline passed.
inline bool waitUntilHeldByFile(PtyScreen& pty,
                                std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (waitingOnFile(pty.pid())) return true;
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);  // a yield between looks; nothing depends on its length
  }
  return false;
}

}  // namespace duke::testing
