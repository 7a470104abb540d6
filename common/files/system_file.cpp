/*
 * Passes file operations to the platform layer, flushing the screen before each one, and keeps the
 * open file's handle between calls.
 */
#include "files/system_file.hpp"

#include "files/program.hpp"

namespace duke {

IoResult SystemFile::create(const char* name) {
  platform::discardFile(handle_);
  flushScreen();
  return platform::createFile(name, handle_);
}

IoResult SystemFile::openKeepingBytes(const char* name, bool& holdsBytes) {
  // Static, so a file this object has open is untouched.
  flushScreen();
  return platform::openFileKeepingBytes(name, holdsBytes);
}

IoResult SystemFile::openForReading(const char* name) {
  platform::discardFile(handle_);
  flushScreen();
  bool mayWait = false;
  const IoResult result = platform::openFileForReading(name, handle_, mayWait);
  // Kept for read, which passes it on with each call; it belongs to the file just opened.
  mayWait_ = mayWait;
  return result;
}

IoResult SystemFile::read(std::span<std::uint8_t> into, std::size_t& got) {
  flushScreen();
  return platform::readFile(handle_, into, mayWait_, got);
}

IoResult SystemFile::write(std::span<const std::uint8_t> bytes) {
  flushScreen();
  return platform::writeFile(handle_, bytes);
}

IoResult SystemFile::close() {
  flushScreen();
  return platform::closeFile(handle_);
}

}  // namespace duke
