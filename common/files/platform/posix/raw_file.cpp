#include "files/platform/raw_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/platform/posix/errno_codes.hpp"
#include "files/platform/posix/wait.hpp"

namespace duke::platform {

using posix::codeForErrno;

IoResult createFile(const char* name, FileHandle& file) {
  // Ordinary attributes: read and write for all, less the umask.
  const int opened = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (opened < 0) return codeForErrno(errno, FileOperation::create);
  file = opened;
  return kOk;
}

IoResult openFileKeepingBytes(const char* name, bool& holdsBytes) {
  const int opened = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (opened < 0) return codeForErrno(errno, FileOperation::create);
  struct stat status {};
  holdsBytes = ::fstat(opened, &status) == 0 && status.st_size > 0;
  ::close(opened);  // nothing written: nothing a close could lose
  return kOk;
}

IoResult openFileForReading(const char* name, FileHandle& file, bool& mayWait) {
  // Opened without waiting: a FIFO would otherwise block the open itself
  // until a writer comes, where no interrupt request could be seen. The
  // wait happens before each read instead.
  const int opened = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (opened < 0) return codeForErrno(errno, FileOperation::openForReading);
  struct stat status {};
  const bool failed = ::fstat(opened, &status) != 0;
  // Reads of a plain file never wait, with O_NONBLOCK or without it; only
  // a file that may wait (a FIFO, a device) is put back to blocking reads.
  const bool waits = !failed && !S_ISREG(status.st_mode);
  if (failed || (waits && ::fcntl(opened, F_SETFL, 0) != 0)) {
    const int error = errno;
    ::close(opened);
    return codeForErrno(error, FileOperation::openForReading);
  }
  file = opened;
  mayWait = waits;
  return kOk;
}

IoResult readFile(FileHandle file, std::span<std::uint8_t> into, bool mayWait, std::size_t& got) {
  got = 0;
  const int fd = static_cast<int>(file);
  if (mayWait) {
    const posix::InputWait waited = posix::waitForInput(fd, -1);
    if (waited == posix::InputWait::interrupted) return kInterrupted;
    if (waited == posix::InputWait::failed) return codeForErrno(errno, FileOperation::read);
  }
  const ssize_t n = ::read(fd, into.data(), into.size());
  if (n < 0) return codeForErrno(errno, FileOperation::read);
  got = static_cast<std::size_t>(n);
  return kOk;
}

IoResult writeFile(FileHandle file, std::span<const std::uint8_t> bytes) {
  const ssize_t written = ::write(static_cast<int>(file), bytes.data(), bytes.size());
  if (written < 0) return codeForErrno(errno, FileOperation::write);
  // A short write is a full disk or a size limit: fewer bytes than asked.
  if (static_cast<std::size_t>(written) != bytes.size()) return kDiskWriteError;
  return kOk;
}

IoResult closeFile(FileHandle& file) {
  const int result = ::close(static_cast<int>(file));
  file = kNoFile;  // closed even when close reports an error
  if (result != 0) return codeForErrno(errno, FileOperation::close);
  return kOk;
}

void discardFile(FileHandle& file) noexcept {
  if (file != kNoFile) ::close(static_cast<int>(file));
  file = kNoFile;
}

void writeStream(Stream stream, std::string_view bytes) noexcept {
  posix::writeFully(stream == Stream::output ? STDOUT_FILENO : STDERR_FILENO, bytes);
}

bool writeStreamChecked(Stream stream, std::string_view bytes, std::string& reason) noexcept {
  if (posix::writeAll(stream == Stream::output ? STDOUT_FILENO : STDERR_FILENO, bytes)) return true;
  try {
    reason = std::strerror(errno);
  } catch (...) {
    // No memory for the reason: the failure is still told by the result.
  }
  return false;
}

bool writeText(Stream stream, std::string_view text, std::string* reason) noexcept {
  std::string ignored;
  return writeStreamChecked(stream, text, reason != nullptr ? *reason : ignored);
}

namespace {

PathKind kindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::plain;
  return S_ISDIR(mode) ? PathKind::folder : PathKind::other;
}

bool failed(std::string& error) {
  error = std::strerror(errno);
  return false;
}

}  // namespace

bool kindOfPath(const std::string& path, PathKind& kind, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    kind = kindOfMode(info.st_mode);
    return true;
  }
  if (errno == ENOENT || errno == ENOTDIR) {
    kind = PathKind::missing;
    return true;
  }
  return failed(error);
}

bool openPlainFile(const std::string& path, FileHandle& file, PathKind& kind, std::uint64_t& size,
                   std::string& error) {
  // Without waiting: a FIFO would block the open itself until a writer came.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    kind = errno == ENOENT || errno == ENOTDIR ? PathKind::missing : PathKind::other;
    return failed(error);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int why = errno;
    ::close(fd);
    errno = why;
    kind = PathKind::other;
    return failed(error);
  }
  kind = kindOfMode(info.st_mode);
  if (kind != PathKind::plain) {
    ::close(fd);
    error = kind == PathKind::folder ? "is a directory" : "not a regular file";
    return false;
  }
  file = fd;
  size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

bool readPlainFile(FileHandle file, std::span<std::uint8_t> into, std::size_t& got,
                   std::string& error) {
  got = 0;
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(file), into.data(), into.size());
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return true;
    }
    if (errno != EINTR) return failed(error);
  }
}

bool rewindPlainFile(FileHandle file, std::string& error) {
  return ::lseek(static_cast<int>(file), 0, SEEK_SET) == 0 || failed(error);
}

}  // namespace duke::platform
