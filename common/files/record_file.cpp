#include "files/record_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace duke {

IoResult createFileForWriting(const char* name, int& fd) {
  // Ordinary attributes: read and write for all, less the umask.
  const int opened = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (opened < 0) return codeForErrno(errno, FileOperation::create);
  fd = opened;
  return kOk;
}

IoResult writeAll(int fd, std::span<const std::uint8_t> bytes) {
  const ssize_t written = ::write(fd, bytes.data(), bytes.size());
  if (written < 0) return codeForErrno(errno, FileOperation::write);
  // A short write is a full disk or a size limit: fewer bytes than asked.
  if (static_cast<std::size_t>(written) != bytes.size()) return kDiskWriteError;
  return kOk;
}

IoResult closeFile(int& fd) {
  const int result = ::close(fd);
  fd = -1;  // closed even when close reports an error
  if (result != 0) return codeForErrno(errno, FileOperation::close);
  return kOk;
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

IoResult RecordFile::create(const char* name, std::uint16_t recordSize) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  recordSize_ = recordSize;
  return createFileForWriting(name, fd_);
}

IoResult RecordFile::writeRecord(std::span<const std::uint8_t> record) {
  if (fd_ < 0) return kFileNotOpen;
  return writeAll(fd_, record.first(std::min<std::size_t>(record.size(), recordSize_)));
}

IoResult RecordFile::close() {
  if (fd_ < 0) return kFileNotOpen;
  return closeFile(fd_);
}

}  // namespace duke
