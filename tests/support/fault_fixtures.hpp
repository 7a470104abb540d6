// Real file faults, the two programs and the files of their clean runs,
// and the state of a game folder after a run: for the fault matrix, the
// exit paths and the waiting-file test.
//
// Fixtures, as root: permission bits stop nobody, so a read-only file needs
// the child's DAC capabilities dropped; chattr +i; mounts in a private mount
// namespace of the test process itself (so the test sees what the program
// left in a tmpfs); rlimits set in the child before exec.
//
// A fixture this machine cannot make (no mount rights in a container, a
// chroot whose root is no mount point, no immutable flag, not root) ends
// its row with FIXTURE_UNAVAILABLE: a skip that names the call and errno,
// or, under CI=true, where every fixture can be made, a failure.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/game_files.hpp"
#include "support/game_folder.hpp"
#include "support/screens.hpp"

namespace duke::testing {

inline bool runningAsRoot() { return geteuid() == 0; }

// "mount(MS_PRIVATE /): EINVAL (Invalid argument)" for a call that failed.
inline std::string failedCall(const std::string& call, int error) {
  return call + ": " + strerrorname_np(error) + " (" + std::strerror(error) + ")";
}

// CI can make every fixture, so there a missing one is a failure.
inline bool fixturesRequired() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

// Ends the test when a fixture cannot be made: `why` is failedCall's text,
// or empty when the fixture was made.
#define FIXTURE_UNAVAILABLE(why)                         \
  do {                                                   \
    if (const std::string why_ = (why); !why_.empty()) { \
      if (::duke::testing::fixturesRequired())           \
        FAIL() << "cannot make fixture: " << why_;       \
      else                                               \
        GTEST_SKIP() << "cannot make fixture: " << why_; \
    }                                                    \
  } while (false)

// In the child before exec: a limit on the program's resources.
inline void limitResource(int resource, rlim_t n) {
  const struct rlimit limit = {n, n};
  if (setrlimit(resource, &limit) != 0) _exit(126);
}

// In the child before exec. Root regains every capability in the bounding
// set at exec, so dropping them there is what takes them from the program;
// 126 tells the test if they are still there.
inline void dropFileAccessOverrides() {
  if (!runningAsRoot()) return;  // an ordinary user has no override anyway
  prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
  prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
  if (prctl(PR_CAPBSET_READ, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
      prctl(PR_CAPBSET_READ, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0) {
    _exit(126);
  }
}

// Whether dropFileAccessOverrides can work here, asked of a child that
// tries it: without CAP_SETPCAP root keeps its overrides. Empty when it can.
inline std::string fileAccessOverridesDroppable() {
  if (!runningAsRoot()) return "";
  const pid_t pid = fork();
  if (pid == 0) _exit(prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 ? 0 : errno);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return "fork";
  const int error = WEXITSTATUS(status);
  return error == 0 ? "" : failedCall("prctl(PR_CAPBSET_DROP CAP_DAC_OVERRIDE)", error);
}

// chattr +i / -i through the ioctl; empty when done, else the failed call.
inline std::string setImmutable(const fs::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failedCall("open(" + path.filename().string() + ")", errno);
  int flags = 0;
  std::string failed;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
    failed = failedCall("ioctl(FS_IOC_GETFLAGS)", errno);
  } else {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
      failed = failedCall(on ? "ioctl(FS_IOC_SETFLAGS +i)" : "ioctl(FS_IOC_SETFLAGS -i)", errno);
    }
  }
  ::close(fd);
  return failed;
}

// The test process moves into a mount namespace of its own, once, so mounts
// made for a row are seen by the test and its children. Making "/" private
// there keeps them from anybody else; in a chroot whose root is no mount
// point that fails (EINVAL), and Mounts checks each of its mounts instead.
struct PrivateMounts {
  std::string failed;  // unshare refused: no mounts at all
  int rootError = 0;   // errno of making "/" private; 0 when it is
};
inline const PrivateMounts& enterPrivateMounts() {
  static const PrivateMounts state = [] {
    PrivateMounts s;
    if (unshare(CLONE_NEWNS) != 0) {
      s.failed = failedCall("unshare(CLONE_NEWNS)", errno);
      return s;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) s.rootError = errno;
    return s;
  }();
  return state;
}

// Whether the mount at a path is shared with another namespace, as
// /proc/self/mountinfo tells (a "shared:N" tag before the " - ").
inline bool mountIsShared(const fs::path& at) {
  std::ifstream info("/proc/self/mountinfo");
  std::string line;
  bool shared = false;
  while (std::getline(info, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point, options, tag;
    fields >> id >> parent >> device >> root >> point >> options;
    if (point != at.string()) continue;
    shared = false;  // the last mount at the path is the one on top
    while (fields >> tag && tag != "-") {
      if (tag.rfind("shared:", 0) == 0) shared = true;
    }
  }
  return shared;
}

// Mounts in the private namespace, undone last first before the folder
// under them is removed. Each returns empty when made, else the failed call.
class Mounts {
 public:
  Mounts() = default;
  Mounts(const Mounts&) = delete;
  Mounts& operator=(const Mounts&) = delete;
  ~Mounts() {
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) umount2(it->c_str(), MNT_DETACH);
  }
  std::string tmpfs(const fs::path& at, const std::string& options) {
    if (const std::string failed = enterPrivateMounts().failed; !failed.empty()) return failed;
    if (mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      return failedCall("mount(tmpfs)", errno);
    }
    return made(at);
  }
  std::string readOnlyBind(const fs::path& at) {
    if (const std::string failed = enterPrivateMounts().failed; !failed.empty()) return failed;
    if (mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      return failedCall("mount(MS_BIND)", errno);
    }
    if (std::string failed = made(at); !failed.empty()) return failed;
    if (mount(nullptr, at.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return failedCall("mount(MS_REMOUNT MS_RDONLY)", errno);
    }
    return "";
  }

 private:
  // A mount that other namespaces share (the root could not be made
  // private, and the folder's mount propagates) is undone at once: while it
  // is still shared its unmount reaches every copy.
  std::string made(const fs::path& at) {
    if (const int error = enterPrivateMounts().rootError; error != 0 && mountIsShared(at)) {
      umount2(at.c_str(), MNT_DETACH);
      return failedCall("mount(MS_PRIVATE /)", error) + ", and the folder's mount is shared";
    }
    points_.push_back(at);
    return "";
  }
  std::vector<fs::path> points_;
};

// What an older copy of a file holds before a run: no program writes this.
inline std::string olderCopy(const std::string& name) { return "older copy of " + name + "\r\n"; }

// Fills the folder as a previous game left it: an older copy of every output
// file (but the one named) and the map source.
inline void seedOlderGame(const GameFolder& game, const char* except = nullptr) {
  for (const GameFile& file : kGameFiles) {
    const std::string name = file.name;
    if (except != nullptr && name == except) continue;
    const std::string bytes = name == "MAPDATA.DAT" ? std::string(kMapSource) : olderCopy(name);
    game.put(name, bytes);
    std::error_code ec;
    if (fs::file_size(game / name, ec) != bytes.size()) {
      throw std::runtime_error("could not seed " + name);
    }
  }
}

// A file's state after a run, one letter each in a row's table:
//   c complete (the bytes of a clean run; NEWS.DAT its four lines)
//   0 empty    p partial: the row's count of whole records, and less than one
//              more, all a prefix of the complete file
//   u untouched (the older copy, or the map source, as seeded)
//   - absent   x the fixture itself, still as it was put there
enum class FileState : char {
  complete = 'c',
  empty = '0',
  partial = 'p',
  untouched = 'u',
  absent = '-',
  fixture = 'x',
};

inline bool isNewsLog(const Bytes& news) {
  const std::string text(news.begin(), news.end());
  const std::string stars(51, '*');
  const std::string head = stars + "\r\n*********  GAME INITIALIZED ON ";
  const std::string tail = "  *********\r\n" + stars + "\r\n\r\n";
  return text.size() >= 160 && text.size() <= 162 && text.compare(0, head.size(), head) == 0 &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Describes how one file differs from the expected state; empty when it
// matches.
inline std::string checkFileState(const GameFolder& game, const GameFile& file, FileState want,
                                  std::size_t records, const GameBytes& complete,
                                  fs::file_type fixtureType) {
  const fs::path path = game / file.name;
  const std::string name = file.name;
  const fs::file_status status = fs::symlink_status(path);
  const bool regular = fs::is_regular_file(status);
  const Bytes bytes = regular ? game.get(name) : Bytes();
  const std::string text(bytes.begin(), bytes.end());
  const auto found = [&] {
    if (!fs::exists(status)) return std::string("absent");
    if (!regular) return std::string("not a regular file");
    return std::to_string(bytes.size()) + " bytes";
  };
  switch (want) {
    case FileState::absent:
      return fs::exists(status) ? name + " exists" : "";
    case FileState::fixture:
      return status.type() == fixtureType ? "" : name + " is no longer the fixture";
    case FileState::untouched: {
      const std::string seeded = name == "MAPDATA.DAT" ? std::string(kMapSource) : olderCopy(name);
      return regular && text == seeded ? "" : name + " was touched: " + found();
    }
    case FileState::empty:
      return regular && bytes.empty() ? "" : name + " should be empty: " + found();
    case FileState::complete: {
      if (!regular) return name + " should be complete: " + found();
      if (name == "NEWS.DAT") return isNewsLog(bytes) ? "" : name + " is not the news log";
      return bytes == complete.at(name) ? "" : name + " differs from a clean run: " + found();
    }
    case FileState::partial: {
      const Bytes& whole = complete.at(name);
      const bool prefix = regular && bytes.size() <= whole.size() &&
                          std::equal(bytes.begin(), bytes.end(), whole.begin());
      const std::size_t size = file.recordSize;
      if (prefix && bytes.size() >= records * size && bytes.size() < (records + 1) * size) {
        return "";
      }
      return name + " should hold " + std::to_string(records) +
             " whole records of a clean run: " + found();
    }
  }
  return "bad state";
}

}  // namespace duke::testing
