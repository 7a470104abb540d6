// The seam's file calls: the one place where a file meets the system. The
// declarations here have one implementation per system (platform/posix,
// platform/windows), chosen by the build; everything above them is one code.
//
// These calls know nothing of the screen. The kit's files reach them only
// through SystemFile (files/system_file.hpp), which hands pending screen
// output to the display before each call, since any of them may wait;
// dukeview, which has no screen and never waits, through ReadOnlyFile and
// StandardOutput (files/read_only_file.hpp, files/standard_output.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/error_codes.hpp"

namespace duke::platform {

// An open file: a descriptor on POSIX, a HANDLE's value on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Creates the file or truncates it in place (following a symlink, as any
// open does) with ordinary attributes, open for writing at its start. Never
// a new file renamed over the old one.
[[nodiscard]] IoResult createFile(const char* name, FileHandle& file);

// Opens the file for writing as createFile does, and fails as it would (a
// folder of the name, a read-only file or folder), but keeps the bytes of a
// file that exists, and closes it again: a missing file is made, empty.
// holdsBytes tells whether the file holds any. For a file written only
// later, so that it stays as it was until then.
[[nodiscard]] IoResult openFileKeepingBytes(const char* name, bool& holdsBytes);

// Opens an existing file for reading only, without waiting for a writer
// (a FIFO). mayWait tells that it is not a plain file, so a read may wait.
[[nodiscard]] IoResult openFileForReading(const char* name, FileHandle& file, bool& mayWait);

// Reads at most into.size() bytes into the front of into; got is 0 at the
// end of the data. With mayWait the read first waits for bytes with the
// interrupt let through: kInterrupted when the interrupt key ended the
// wait. Bytes already waiting are read even with a request pending.
[[nodiscard]] IoResult readFile(FileHandle file, std::span<std::uint8_t> into, bool mayWait,
                                std::size_t& got);

// One system write of all the bytes; fewer written is kDiskWriteError.
[[nodiscard]] IoResult writeFile(FileHandle file, std::span<const std::uint8_t> bytes);

// Closes the file; file is kNoFile afterwards, even when the close failed.
[[nodiscard]] IoResult closeFile(FileHandle& file);

// Closes without a report: a file object going away while still open.
void discardFile(FileHandle& file) noexcept;

// The program's own streams, for the error report and the plain screen of a
// run without a console. Writes all of the bytes, going on after a signal
// cuts a write short; a stream that is gone is left alone (the exit status
// still tells).
enum class Stream { output, error };
void writeStream(Stream stream, std::string_view bytes) noexcept;

// Text for a person (usage, version, complaints) in UTF-8 with LF line ends,
// on one of the program's streams as this system shows text: as it stands on
// POSIX; on Windows with CR LF line ends, and on a console as its characters
// (WriteConsoleW), elsewhere (a file, a pipe) as UTF-8.
// True when the stream took all of it; else false, with the system's reason
// in *reason when given.
bool writeText(Stream stream, std::string_view text, std::string* reason = nullptr) noexcept;

// writeStream, checked: false with the system's reason when the stream did
// not take all of the bytes (a full disk, a closed pipe).
[[nodiscard]] bool writeStreamChecked(Stream stream, std::string_view bytes,
                                      std::string& reason) noexcept;

// For dukeview, which looks at files and reports a failure instead of
// stopping. Each false result leaves the system's own reason in error.
enum class PathKind { missing, plain, folder, other };

// What the path names, a symbolic link followed: missing when nothing is
// there (no such file, or a part of the path that is no folder).
[[nodiscard]] bool kindOfPath(const std::string& path, PathKind& kind, std::string& error);

// Opens a plain file for reading, never waiting, and tells its size. A
// missing file sets kind to missing; a folder or anything else that is no
// plain file (a FIFO, a device) is closed again and refused with "is a
// directory" or "not a regular file".
[[nodiscard]] bool openPlainFile(const std::string& path, FileHandle& file, PathKind& kind,
                                 std::uint64_t& size, std::string& error);
// At most into.size() bytes from the file's position; got is 0 at its end.
[[nodiscard]] bool readPlainFile(FileHandle file, std::span<std::uint8_t> into, std::size_t& got,
                                 std::string& error);
// Back to the file's first byte.
[[nodiscard]] bool rewindPlainFile(FileHandle file, std::string& error);

}  // namespace duke::platform
