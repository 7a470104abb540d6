// What /proc tells of a running program: the system call it sleeps in (with
// its arguments), what its descriptors name, bytes of its memory, whether it
// has ended, and how many bytes it has read in all.
#pragma once

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

namespace duke::testing {

// The numbers /proc/PID/syscall shows are the running kernel's. Under
// qemu-user the kernel is the build machine's (x86-64) and the program's
// calls reach it as qemu's own; elsewhere they are this machine's. A
// machine without poll(2) (arm64) has no number for it.
namespace syscalls {
#ifdef DUKE_TEST_KERNEL_X86_64
inline constexpr long kRead = 0;
inline constexpr long kWrite = 1;
inline constexpr long kPoll = 7;
inline constexpr long kOpenat = 257;
inline constexpr long kPpoll = 271;
inline constexpr long kPselect6 = 270;
#else
inline constexpr long kRead = SYS_read;
inline constexpr long kWrite = SYS_write;
#ifdef SYS_poll
inline constexpr long kPoll = SYS_poll;
#else
inline constexpr long kPoll = -2;
#endif
inline constexpr long kOpenat = SYS_openat;
inline constexpr long kPpoll = SYS_ppoll;
inline constexpr long kPselect6 = SYS_pselect6;
#endif
}  // namespace syscalls

struct SyscallState {
  long number = -1;  // -1 while it runs, or once it is gone
  std::array<unsigned long long, 6> args{};
};

inline SyscallState syscallOf(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
  SyscallState state;
  if (!(f >> state.number)) return {};
  std::string arg;
  for (std::size_t i = 0; i < state.args.size() && f >> arg; ++i) {
    state.args[i] = std::stoull(arg, nullptr, 16);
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

// Whether the call is the programs' one wait for input: ppoll(2), or
// pselect(2) in a build without ppoll.
inline bool isInputWait(const SyscallState& state) {
  return state.number == syscalls::kPpoll || state.number == syscalls::kPselect6;
}

// Whether that wait is for one descriptor with no time limit (a key wait).
inline bool waitsForOneWithoutLimit(const SyscallState& state) {
  if (state.number == syscalls::kPpoll) return state.args[1] == 1 && state.args[2] == 0;
  return state.number == syscalls::kPselect6 && state.args[4] == 0;
}

// The descriptor that wait is for: the first struct pollfd at ppoll's
// first argument, or the one below pselect's count; -1 when it cannot be
// read.
inline int polledFd(pid_t pid, const SyscallState& state) {
  if (state.number == syscalls::kPselect6) return static_cast<int>(state.args[0]) - 1;
  unsigned char bytes[4] = {};
  if (readMemory(pid, state.args[0], bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes)) {
    return -1;
  }
#ifdef DUKE_TEST_KERNEL_X86_64
  // The kernel's struct, in its own (little-endian) order: under qemu-user
  // the emulator hands a copy of the program's to the kernel.
  return static_cast<int>(static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8 |
                          static_cast<unsigned>(bytes[2]) << 16 |
                          static_cast<unsigned>(bytes[3]) << 24);
#else
  int fd = -1;
  static_assert(sizeof fd == sizeof bytes);
  std::memcpy(&fd, bytes, sizeof fd);
  return fd;
#endif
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
