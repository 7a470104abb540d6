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

#include "files/platform/posix/wait.hpp"
#include "files/shown_name.hpp"

namespace duke::platform {

namespace {

// The temporary file the stops remove, in storage they can read from a
// signal handler: set and cleared only with the stops' signals blocked.
volatile std::sig_atomic_t temporaryArmed = 0;
int temporaryFolder = AT_FDCWD;
char temporaryName[NAME_MAX + 1];
// As the user gave the folder, for the message (control bytes escaped).
char temporaryShown[PATH_MAX + NAME_MAX + 2];
char programName[32] = "dukemap";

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

// The temporary names' stem: "-N" follows. A name too long to take the
// prefix and suffix falls back to a short one.
std::string temporaryStem(const std::string& base) {
  return base.size() + 16 > NAME_MAX ? std::string(".dukemap") : "." + base + ".dukemap";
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
      const std::string shown = duke::shownName(shownFolder + name);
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

}  // namespace

void armWholeFileStops() {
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

WholeFileResult writeWholeFile(const std::string& path, std::string_view bytes, bool replace) {
  const std::size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string shownFolder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  if (base.empty() || base == "." || base == "..") {
    // A name that can only be a folder.
    struct stat info {};
    if (again([&] { return ::lstat(path.c_str(), &info); }) != 0) return failedWith(errno);
    return {WholeFile::notRegular, {}, {}};
  }
  bool flushable = true;
  const int folder = openFolder(shownFolder.empty() ? "." : shownFolder, flushable);
  if (folder < 0) return failedWith(errno);
  struct FolderCloser {
    int fd;
    ~FolderCloser() {
      if (fd >= 0) ::close(fd);
    }
  } closer{folder};

  struct stat old {};
  bool exists = true;
  if (again([&] { return ::fstatat(folder, base.c_str(), &old, AT_SYMLINK_NOFOLLOW); }) != 0) {
    if (errno != ENOENT) return failedWith(errno);
    exists = false;
  }
  // Something --force would refuse is said to be so with or without it.
  if (exists && !S_ISREG(old.st_mode)) return {WholeFile::notRegular, {}, {}};
  if (exists && !replace) return {WholeFile::exists, {}, {}};

  // A replacement is private until it has the old file's permissions.
  const std::string stem = temporaryStem(base);
  const int fd = createTemporary(folder, shownFolder, stem, exists ? 0600 : 0666);
  if (fd < 0 && errno == EEXIST) {
    return {WholeFile::failed,
            "no free temporary name (" + stem + "-0 to " + stem + "-999 are taken)",
            {}};
  }
  if (fd < 0) return failedWith(errno);
  bool done = true;
  if (exists) {
    // The old file's owner and group, whatever the new one got (a
    // set-group-ID folder gives its own group): root sets both; a user sets
    // the group, and where the system refuses it (a group the user is not
    // in) keeps the group out instead, so no group gains access that the
    // old file did not give it. Always asked, not looked at first: one call
    // the same on every system.
    mode_t mode = old.st_mode & 07777;
    if (::geteuid() == 0) {
      done = again([&] { return ::fchown(fd, old.st_uid, old.st_gid); }) == 0;
    } else if (again([&] { return ::fchown(fd, static_cast<uid_t>(-1), old.st_gid); }) != 0) {
      if (errno == EPERM)
        mode &= ~static_cast<mode_t>(070);
      else
        done = false;
    }
    done = done && again([&] { return ::fchmod(fd, mode); }) == 0;
  }
  done = done && posix::writeAll(fd, bytes) && again([&] { return ::fsync(fd); }) == 0;
  if (!done) {
    const int error = errno;
    ::close(fd);
    return abandon(failedWith(error));
  }
  // Linux releases the descriptor even when close reports EINTR, and the
  // data is on disk already.
  if (::close(fd) != 0 && errno != EINTR) return abandon(failedWith(errno));

  // From here to the end the stops wait: the file is either the old one or,
  // once the move is done, the new one for good.
  sigset_t previous;
  if (!holdStops(&previous)) return abandon(failedWith(errno));
  WholeFileResult result;
  const int moved =
      replace ? again([&] { return ::renameat(folder, temporaryName, folder, base.c_str()); })
              : moveIntoPlaceAlone(folder, base, result);
  if (moved != 0) {
    const int error = errno;
    releaseStops(previous);
    return abandon(error == EEXIST && !replace ? WholeFileResult{WholeFile::exists, {}, {}}
                                               : failedWith(error));
  }
  temporaryArmed = 0;
  // The folder's entry on disk too; a file system that cannot flush a
  // folder says EINVAL, and has nothing more to flush.
  if (flushable && again([&] { return ::fsync(folder); }) != 0 && errno != EINVAL) {
    result.outcome = WholeFile::unflushed;
    result.reason = reasonOf(errno);
  }
  closer.fd = -1;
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
