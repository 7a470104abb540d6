// Checks of a program on a terminal: the terminal's settings as it found
// them, and a wait for a program held in a file operation.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <cstring>

#include "support/proc.hpp"
#include "support/pty_screen.hpp"

namespace duke::testing {

// Every setting of the terminal: the modes, the control characters and the
// speeds.
inline void expectTermiosEqual(const struct termios& actual, const struct termios& expected) {
  EXPECT_EQ(actual.c_iflag, expected.c_iflag) << "c_iflag";
  EXPECT_EQ(actual.c_oflag, expected.c_oflag) << "c_oflag";
  EXPECT_EQ(actual.c_cflag, expected.c_cflag) << "c_cflag";
  EXPECT_EQ(actual.c_lflag, expected.c_lflag) << "c_lflag";
  for (std::size_t i = 0; i < NCCS; ++i) {
    EXPECT_EQ(actual.c_cc[i], expected.c_cc[i]) << "c_cc[" << i << "]";
  }
  EXPECT_EQ(cfgetispeed(&actual), cfgetispeed(&expected)) << "input speed";
  EXPECT_EQ(cfgetospeed(&actual), cfgetospeed(&expected)) << "output speed";
}

// True once the program sleeps in a file operation on a FIFO nobody writes
// to (a blocking openat, or a ppoll with the interrupt let through); false
// if it ended first or the deadline passed.
inline bool waitUntilHeldByFile(PtyScreen& pty,
                                std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  return waitUntil(
      [&] {
        const SyscallState state = syscallOf(pty.pid());
        return state.number == syscalls::kOpenat || isInputWait(state);
      },
      limit);
}

}  // namespace duke::testing
