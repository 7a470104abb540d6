// The seam's services for a program that reports a failure in the system's
// words instead of stopping with a code: a file written whole or not at
// all, the stops that take its temporary file away, and a seed from the
// system's random source. Its checked streams are in raw_file.hpp. One
// implementation per system (platform/posix, platform/windows).
#pragma once

#include <cstddef>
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
  changed,     // replacing only what was read, and the file no longer holds it
};

struct WholeFileResult {
  WholeFile outcome = WholeFile::written;
  std::string reason;    // failed: the system's reason, or that no temporary name was free
  std::string leftover;  // a temporary file that could not be removed, and why; else empty
};

// Who writes, as the writer's messages and temporary names say it.
struct WholeFileWriter {
  std::string_view program;  // starts the line a stop writes: "PROGRAM: cannot remove ..."
  std::string_view stem;     // temporary names are ".NAME.STEM-N", or ".STEM-N" for a long NAME
  // A file's name as a message shows it (its control bytes escaped); the
  // temporary name in a leftover and in a stop's line goes through it.
  std::string (*shown)(std::string_view name);
};

// What a temporary name ".NAME.STEM-N" adds to NAME and the stem: the two
// dots and "-999" at most. A NAME that leaves no room for them within the
// system's longest name falls back to ".STEM-N".
inline constexpr std::size_t kTemporaryNameAdded = 6;

// Writes bytes as the file at path, whole or not at all. The bytes go to a
// new temporary file beside it (named as above, created exclusively,
// never following or truncating what is there), flushed to disk, then
// moved into place in one step that refuses an existing file unless
// replace is given; the folder is flushed after. With replace, only a
// plain file is replaced (never a link, a folder, a device or a FIFO). The
// new file keeps what the replaced one said of who may change it: on POSIX
// its permissions, and its owner and group where the system lets the
// program set them (a group it may not set gets no access); on Windows its
// read-only attribute (taken off the old file just before the move, which
// Windows refuses onto a read-only file, and put back if the move fails). With unchanged (and
// replace), the file is replaced only while it still holds those bytes, read again just before the
// move; else nothing is written and the outcome is changed. A failed check is a failure, never
// taken for absence. Not reentrant: one call at a time, after armWholeFileStops.
[[nodiscard]] WholeFileResult writeWholeFile(const std::string& path, std::string_view bytes,
                                             bool replace,
                                             const std::string_view* unchanged = nullptr);

// Arms the stops for a program that writes with writeWholeFile, and names
// the writer (kept for the program's run: program and stem must outlive
// it): the interrupt key, a terminate or a hang-up removes the temporary
// file being written (a failed removal is said on standard error) and ends
// the program with 255; the file keeps what it had. A stop the program was
// started with ignored (nohup) stays ignored. A signal that comes once the
// new file is in place waits, and the program ends as it would have. A
// file size limit fails the write instead of killing the program.
void armWholeFileStops(const WholeFileWriter& writer);

// 64 bits from the system's random source; false with the reason.
[[nodiscard]] bool randomBits(std::uint64_t& value, std::string& reason);

}  // namespace duke::platform
