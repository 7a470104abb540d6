// The seam's services for dukemap, which reports a failure in the system's
// words instead of stopping with a code: a file written whole or not at
// all, the stops that take its temporary file away, and a seed from the
// system's random source. Its checked streams are in raw_file.hpp. One
// implementation per system (platform/posix, platform/windows).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/platform/raw_file.hpp"

namespace duke::platform {

enum class WholeFile {
  written,     // the file holds the bytes
  exists,      // a plain file exists and replacing it was not asked for
  notRegular,  // something other than a plain file stands at the name, replace or not
  failed,      // a call failed: reason
  unflushed,   // the file holds the bytes, but the folder's flush failed: reason
};

struct WholeFileResult {
  WholeFile outcome = WholeFile::written;
  std::string reason;    // failed: the system's reason, or that no temporary name was free
  std::string leftover;  // a temporary file that could not be removed, and why; else empty
};

// Writes bytes as the file at path, whole or not at all. The bytes go to a
// new temporary file beside it (".NAME.dukemap-N", created exclusively,
// never following or truncating what is there), flushed to disk, then
// moved into place in one step that refuses an existing file unless
// replace is given; the folder is flushed after. With replace, only a
// plain file is replaced (never a link, a folder, a device or a FIFO), and
// the new file takes its permissions (and owner and group, where the system
// lets the program set them; a group it may not set gets no access). A failed check is a failure,
// never taken for absence. Not reentrant: one call at a time, after armWholeFileStops.
[[nodiscard]] WholeFileResult writeWholeFile(const std::string& path, std::string_view bytes,
                                             bool replace);

// Arms the stops for a program that writes with writeWholeFile: the
// interrupt key, a terminate or a hang-up removes the temporary file being
// written (a failed removal is said on standard error) and ends the
// program with 255; the file keeps what it had. A stop the program was
// started with ignored (nohup) stays ignored. A signal that comes once
// the new file is in place waits, and the program ends as it would have.
// A file size limit fails the write instead of killing the program.
void armWholeFileStops();

// 64 bits from the system's random source; false with the reason.
[[nodiscard]] bool randomBits(std::uint64_t& value, std::string& reason);

}  // namespace duke::platform
