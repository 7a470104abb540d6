// Test helpers: a scratch game folder, headless runs of the programs, and
// the error report they end with.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/bytes.hpp"
#include "support/exec_program.hpp"

namespace duke::testing {

// A fresh temporary directory, removed with everything in it at the end.
class GameFolder {
 public:
  GameFolder() {
#ifdef _WIN32
    // No mkdtemp: a new name from a counter and the clock until one is free.
    static unsigned serial = 0;
    const auto stamp = static_cast<unsigned long long>(std::time(nullptr));
    for (;;) {
      path_ = fs::temp_directory_path() /
              ("dukegame." + std::to_string(stamp) + "." + std::to_string(++serial));
      if (fs::create_directory(path_)) break;
    }
#else
    std::string pattern = (fs::temp_directory_path() / "dukegame.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
#endif
  }
  ~GameFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  [[nodiscard]] const fs::path& path() const { return path_; }
  [[nodiscard]] fs::path operator/(const std::string& name) const { return path_ / name; }
  void put(const std::string& name, std::string_view bytes) const {
    writeBytes(path_ / name, bytes);
  }
  [[nodiscard]] Bytes get(const std::string& name) const { return readBytes(path_ / name); }
  [[nodiscard]] bool has(const std::string& name) const { return fs::exists(path_ / name); }
  void putBundledMap() const { fs::copy_file(BUNDLED_MAP_PATH, path_ / "MAPDATA.DAT"); }
  // The names of everything in the folder, sorted.
  [[nodiscard]] std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path path_;
};

// The two programs that write a game, for the tables that run both.
enum class Program { init, edit };

inline std::string pathOf(Program program) {
  return program == Program::init ? DUKEINIT_PATH : DUKEDIT_PATH;
}

inline std::string nameOf(Program program) {
  return program == Program::init ? "dukeinit" : "dukedit";
}

// How a test parameter holding a program prints in ctest's list.
inline void PrintTo(Program program, std::ostream* os) { *os << nameOf(program); }

#ifndef _WIN32
struct RunResult {
  int exitCode = -1;  // 128 + signal when killed
  std::string out;    // standard output
  std::string err;    // standard error
};

struct RunOptions {
  std::vector<std::string> args;     // after the program's name
  std::optional<std::string> input;  // standard input; /dev/null when absent
  std::function<void()> inChild;     // after fork, in the folder, before exec
  std::vector<std::string> env = {"LC_ALL=C.UTF-8"};
};

// Runs a program in the folder with no controlling terminal (its own
// session), standard output and error captured apart.
inline RunResult runHeadless(const std::string& program, const fs::path& folder,
                             const RunOptions& options = {}) {
  // A program that exits without reading all its input closes the pipe
  // under the write below: that is an EPIPE for the loop, not the death of
  // the test.
  static const bool pipeSignalIgnored = [] {
    signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)pipeSignalIgnored;
  int out[2], err[2], in[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe");
  }
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    setsid();  // no controlling terminal: /dev/tty gives ENXIO
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (options.input) {
      dup2(in[0], 0);
    } else {
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, 0);
    }
    close_range(3, ~0U, 0);
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_DFL);  // as a shell would start it
    if (chdir(folder.c_str()) != 0) _exit(127);
    if (options.inChild) options.inChild();
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    for (const auto& e : options.env) putenv(const_cast<char*>(e.c_str()));
    execProgram(argv);
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  close(in[0]);
  RunResult result;
  std::string_view toSend = options.input ? std::string_view(*options.input) : std::string_view();
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  if (toSend.empty()) {
    close(in[1]);
    in[1] = -1;
  }
  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    struct pollfd p[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    if (poll(p, in[1] >= 0 ? 3 : 2, -1) < 0) continue;
    // Takes what a pipe holds; false once it is closed.
    const auto drain = [](int fd, std::string& into) {
      char buf[65536];
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) return false;
      into.append(buf, static_cast<std::size_t>(n));
      return true;
    };
    if (outOpen && (p[0].revents & (POLLIN | POLLHUP))) outOpen = drain(out[0], result.out);
    if (errOpen && (p[1].revents & (POLLIN | POLLHUP))) errOpen = drain(err[0], result.err);
    if (in[1] >= 0 && (p[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(in[1], toSend.data(), toSend.size());
      if (n > 0) toSend.remove_prefix(static_cast<std::size_t>(n));
      if (n < 0 && errno != EAGAIN) toSend = {};
      if (toSend.empty()) {
        close(in[1]);
        in[1] = -1;
      }
    }
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}
#endif

// The line of the error report, "Runtime error 005 at 1A2B:0042." and its
// end, as the programs write it; what stands before it on the line, for a
// terminal row. A negative code matches any. Group 1 is the location.
inline std::regex reportLine(int code, const std::string& before = "",
                             const std::string& end = "\r\n") {
  char number[16] = "[0-9]{3}";
  if (code >= 0) std::snprintf(number, sizeof number, "%03d", code);
  return std::regex(before + "Runtime error " + number + " at ([0-9A-F]{4}:[0-9A-F]{4})\\." + end);
}

// Standard output of a stop: the report line for the code and nothing else.
inline bool isReport(const std::string& out, int code) {
  return std::regex_match(out, reportLine(code));
}

}  // namespace duke::testing
