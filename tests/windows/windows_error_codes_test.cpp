// The one table from the system's error codes to the program's codes, for
// the codes CreateFileW, ReadFile, WriteFile and CloseHandle give for the
// calls the programs make.
#include <gtest/gtest.h>

#include <string>

#include "files/platform/windows/windows_error_codes.hpp"

namespace {

using duke::FileOperation;
using duke::IoResult;
using duke::platform::win32::codeForSystemError;

constexpr IoResult kStop = duke::kInterrupted;

struct ErrorRow {
  unsigned long error;
  const char* name;
  // Expected code per operation: create, openForReading, read, write, close.
  IoResult create, openForReading, read, write, close;
};

void PrintTo(const ErrorRow& row, std::ostream* os) { *os << row.name; }

// clang-format off
const ErrorRow kErrorRows[] = {
  //  code  name                                  create openRd read  write close
  // The report's codes are the system's own numbers.
  // A create that finds no file finds no path (a dangling link into a
  // missing folder), as on Linux.
  {2,    "ERROR_FILE_NOT_FOUND",                  3,     2,     2,    2,    2},
  {3,    "ERROR_PATH_NOT_FOUND",                  3,     3,     3,    3,    3},
  {4,    "ERROR_TOO_MANY_OPEN_FILES",             4,     4,     4,    4,    4},
  {5,    "ERROR_ACCESS_DENIED",                   5,     5,     5,    5,    5},
  {6,    "ERROR_INVALID_HANDLE",                  6,     6,     6,    6,    6},
  // Names the system cannot take, as a path not found.
  {123,  "ERROR_INVALID_NAME",                    3,     3,     3,    3,    3},
  {161,  "ERROR_BAD_PATHNAME",                    3,     3,     3,    3,    3},
  {206,  "ERROR_FILENAME_EXCED_RANGE",            3,     3,     3,    3,    3},
  {267,  "ERROR_DIRECTORY",                       3,     3,     3,    3,    3},
  {1921, "ERROR_CANT_RESOLVE_FILENAME",           3,     3,     3,    3,    3},
  // Refusals, as access denied.
  {80,   "ERROR_FILE_EXISTS",                     5,     5,     5,    5,    5},
  {183,  "ERROR_ALREADY_EXISTS",                  5,     5,     5,    5,    5},
  {1224, "ERROR_USER_MAPPED_FILE",                5,     5,     5,    5,    5},
  // A full disk: 101 for a write, as on Linux 5 for a create.
  {112,  "ERROR_DISK_FULL",                       5,     101,   101,  101,  101},
  {39,   "ERROR_HANDLE_DISK_FULL",                5,     101,   101,  101,  101},
  // A file size limit, as EFBIG on Linux.
  {223,  "ERROR_FILE_TOO_LARGE",                  101,   101,   101,  101,  101},
  // The device errors: 150 plus their place from write-protect on.
  {19,   "ERROR_WRITE_PROTECT",                   150,   150,   150,  150,  150},
  {21,   "ERROR_NOT_READY",                       152,   152,   152,  152,  152},
  {23,   "ERROR_CRC",                             154,   154,   154,  154,  154},
  {29,   "ERROR_WRITE_FAULT",                     160,   160,   160,  160,  160},
  {30,   "ERROR_READ_FAULT",                      161,   161,   161,  161,  161},
  {31,   "ERROR_GEN_FAILURE",                     162,   162,   162,  162,  162},
  {8,    "ERROR_NOT_ENOUGH_MEMORY",               162,   162,   162,  162,  162},
  {14,   "ERROR_OUTOFMEMORY",                     162,   162,   162,  162,  162},
  // The interrupted call.
  {995,  "ERROR_OPERATION_ABORTED",               kStop, kStop, kStop, kStop, kStop},
  // No table entry: passed on as the system gave it...
  {32,   "ERROR_SHARING_VIOLATION",               32,    32,    32,   32,   32},
  {33,   "ERROR_LOCK_VIOLATION",                  33,    33,    33,   33,   33},
  {53,   "ERROR_BAD_NETPATH",                     53,    53,    53,   53,   53},
  {87,   "ERROR_INVALID_PARAMETER",               87,    87,    87,   87,   87},
  {225,  "ERROR_VIRUS_INFECTED",                  225,   225,   225,  225,  225},
  // ...unless it means something else here or does not fit three digits.
  {101,  "ERROR_EXCL_SEM_ALREADY_OWNED",          162,   162,   162,  162,  162},
  {103,  "ERROR_TOO_MANY_SEM_REQUESTS",           162,   162,   162,  162,  162},
  {105,  "ERROR_SEM_OWNER_DIED",                  162,   162,   162,  162,  162},
  {157,  "ERROR_DISCARDED",                       162,   162,   162,  162,  162},
  {1450, "ERROR_NO_SYSTEM_RESOURCES",             162,   162,   162,  162,  162},
};
// clang-format on

class WindowsErrorCodes : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(WindowsErrorCodes, MapsToTheProgramsCodePerOperation) {
  const ErrorRow& row = GetParam();
  const std::pair<FileOperation, IoResult> perOperation[] = {
      {FileOperation::create, row.create}, {FileOperation::openForReading, row.openForReading},
      {FileOperation::read, row.read},     {FileOperation::write, row.write},
      {FileOperation::close, row.close},
  };
  for (const auto& [operation, expected] : perOperation) {
    EXPECT_EQ(codeForSystemError(row.error, operation), expected)
        << row.name << ", operation " << static_cast<int>(operation);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsErrorCodes, ::testing::ValuesIn(kErrorRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever code comes, the result is a failure that a report and an exit
// status can carry: never 0 (that would pass the check), never above 255.
TEST(WindowsErrorCodesAll, EveryCodeGivesAReportableFailure) {
  for (const FileOperation operation :
       {FileOperation::create, FileOperation::openForReading, FileOperation::read,
        FileOperation::write, FileOperation::close}) {
    for (unsigned long error = 0; error <= 16000; ++error) {
      const IoResult code = codeForSystemError(error, operation);
      if (error == 995) continue;
      EXPECT_GE(code, 1) << "error " << error;
      EXPECT_LE(code, 255) << "error " << error;
    }
  }
}

}  // namespace
