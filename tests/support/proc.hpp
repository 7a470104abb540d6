// What /proc tells of a running program: the system call it sleeps in (with
// its arguments), what its descriptors name, bytes of its memory, whether it
// has ended, and how many bytes it has read in all. The numbers are x86_64's.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

namespace duke::testing {

namespace syscalls {
inline constexpr long kRead = 0;
inline constexpr long kWrite = 1;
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

// What the program's descriptor names (/proc/PID/fd/FD); empty when it has
// none such.
inline std::string fdTarget(pid_t pid, long fd) {
  char target[4096];
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  const ssize_t n = readlink(link.c_str(), target, sizeof target);
  return n < 0 ? std::string() : std::string(target, static_cast<std::size_t>(n));
}

// Whether the descriptor names the file `name` in some folder.
inline bool fdNamesFile(pid_t pid, long fd, const std::string& name) {
  const std::string path = fdTarget(pid, fd);
  return path.size() > name.size() &&
         path.compare(path.size() - name.size(), name.size(), name) == 0 &&
         path[path.size() - name.size() - 1] == '/';
}

// Reads up to size bytes of the program's memory at address (/proc/PID/mem):
// how many it read, or -1.
inline ssize_t readMemory(pid_t pid, unsigned long long address, void* into, std::size_t size) {
  const int mem = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (mem < 0) return -1;
  const ssize_t n = pread(mem, into, size, static_cast<off_t>(address));
  close(mem);
  return n;
}

// The text at address in the program's memory, up to its NUL or 255 bytes:
// a path a waiting system call names.
inline std::string textAt(pid_t pid, unsigned long long address) {
  char text[256] = {};
  return readMemory(pid, address, text, sizeof text - 1) > 0 ? std::string(text) : std::string();
}

// The descriptor a ppoll(2) waits on: the first struct pollfd at its first
// argument; -1 when it cannot be read.
inline int polledFd(pid_t pid, const SyscallState& state) {
  int fd = -1;
  const ssize_t n = readMemory(pid, state.args[0], &fd, sizeof fd);
  return n == static_cast<ssize_t>(sizeof fd) ? fd : -1;
}

// True once the program is a zombie or gone (the state in /proc/PID/stat).
inline bool hasEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidField, name, state;
  return !(stat >> pidField >> name >> state) || state == "Z";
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
