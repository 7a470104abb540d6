// The one table from errno to the program's codes, for every errno that
// open, read, write and close can give on Linux for the calls the programs
// make (create: O_WRONLY|O_CREAT|O_TRUNC; open for reading: O_RDONLY).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "files/platform/posix/errno_codes.hpp"

namespace {

using duke::FileOperation;
using duke::IoResult;
using duke::platform::posix::codeForErrno;

constexpr IoResult kNotReturned = 0;  // the call does not give this errno
constexpr IoResult kStop = duke::kInterrupted;

struct ErrnoRow {
  int error;
  const char* why;
  // Expected code per operation: create, openForReading, read, write, close.
  IoResult create, openForReading, read, write, close;
};

void PrintTo(const ErrnoRow& row, std::ostream* os) { *os << strerrorname_np(row.error); }

// clang-format off
const ErrnoRow kErrnoRows[] = {
  //  errno         why                                         create openRd read write close
  {ENOENT,       "missing file / current directory gone",       3,     2,     0,    0,    0},
  {ENOTDIR,      "a path component is no directory",            3,     3,     0,    0,    0},
  {ENAMETOOLONG, "name too long",                               3,     3,     0,    0,    0},
  {ELOOP,        "symlink loop",                                3,     3,     0,    0,    0},
  {EMFILE,       "descriptor limit of the process",             4,     4,     0,    0,    0},
  {ENFILE,       "descriptor limit of the system",              4,     4,     0,    0,    0},
  {EACCES,       "permission bits",                             5,     5,     0,    0,    0},
  {EPERM,        "immutable / sealed file",                     5,     5,     0,    5,    0},
  {EISDIR,       "a directory of that name",                    5,     5,     5,    0,    0},
  {EROFS,        "read-only file system",                       5,     0,     0,    0,    0},
  {ETXTBSY,      "a running program's file",                    5,     0,     0,    0,    0},
  {EBUSY,        "device busy",                                 5,     5,     0,    0,    0},
  {EEXIST,       "exclusive create",                            5,     0,     0,    0,    0},
  {EBADF,        "not an open descriptor",                      0,     0,     6,    6,    6},
  {ENOSPC,       "disk full (create: no room for a new file)",  5,     0,     0,    101,  101},
  {EDQUOT,       "quota exhausted",                             5,     0,     0,    101,  101},
  {EFBIG,        "file size limit",                             101,   101,   0,    101,  0},
  {EINTR,        "a signal cut the call short",                 kStop, kStop, kStop, kStop, kStop},
  {ENXIO,        "socket or absent device",                     152,   152,   0,    0,    0},
  {ENODEV,       "device file without its device",              152,   152,   0,    0,    0},
  {EOPNOTSUPP,   "file system cannot do it",                    153,   153,   0,    0,    0},
  {EINVAL,       "request the file refuses",                    155,   155,   155,  155,  0},
  {EIO,          "the device failed",                           0,     0,     162,  162,  162},
  {EAGAIN,       "would block (lease, non-blocking device)",    162,   162,   162,  162,  0},
  {ENOMEM,       "kernel out of memory",                        162,   162,   0,    0,    0},
  {EOVERFLOW,    "file too large for the call",                 162,   162,   0,    0,    0},
  {ESTALE,       "network file handle gone",                    162,   162,   162,  162,  162},
  // No table entry: passed on as the system gave it.
  {EFAULT,       "bad buffer address",                          14,    14,    14,   14,   0},
  {EPIPE,        "pipe without a reader",                       0,     0,     0,    32,   0},
  {EDESTADDRREQ, "unconnected socket",                          0,     0,     0,    89,   0},
};
// clang-format on

class ErrnoCodes : public ::testing::TestWithParam<ErrnoRow> {};

TEST_P(ErrnoCodes, MapsToTheProgramsCodePerOperation) {
  const ErrnoRow& row = GetParam();
  const std::pair<FileOperation, IoResult> perOperation[] = {
      {FileOperation::create, row.create}, {FileOperation::openForReading, row.openForReading},
      {FileOperation::read, row.read},     {FileOperation::write, row.write},
      {FileOperation::close, row.close},
  };
  for (const auto& [operation, expected] : perOperation) {
    if (expected == kNotReturned) continue;
    EXPECT_EQ(codeForErrno(row.error, operation), expected)
        << row.why << ", operation " << static_cast<int>(operation);
  }
}

INSTANTIATE_TEST_SUITE_P(Linux, ErrnoCodes, ::testing::ValuesIn(kErrnoRows), [](const auto& info) {
  return std::string(strerrorname_np(info.param.error));
});

// Whatever errno comes, the result is a failure that a report and an exit
// status can carry: never 0 (that would pass the check), never above 255.
TEST(ErrnoCodesAll, EveryErrnoGivesAReportableFailure) {
  for (const FileOperation operation :
       {FileOperation::create, FileOperation::openForReading, FileOperation::read,
        FileOperation::write, FileOperation::close}) {
    for (int error = 0; error <= 4096; ++error) {
      const IoResult code = codeForErrno(error, operation);
      if (error == EINTR) {
        EXPECT_EQ(code, kStop);
        continue;
      }
      EXPECT_GE(code, 1) << "errno " << error;
      EXPECT_LE(code, 255) << "errno " << error;
    }
  }
}

}  // namespace
