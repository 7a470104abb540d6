// The seam's file calls: the one place where a file meets the system. The
// declarations here have one implementation per system (platform/posix,
// platform/windows), chosen by the build; everything above them is one code.
//
// These calls know nothing of the screen. The kit's files reach them only
// through SystemFile (files/system_file.hpp), which hands pending screen
// output to the display before each call, since any of them may wait.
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

// For dukeview, which reports instead of stopping: the whole of a plain
// file, never waiting (a FIFO, a device or a folder is refused); false with
// the reason in error: the system's own text, "is a directory" or "not a
// regular file".
[[nodiscard]] bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                                 std::string& error);
// True when the path names a plain file (a symlink to one counts).
[[nodiscard]] bool isRegularFile(const std::string& path);

}  // namespace duke::platform
