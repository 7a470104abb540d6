// dukeview's results on standard output: buffered, every write checked. The
// first failure is kept with its reason and later text is dropped, so the
// program can say so once and end with its failure status.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace duke {

class StandardOutput {
 public:
  static constexpr std::size_t kBufferSize = 65536;

  StandardOutput() = default;
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  void write(std::string_view text);
  // Everything written so far handed to the system; false when any of it
  // could not be written.
  [[nodiscard]] bool flush();
  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] const std::string& reason() const { return reason_; }

  // Whether standard output is a terminal (on Windows any console), and
  // whether it shows code page 437 as Unicode: the locale's answer, and on
  // Windows also a console, which is written as its characters.
  [[nodiscard]] static bool isTerminal();
  [[nodiscard]] static bool showsUnicode();

 private:
  std::string buffer_;
  bool failed_ = false;
  std::string reason_;
};

}  // namespace duke
