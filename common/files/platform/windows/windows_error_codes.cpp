#include "files/platform/windows/windows_error_codes.hpp"

namespace duke::platform::win32 {

namespace {

// The system's own numbers for the cases the table names (winerror.h), so
// the table is plain numbers that can be checked on any system.
constexpr unsigned long kErrorFileNotFound = 2;
constexpr unsigned long kErrorPathNotFound = 3;
constexpr unsigned long kErrorTooManyOpenFiles = 4;
constexpr unsigned long kErrorAccessDenied = 5;
constexpr unsigned long kErrorInvalidHandle = 6;
constexpr unsigned long kErrorNotEnoughMemory = 8;
constexpr unsigned long kErrorOutOfMemory = 14;
constexpr unsigned long kErrorWriteProtect = 19;  // 19..31: the device errors, in their order
constexpr unsigned long kErrorGenFailure = 31;
constexpr unsigned long kErrorHandleDiskFull = 39;
constexpr unsigned long kErrorFileExists = 80;
constexpr unsigned long kErrorDiskFull = 112;
constexpr unsigned long kErrorInvalidName = 123;
constexpr unsigned long kErrorBadPathname = 161;
constexpr unsigned long kErrorAlreadyExists = 183;
constexpr unsigned long kErrorFileTooLarge = 223;
constexpr unsigned long kErrorFilenameExcedRange = 206;
constexpr unsigned long kErrorDirectory = 267;
constexpr unsigned long kErrorOperationAborted = 995;
constexpr unsigned long kErrorUserMappedFile = 1224;
constexpr unsigned long kErrorCantResolveFilename = 1921;

}  // namespace

IoResult codeForSystemError(unsigned long error, FileOperation operation) {
  switch (error) {
    case 0:
      return kGeneralFailure;  // a failure without a reason is still a failure
    case kErrorOperationAborted:
      return kInterrupted;
    case kErrorFileNotFound:
      // Our names have no folder part, so a create that finds no file (a
      // dangling link into a missing folder) finds no path, as on Linux.
      return operation == FileOperation::create ? kPathNotFound : kFileNotFound;
    // The codes of the report are the system's own numbers for them.
    case kErrorPathNotFound:
    case kErrorTooManyOpenFiles:
    case kErrorAccessDenied:
    case kErrorInvalidHandle:
      return static_cast<IoResult>(error);
    case kErrorInvalidName:
    case kErrorBadPathname:
    case kErrorFilenameExcedRange:
    case kErrorDirectory:
    case kErrorCantResolveFilename:
      return kPathNotFound;
    case kErrorFileExists:
    case kErrorAlreadyExists:
    case kErrorUserMappedFile:
      return kAccessDenied;
    case kErrorDiskFull:
    case kErrorHandleDiskFull:
      // As on Linux: a create that finds no room for a new file is refused
      // as on a full directory; only a write can come up short.
      return operation == FileOperation::create ? kAccessDenied : kDiskWriteError;
    case kErrorFileTooLarge:
      return kDiskWriteError;  // as EFBIG on Linux: a file size limit
    case kErrorNotEnoughMemory:
    case kErrorOutOfMemory:
      return kGeneralFailure;
    default:
      // The device errors, write-protected disk to general failure, are
      // 150 plus their place in that run.
      if (error >= kErrorWriteProtect && error <= kErrorGenFailure) {
        return kDeviceErrorBase + static_cast<IoResult>(error - kErrorWriteProtect);
      }
      return passedOnCode(static_cast<long>(error));
  }
}

}  // namespace duke::platform::win32
