// What /proc tells of a running program: the system call it sleeps in (with
// its arguments) and how many bytes it has read in all. The numbers are
// x86_64's.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

namespace duke::testing {

namespace syscalls {
inline constexpr long kRead = 0;
inline constexpr long kPoll = 7;
inline constexpr long kOpenat = 257;
inline constexpr long kPpoll = 271;
}  // namespace syscalls

struct SyscallState {
  long number = -1;  // -1 while it runs, or once it is gone
  std::array<unsigned long long, 3> args{};
};

inline SyscallState syscallOf(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
  SyscallState state;
  std::string a0, a1, a2;
  if (!(f >> state.number)) return {};
  if (f >> a0 >> a1 >> a2) {
    state.args = {std::stoull(a0, nullptr, 16), std::stoull(a1, nullptr, 16),
                  std::stoull(a2, nullptr, 16)};
  }
  return state;
}

// rchar of /proc/PID/io: every byte the program's reads returned.
inline unsigned long long bytesReadBy(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  unsigned long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

// Looks until `done` holds; false when the limit passed first. The pause
// between looks is a yield; nothing depends on its length.
inline bool waitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
  }
  return false;
}

}  // namespace duke::testing
