// What the dukeview fuzz targets share: a folder of their own in memory,
// output kept in a string, and the promise about every byte it holds.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "view/show.hpp"

namespace duke::fuzz {

class StringSink final : public view::TextSink {
 public:
  void write(std::string_view piece) override { text.append(piece); }
  [[nodiscard]] bool stopped() const override { return false; }
  std::string text;
};

// No byte of a file reaches the terminal as a control byte: only the line
// feed ending dukeview's own lines is one.
inline void expectTerminalSafe(std::string_view text, bool lineFeeds) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\n' && lineFeeds) continue;
    if (b < 0x20 || b == 0x7F) std::abort();
  }
}

// JSON is plain printable ASCII with its line feeds.
inline void expectPlainJson(std::string_view text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b != '\n' && (b < 0x20 || b >= 0x7F)) std::abort();
  }
}

// In memory where there is a tmpfs, removed at the end.
inline void enterScratchFolder() {
  static char folder[] = "/dev/shm/dukeviewfuzz.XXXXXX";
  static char fallback[] = "/tmp/dukeviewfuzz.XXXXXX";
  static char* made = nullptr;
  made = mkdtemp(folder);
  if (made == nullptr) made = mkdtemp(fallback);
  if (made == nullptr || chdir(made) != 0) std::abort();
  std::atexit([] {
    for (const char* name : {"GLOB.DAT", "PLAYER.DAT", "COUNTRY.DAT", "MESSAGE.DAT", "MAP.DAT",
                             "GEN.DAT", "NEWS.DAT", "MAPDATA.DAT"}) {
      unlink(name);
    }
    if (made != nullptr) rmdir(made);
  });
}

// Writes the bytes as the file, whole.
inline void putFile(const char* name, std::string_view bytes) {
  FILE* out = std::fopen(name, "wb");
  if (out == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
    std::abort();
  }
  if (std::fclose(out) != 0) std::abort();
}

// Shows the file both ways; each must be safe, whatever it holds.
inline void showBothWays(const std::string& name) {
  for (const bool json : {false, true}) {
    ReadOnlyFile file;
    if (!file.open(name)) return;
    const std::optional<view::GameFile> kind = view::identifyGameFile(name, file.size());
    if (!kind) return;
    StringSink out;
    view::ShowOptions options;
    options.json = json;
    options.unicode = json;  // the readable form in ASCII look-alikes, for a change
    std::string reason;
    (void)view::showGameFile(name, *kind, file, out, options, reason);
    if (json) {
      expectPlainJson(out.text);
    } else {
      expectTerminalSafe(out.text, true);
    }
  }
}

}  // namespace duke::fuzz
