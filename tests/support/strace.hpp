// strace as a fault injector and a window widener (Debian's strace): a
// program's system calls logged by name, one of them failed with an errno
// (inject=CALL:error=E:when=N) or held before it runs (delay_enter), and a
// traced run started without waiting, so that a test can act inside a held
// call. strace counts a call's N from the start of the program, the
// loader's calls included: callsFrom finds where the program's own part
// of a run begins.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/fault_fixtures.hpp"
#include "support/game_folder.hpp"
#include "support/proc.hpp"

namespace duke::testing {

inline constexpr const char* kStrace = "/usr/bin/strace";

// The environment of a traced program: LeakSanitizer cannot work under
// ptrace, so a sanitizer build's leak check is left to its untraced runs.
inline std::vector<std::string> tracedEnvironment() {
  return {"LC_ALL=C.UTF-8", "ASAN_OPTIONS=detect_leaks=0"};
}

// Empty when strace can trace a program here, else the failed call (no
// strace installed, ptrace not permitted in a container).
inline const std::string& straceUnavailable() {
  static const std::string why = [] {
    if (access(kStrace, X_OK) != 0)
      return failedCall("access(/usr/bin/strace)", errno) + " (the Debian package strace)";
    GameFolder scratch;
    RunOptions options;
    options.args = {"-f", "-qq", "-o", "/dev/null", "/bin/true"};
    const RunResult run = runHeadless(kStrace, scratch.path(), options);
    if (run.exitCode == 0) return std::string();
    return "strace /bin/true: exit " + std::to_string(run.exitCode) + ": " +
           run.err.substr(0, run.err.find('\n'));
  }();
  return why;
}

// One call of a run as strace logged it: its name, its count among the
// calls of that name from the start (strace's `when`), and its text.
struct LoggedCall {
  std::string name;
  int when = 0;
  std::string text;
};

// The strace command line for program: the options, then the program.
inline std::vector<std::string> straceArgs(const std::vector<std::string>& options,
                                           const std::string& program,
                                           const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-f", "-qq"};
  all.insert(all.end(), options.begin(), options.end());
  all.push_back(program);
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// Runs program under strace with the options, every call named in calls
// (comma-separated) logged; the run and the calls in order.
inline std::vector<LoggedCall> traceCalls(const std::string& program, const fs::path& folder,
                                          const std::string& calls,
                                          const std::vector<std::string>& options,
                                          const std::vector<std::string>& args,
                                          RunResult* run = nullptr) {
  GameFolder logs;
  const fs::path log = logs / "strace.log";
  std::vector<std::string> all = {"-o", log.string(), "-e", "trace=" + calls};
  all.insert(all.end(), options.begin(), options.end());
  RunOptions how;
  how.args = straceArgs(all, program, args);
  how.env = tracedEnvironment();
  const RunResult result = runHeadless(kStrace, folder, how);
  if (run != nullptr) *run = result;
  std::ifstream in(log);
  std::vector<LoggedCall> logged;
  std::map<std::string, int> seen;
  std::string line;
  while (std::getline(in, line)) {
    // "PID name(arguments) = result", the PID padded with blanks
    const std::size_t start = line.find_first_not_of(' ', line.find(' '));
    const std::size_t open = line.find('(', start);
    if (start == std::string::npos || open == std::string::npos) continue;
    LoggedCall call;
    call.name = line.substr(start, open - start);
    call.when = ++seen[call.name];
    call.text = line.substr(start);
    logged.push_back(call);
  }
  return logged;
}

// The calls from the first whose text starts with marker on.
inline std::vector<LoggedCall> callsFrom(const std::vector<LoggedCall>& calls,
                                         const std::string& marker) {
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].text.rfind(marker, 0) == 0)
      return {calls.begin() + static_cast<long>(i), calls.end()};
  }
  return {};
}

// Runs program under strace with the options, logging nothing.
inline RunResult runTraced(const std::string& program, const fs::path& folder,
                           std::vector<std::string> options, const std::vector<std::string>& args,
                           std::function<void()> inChild = {}) {
  options.insert(options.begin(), {"-o", "/dev/null"});
  RunOptions how;
  how.args = straceArgs(options, program, args);
  how.inChild = std::move(inChild);
  how.env = tracedEnvironment();
  return runHeadless(kStrace, folder, how);
}

// A traced run that goes on while the test acts: started at once in the
// folder, without a terminal; its output kept in files of its own.
class TracedRun {
 public:
  // inChild runs in strace's process before its exec (a signal ignored
  // there stays ignored in the program).
  TracedRun(const std::string& program, const fs::path& folder, std::vector<std::string> options,
            const std::vector<std::string>& args, const std::function<void()>& inChild = {}) {
    options.insert(options.begin(), {"-o", "/dev/null"});
    std::vector<std::string> argv = {kStrace};
    std::vector<std::string> environment = tracedEnvironment();
    for (const std::string& a : straceArgs(options, program, args)) argv.push_back(a);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      setsid();
      const int null = open("/dev/null", O_RDONLY);
      const int out = open((logs_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open((logs_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (null < 0 || out < 0 || err < 0 || dup2(null, 0) < 0 || dup2(out, 1) < 0 ||
          dup2(err, 2) < 0 || chdir(folder.c_str()) != 0)
        _exit(127);
      close_range(3, ~0U, 0);
      if (inChild) inChild();
      std::vector<char*> raw;
      for (auto& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      for (std::string& e : environment) putenv(e.data());
      execv(kStrace, raw.data());
      _exit(127);
    }
  }
  ~TracedRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  TracedRun(const TracedRun&) = delete;
  TracedRun& operator=(const TracedRun&) = delete;

  // The traced program (strace's child); -1 until it is there.
  [[nodiscard]] pid_t tracee() const {
    std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) +
                           "/children");
    pid_t child = -1;
    return children >> child ? child : -1;
  }

  // Waits until the program is inside the call (its number and first
  // argument), held there: it has been seen there for 20 ms on end.
  bool waitInCall(long number, unsigned long long firstArgument) const {
    int looks = 0;
    return waitUntil([&] {
      const pid_t child = tracee();
      const SyscallState state = child > 0 ? syscallOf(child) : SyscallState{};
      // A descriptor is an int: its register's upper half is not its own.
      looks = state.number == number && (state.args[0] & 0xffffffffULL) == firstArgument ? looks + 1
                                                                                         : 0;
      return looks >= 20;
    });
  }

  RunResult finish() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = textOf(readBytes(logs_ / "out"));
    result.err = textOf(readBytes(logs_ / "err"));
    return result;
  }

 private:
  GameFolder logs_;
  pid_t pid_ = -1;
};

}  // namespace duke::testing
