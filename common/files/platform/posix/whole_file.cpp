#include "files/platform/whole_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "files/platform/path_parts.hpp"
#include "files/platform/posix/wait.hpp"

namespace duke::platform {

namespace {

// The temporary file the stops remove, in storage they can read from a
// signal handler: set and cleared only with the stops' signals blocked.
volatile std::sig_atomic_t temporaryArmed = 0;
int temporaryFolder = AT_FDCWD;
char temporaryName[NAME_MAX + 1];
// As the user gave the folder, for the message (control bytes escaped).
char temporaryShown[PATH_MAX + NAME_MAX + 2];
// The writer armWholeFileStops named; its program for the stops' line.
WholeFileWriter writer{};
char programName[32];

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Async-signal-safe pieces of a line on standard error.
void writeRaw(const char* text) noexcept {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

void sayLeftover(const char* shown, int error) noexcept {
  writeRaw(programName);
  writeRaw(": cannot remove the temporary file ");
  writeRaw(shown);
  writeRaw(": ");
  const char* reason = strerrordesc_np(error);  // a static table: safe in a handler
  writeRaw(reason != nullptr ? reason : "unknown error");
  writeRaw("\n");
}

extern "C" void onStop(int /*signal*/) {
  const int saved = errno;
  if (temporaryArmed != 0 && ::unlinkat(temporaryFolder, temporaryName, 0) != 0 &&
      errno != ENOENT) {
    sayLeftover(temporaryShown, errno);
  }
  errno = saved;
  _exit(255);
}

// The stops' signals held back while the temporary file changes hands:
// while it is created and armed, removed and disarmed, and from the move
// into place to the end of the program.
bool holdStops(sigset_t* previous) {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : kStopSignals) sigaddset(&stops, signal);
  return ::sigprocmask(SIG_BLOCK, &stops, previous) == 0;
}

void releaseStops(const sigset_t& previous) {
  (void)::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// A call repeated while a signal cuts it short before it did anything. The
// stops end the program from their handlers, so only other signals get here.
template <typename Call>
int again(Call call) {
  int result = 0;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

std::string reasonOf(int error) { return std::strerror(error); }

WholeFileResult failedWith(int error) { return {WholeFile::failed, reasonOf(error), {}}; }

// Removes the armed temporary file and disarms it; a failure is the
// result's leftover.
void removeTemporary(WholeFileResult& result) {
  sigset_t previous;
  const bool held = holdStops(&previous);
  if (again([] { return ::unlinkat(temporaryFolder, temporaryName, 0); }) != 0 && errno != ENOENT) {
    result.leftover = std::string(temporaryShown) + ": " + reasonOf(errno);
  }
  temporaryArmed = 0;
  if (held) releaseStops(previous);
}

// Ends a write that did not get into place: the temporary file removed.
WholeFileResult abandon(WholeFileResult result) {
  removeTemporary(result);
  return result;
}

// The folder open for the calls relative to it, and, when it can be read,
// for its flush. A folder the user may search and write but not read
// still takes the file; only its flush is left out.
int openFolder(const std::string& folder, bool& flushable) {
  flushable = true;
  const int fd =
      again([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY); });
  if (fd >= 0 || errno != EACCES) return fd;
  flushable = false;
  return again([&] { return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
}

// The temporary names' stem: "-N" follows.
std::string temporaryStem(const std::string& base) {
  // Appended piece by piece: GCC 12 at -O3 sees a false overlap in
  // "." + text (-Wrestrict).
  std::string stem(1, '.');
  stem.append(writer.stem);
  if (base.size() + writer.stem.size() + kTemporaryNameAdded > NAME_MAX) return stem;
  std::string name(1, '.');
  return name.append(base).append(stem);
}

// Creates the temporary file exclusively under the next free name and arms
// it for the stops; -1 with errno when no name could be had (EEXIST: all
// were taken).
int createTemporary(int folder, const std::string& shownFolder, const std::string& stem,
                    mode_t mode) {
  sigset_t previous;
  if (!holdStops(&previous)) return -1;
  int fd = -1;
  for (unsigned n = 0; n < 1000; ++n) {
    const std::string name = stem + "-" + std::to_string(n);
    fd = again([&] {
      return ::openat(folder, name.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    });
    if (fd >= 0) {
      // Its control bytes shown, not sent, on the line a stop may write.
      const std::string shown = writer.shown(shownFolder + name);
      // The name fits (the stem leaves room for "-999"); a folder longer
      // than a path can be would only shorten the message.
      (void)std::snprintf(temporaryName, sizeof temporaryName, "%s", name.c_str());
      (void)std::snprintf(temporaryShown, sizeof temporaryShown, "%s", shown.c_str());
      temporaryFolder = folder;
      temporaryArmed = 1;
      break;
    }
    if (errno != EEXIST) break;
  }
  const int error = errno;
  releaseStops(previous);
  errno = error;
  return fd;
}

// Moves the temporary file to base, replacing what is there; -1 with errno.
int moveIntoPlace(int folder, const std::string& base) {
  return again([&] { return ::renameat(folder, temporaryName, folder, base.c_str()); });
}

// Moves the temporary file to base unless something is there: in one step
// where the file system can, else by a hard link (which refuses an
// existing name too) and the temporary name's removal. A file system with
// neither (no hard links) gets a look and a move, the best it allows.
// -1 with errno on failure, EEXIST when something was there.
int moveIntoPlaceAlone(int folder, const std::string& base, WholeFileResult& result) {
  const int moved = again(
      [&] { return ::renameat2(folder, temporaryName, folder, base.c_str(), RENAME_NOREPLACE); });
  if (moved == 0 || (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)) return moved;
  const int linked =
      again([&] { return ::linkat(folder, temporaryName, folder, base.c_str(), 0); });
  if (linked == 0) {
    if (again([&] { return ::unlinkat(folder, temporaryName, 0); }) != 0 && errno != ENOENT)
      result.leftover = std::string(temporaryShown) + ": " + reasonOf(errno);
    return 0;
  }
  if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS) return -1;
  struct stat info {};
  if (again([&] { return ::fstatat(folder, base.c_str(), &info, AT_SYMLINK_NOFOLLOW); }) == 0) {
    errno = EEXIST;
    return -1;
  }
  if (errno != ENOENT) return -1;
  return again([&] { return ::renameat(folder, temporaryName, folder, base.c_str()); });
}

// Where the file goes: the folder open, the name in it, the folder as the
// user gave it (for messages).
struct Target {
  int folder;
  std::string base;
  std::string shownFolder;
  bool flushable;
};

// What stands at the name now, the name itself and not where a link leads:
// 0 and exists, or -1 with errno.
int lookAtOld(const Target& target, struct stat& old, bool& exists) {
  exists = true;
  if (again([&] {
        return ::fstatat(target.folder, target.base.c_str(), &old, AT_SYMLINK_NOFOLLOW);
      }) == 0)
    return 0;
  exists = false;
  return errno == ENOENT ? 0 : -1;
}

// The replaced file's owner, group and permissions on the new one,
// whatever it got (a set-group-ID folder gives its own group): root sets
// both; a user sets the group, and where the system refuses it (a group
// the user is not in) keeps the group out instead, so no group gains
// access that the old file did not give it. Always asked, not looked at
// first: one call the same on every system.
bool keepOwnerAndMode(int fd, const struct stat& old) {
  mode_t mode = old.st_mode & 07777;
  if (::geteuid() == 0) {
    if (again([&] { return ::fchown(fd, old.st_uid, old.st_gid); }) != 0) return false;
  } else if (again([&] { return ::fchown(fd, static_cast<uid_t>(-1), old.st_gid); }) != 0) {
    if (errno != EPERM) return false;
    mode &= ~static_cast<mode_t>(070);
  }
  return again([&] { return ::fchmod(fd, mode); }) == 0;
}

// True when the file at the name holds exactly these bytes, read just
// before the move: not a link, all of it. false with errno 0 when it
// differs or is gone, else with the reason of the failed call.
bool stillHolds(const Target& target, std::string_view expected) {
  const int fd = again([&] {
    return ::openat(target.folder, target.base.c_str(),
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  });
  if (fd < 0) {
    if (errno == ENOENT || errno == ELOOP) errno = 0;
    return false;
  }
  // One byte more than expected tells a longer file.
  std::string got(expected.size() + 1, '\0');
  std::size_t have = 0;
  bool same = true;
  while (have < got.size()) {
    const ssize_t n = again([&] { return ::read(fd, got.data() + have, got.size() - have); });
    if (n < 0) {
      same = false;
      break;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  const int error = same ? 0 : errno;
  ::close(fd);
  errno = error;
  return same && std::string_view(got.data(), have) == expected;
}

// The temporary file filled: the old file's owner and mode first, when it
// replaces one, then the bytes, flushed to disk. false with errno.
bool fillTemporary(int fd, std::string_view bytes, const struct stat* old) {
  if (old != nullptr && !keepOwnerAndMode(fd, *old)) return false;
  return posix::writeAll(fd, bytes) && again([&] { return ::fsync(fd); }) == 0;
}

// The folder's entry on disk too; a file system that cannot flush a
// folder says EINVAL, and has nothing more to flush.
void flushFolder(const Target& target, WholeFileResult& result) {
  if (target.flushable && again([&] { return ::fsync(target.folder); }) != 0 && errno != EINVAL) {
    result.outcome = WholeFile::unflushed;
    result.reason = reasonOf(errno);
  }
}

// The steps, in the open folder: the look at the old file, the temporary
// file made and filled, the move into place and the folder's flush.
WholeFileResult writeInFolder(const Target& target, std::string_view bytes, bool replace,
                              const std::string_view* unchanged) {
  struct stat old {};
  bool exists = false;
  if (lookAtOld(target, old, exists) != 0) return failedWith(errno);
  // Something --force would refuse is said to be so with or without it.
  if (exists && !S_ISREG(old.st_mode)) return {WholeFile::notRegular, {}, {}};
  if (exists && !replace) return {WholeFile::exists, {}, {}};
  if (!exists && unchanged != nullptr) return {WholeFile::changed, {}, {}};

  // A replacement is private until it has the old file's permissions.
  const std::string stem = temporaryStem(target.base);
  const int fd = createTemporary(target.folder, target.shownFolder, stem, exists ? 0600 : 0666);
  if (fd < 0 && errno == EEXIST) {
    return {WholeFile::failed,
            "no free temporary name (" + stem + "-0 to " + stem + "-999 are taken)",
            {}};
  }
  if (fd < 0) return failedWith(errno);
  if (!fillTemporary(fd, bytes, exists ? &old : nullptr)) {
    const int error = errno;
    ::close(fd);
    return abandon(failedWith(error));
  }
  // Linux releases the descriptor even when close reports EINTR, and the
  // data is on disk already.
  if (::close(fd) != 0 && errno != EINTR) return abandon(failedWith(errno));

  // The last look, as close to the move as it can be; what another program
  // writes between the two is lost to the move.
  if (unchanged != nullptr && !stillHolds(target, *unchanged)) {
    const int error = errno;
    return abandon(error == 0 ? WholeFileResult{WholeFile::changed, {}, {}} : failedWith(error));
  }
  // From here to the end the stops wait: the file is either the old one or,
  // once the move is done, the new one for good.
  sigset_t previous;
  if (!holdStops(&previous)) return abandon(failedWith(errno));
  WholeFileResult result;
  const int moved = replace ? moveIntoPlace(target.folder, target.base)
                            : moveIntoPlaceAlone(target.folder, target.base, result);
  if (moved != 0) {
    const int error = errno;
    releaseStops(previous);
    return abandon(error == EEXIST && !replace ? WholeFileResult{WholeFile::exists, {}, {}}
                                               : failedWith(error));
  }
  temporaryArmed = 0;
  flushFolder(target, result);
  return result;
}

}  // namespace

void armWholeFileStops(const WholeFileWriter& named) {
  writer = named;
  (void)std::snprintf(programName, sizeof programName, "%.*s",
                      static_cast<int>(named.program.size()), named.program.data());
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  // A file size limit fails the write; a closed standard output is a
  // failed write, not a signal.
  action.sa_handler = SIG_IGN;
  (void)::sigaction(SIGXFSZ, &action, nullptr);
  (void)::sigaction(SIGPIPE, &action, nullptr);
  action.sa_handler = onStop;
  for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kStopSignals) {
    // A stop ignored from the start (nohup, a shell's background job) stays
    // ignored.
    struct sigaction inherited {};
    if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    (void)::sigaction(signal, &action, nullptr);
  }
}

WholeFileResult writeWholeFile(const std::string& path, std::string_view bytes, bool replace,
                               const std::string_view* unchanged) {
  const PathParts parts = splitPath(path);
  if (parts.name.empty() || parts.name == "." || parts.name == "..") {
    // A name that can only be a folder.
    struct stat info {};
    if (again([&] { return ::lstat(path.c_str(), &info); }) != 0) return failedWith(errno);
    return {WholeFile::notRegular, {}, {}};
  }
  bool flushable = true;
  const int folder = openFolder(parts.folder.empty() ? "." : parts.folder, flushable);
  if (folder < 0) return failedWith(errno);
  Target target{folder, parts.name, parts.folder, flushable};
  WholeFileResult result = writeInFolder(target, bytes, replace, unchanged);
  if (::close(folder) != 0 && errno != EINTR && result.outcome == WholeFile::written) {
    result.outcome = WholeFile::unflushed;
    result.reason = reasonOf(errno);
  }
  return result;
}

bool randomBits(std::uint64_t& value, std::string& reason) {
  unsigned char bytes[sizeof value];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    // The system call itself, not the C library's wrapper, which may draw
    // from the vDSO: the seed then comes from the kernel, or its failure is
    // seen, the same with every C library.
    const long n = ::syscall(SYS_getrandom, bytes + got, sizeof bytes - got, 0U);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == ENOSYS) {
      // A kernel without the call: its device.
      const int fd = again([] { return ::open("/dev/urandom", O_RDONLY | O_CLOEXEC | O_NOCTTY); });
      if (fd < 0) break;
      while (got < sizeof bytes) {
        const ssize_t r = ::read(fd, bytes + got, sizeof bytes - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
          if (r == 0) errno = EIO;
          break;
        }
        got += static_cast<std::size_t>(r);
      }
      const int error = errno;
      ::close(fd);
      errno = error;
      break;
    }
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got < sizeof bytes) {
    reason = reasonOf(errno);
    return false;
  }
  value = 0;
  for (const unsigned char byte : bytes) value = value << 8U | byte;
  return true;
}

}  // namespace duke::platform
