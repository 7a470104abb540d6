#include "files/platform/posix/errno_codes.hpp"

#include <cerrno>

namespace duke::platform::posix {

IoResult codeForErrno(int error, FileOperation operation) {
  switch (error) {
    case 0:
      return kGeneralFailure;  // a failure without a reason is still a failure
    case EINTR:
      return kInterrupted;
    case ENOENT:
      // Our names have no directory part, so a create that finds no entry
      // means the current directory itself is gone.
      return operation == FileOperation::openForReading ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EEXIST:
    case EBUSY:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case ENOSPC:
    case EDQUOT:
      // A create that finds no room for a new file is refused as on a full
      // directory; only a write can come up short.
      return operation == FileOperation::create ? kAccessDenied : kDiskWriteError;
    case EFBIG:
      return kDiskWriteError;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM  // Linux: no medium in the drive
    case ENOMEDIUM:
#endif
      return kDeviceErrorBase + 2;  // drive not ready
    case ENOTSUP:
    case ENOTTY:
      return kDeviceErrorBase + 3;  // command not accepted by the device
    case EINVAL:
      return kDeviceErrorBase + 5;  // bad request length
    case ESPIPE:
      return kDeviceErrorBase + 6;  // seek error
#ifdef EMEDIUMTYPE                  // Linux
    case EMEDIUMTYPE:
      return kDeviceErrorBase + 7;  // media type not recognised
#endif
    case EIO:  // the device failed without saying how
    case ENOMEM:
    case EAGAIN:
    case ESTALE:
#ifdef EREMOTEIO  // Linux
    case EREMOTEIO:
#endif
    case EOVERFLOW:
      return kGeneralFailure;
    default:
      return passedOnCode(error);
  }
}

}  // namespace duke::platform::posix
