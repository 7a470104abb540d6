// Test harness: runs a program on a pseudo-terminal of R x C and emulates
// the terminal with libvterm, in process, to read the screen back.
//
// Determinism without sleeps:
//  * Output side: a non-blocking read() on the master that returns EAGAIN
//    first runs tty_buffer_flush_work() in n_tty_read (Linux), so "read until
//    EAGAIN" really collects everything the child wrote before that moment.
//    (poll() alone does NOT flush the pty's flip buffer.)
//  * Input side: the child counts as "waiting for a key" when it is asleep in
//    read(2) on its terminal (/proc/PID/syscall starts with "0 0x<fd>" and
//    /proc/PID/fd/<fd> is our slave) AND its rchar (/proc/PID/io) has grown
//    by every byte we sent since the last idle point, so input still sitting
//    in the kernel's flip buffer cannot be mistaken for idleness.
//  Deadlines only bound a failing test; a passing test never waits for one.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/exec_program.hpp"
#include "support/proc.hpp"

namespace duke::testing {

class PtyScreen {
 public:
  PtyScreen(int rows, int columns) : rows_(rows), columns_(columns) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    state_ = vterm_obtain_state(vt_);
    // Terminal replies (e.g. the answer to ESC[6n) go back to the program.
    vterm_output_set_callback(vt_, &PtyScreen::onOutput, this);
  }
  ~PtyScreen() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (stdoutFd_ >= 0) close(stdoutFd_);
    vterm_free(vt_);
  }

  // Pre-exec hook: runs in the child (after forkpty, before execv): set
  // rlimits, drop capabilities, unshare a mount namespace, mount ...
  std::function<void()> beforeExec;
  // When true, the program's standard output is a pipe read by standardOutput(),
  // apart from the terminal, like "DUKEINIT > out.txt" on the console.
  bool captureStdout = true;
  // The child's LC_ALL: a UTF-8 locale unless a test asks for another.
  std::string locale = "C.UTF-8";
  // Everything the terminal received, byte for byte.
  const std::string& received() const { return received_; }

  void spawn(const std::vector<std::string>& argv, const char* cwd = nullptr) {
    int out[2] = {-1, -1};
    if (captureStdout && pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    struct winsize ws = {};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(columns_);
    char name[128];
    {  // a fresh pty's own defaults, given to the program's terminal explicitly
      int m = -1, sl = -1;
      if (openpty(&m, &sl, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
      tcgetattr(sl, &initial_);
      close(m);
      close(sl);
    }
    pid_ = forkpty(&master_, name, &initial_, &ws);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      if (captureStdout) dup2(out[1], 1);  // dup2 clears O_CLOEXEC on fd 1
      close_range(3, ~0U, 0);    // no inherited fds: fd numbers and EMFILE stay predictable
      signal(SIGXFSZ, SIG_IGN);  // inherited by exec: EFBIG instead of death past RLIMIT_FSIZE
      if (cwd && chdir(cwd) != 0) _exit(127);
      if (beforeExec) beforeExec();
      setenv("TERM", "xterm", 1);
      setenv("LC_ALL", locale.c_str(), 1);
      duke::testing::execProgram(argv);
      _exit(127);
    }
    slaveName_ = name;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (captureStdout) {
      close(out[1]);
      stdoutFd_ = out[0];
      fcntl(stdoutFd_, F_SETFL, fcntl(stdoutFd_, F_GETFL) | O_NONBLOCK);
    }
  }
  // Everything the program wrote to standard output so far.
  const std::string& standardOutput() {
    drainStdout();
    return stdout_;
  }

  // Keys typed by the "user".
  void send(const std::string& bytes) { writeMaster(bytes.data(), bytes.size()); }
  // The interrupt key: SIGINT to the terminal's foreground process group.
  // Where the call is not had (qemu-user passes no TIOCSIG on), the signal
  // goes where the terminal would send it itself.
  void interrupt() {
    if (ioctl(master_, TIOCSIG, SIGINT) != 0) kill(-tcgetpgrp(master_), SIGINT);
  }
  // A signal straight to the program (SIGTERM, SIGHUP, ...).
  void sendSignal(int sig) { kill(pid_, sig); }
  // The settings the terminal had when the program started: compare with
  // terminalSettings() after it ends.
  const struct termios& initialSettings() const { return initial_; }

  // Wait until the program sleeps in read() on its terminal with all sent
  // bytes consumed; then all its output is in the emulator. False on exit/timeout.
  bool waitForKeyWait(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      pump();
      if (checkExited()) return false;
      // Order matters: first see that every sent byte was read (rchar), THEN
      // see the child asleep in read(tty) -- that read began after the input
      // was consumed, so all output for that input was written before it.
      unsigned long long r = bytesRead();
      long fd = blockedReadFd();
      if (r >= rcharGoal_ && fd >= 0 && isOurTerminal(fd)) {
        unsigned long long goal = rcharGoal_;
        pump();  // non-blocking read flushes the output flip buffer
        // Pumping may have produced terminal replies (ESC[6n answer); then go round again.
        if (rcharGoal_ == goal) {
          rcharGoal_ = r;
          return true;
        }
      }
      struct pollfd p = {master_, POLLIN, 0};
      poll(&p, 1, 1);  // just a yield; correctness does not depend on it
    }
    return false;
  }

  // Wait for the program to end; returns its exit status (or -1 on timeout).
  int waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!checkExited()) {
      if (std::chrono::steady_clock::now() >= end) return -1;
      pump();
      struct pollfd p = {master_, POLLIN, 0};
      poll(&p, 1, 1);
    }
    while (pump() > 0) {
    }
    drainStdout();
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }

  // 1-based row text (UTF-8), trailing blanks kept.
  std::string row(int number) const {
    std::string s;
    for (int column = 1; column <= columns_; ++column) appendUtf8(s, cell(number, column));
    return s;
  }
  // 1-based cell: the Unicode code point shown there (' ' when empty).
  uint32_t cell(int row, int column) const {
    VTermScreenCell shown;
    VTermPos pos;
    pos.row = row - 1;
    pos.col = column - 1;
    vterm_screen_get_cell(screen_, pos, &shown);
    return shown.chars[0] ? shown.chars[0] : U' ';
  }
  // 1-based cursor position as the terminal has it.
  std::pair<int, int> cursor() const {  // {row, column}
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    return {pos.row + 1, pos.col + 1};
  }
  pid_t pid() const { return pid_; }
  // The terminal's line discipline settings, as the program left them
  // (on Linux tcgetattr on the master returns the pty's termios).
  struct termios terminalSettings() const {
    struct termios t = {};
    tcgetattr(master_, &t);
    return t;
  }

 private:
  static void onOutput(const char* s, size_t len, void* user) {
    static_cast<PtyScreen*>(user)->writeMaster(s, len);
  }
  void writeMaster(const char* s, size_t n) {
    rcharGoal_ += n;
    while (n) {
      ssize_t w = write(master_, s, n);
      if (w < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN) {
          pump();
          continue;
        }
        return;
      }
      s += w;
      n -= static_cast<size_t>(w);
    }
  }
  // Read everything available (non-blocking) into the emulator.
  void drainStdout() {
    char buf[4096];
    ssize_t n;
    while (stdoutFd_ >= 0 && (n = read(stdoutFd_, buf, sizeof buf)) > 0)
      stdout_.append(buf, static_cast<size_t>(n));
  }
  ssize_t pump() {
    drainStdout();  // a full stdout pipe must never block the program
    ssize_t total = 0;
    char buf[4096];
    for (;;) {
      ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) {
        received_.append(buf, static_cast<size_t>(n));
        vterm_input_write(vt_, buf, static_cast<size_t>(n));
        total += n;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      return total;  // EAGAIN, or EIO once the slave side is gone
    }
  }
  bool checkExited() {
    if (exited_) return true;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return exited_;
  }
  // fd of a read(2) the child is blocked in, or of the one descriptor of a
  // ppoll(2) without a timeout (a key wait that lets the interrupt in
  // atomically), or -1.
  long blockedReadFd() const {
    const SyscallState state = syscallOf(pid_);
    if (state.number == syscalls::kRead) return static_cast<long>(state.args[0]);
    if (!isInputWait(state) || !waitsForOneWithoutLimit(state)) return -1;
    return polledFd(pid_, state);
  }
  bool isOurTerminal(long fd) const {
    const std::string target = fdTarget(pid_, fd);
    return !target.empty() && (slaveName_ == target || target == "/dev/tty");
  }
  unsigned long long bytesRead() const { return bytesReadBy(pid_); }
  static void appendUtf8(std::string& s, uint32_t c) {
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (c >> 18));
      s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  int rows_, columns_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermState* state_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
  std::string slaveName_;
  unsigned long long rcharGoal_ = 0;
  int stdoutFd_ = -1;
  std::string stdout_;
  std::string received_;
  struct termios initial_ = {};
};

}  // namespace duke::testing
