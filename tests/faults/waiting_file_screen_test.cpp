// While a file operation waits (a FIFO, a hung network file system), the
// screen already shows everything the program wrote to it before. Each row
// makes one create, write, read or close of one program truly wait, then
// reads the terminal through libvterm with the program asleep in that call:
//   create  the file is a FIFO with no reader: the open for writing waits
//   write   a FIFO whose buffer this test has filled: the write waits
//   read    MAPDATA.DAT is a FIFO nobody writes to: the read waits
//   close   a close(2) of the file is held by a seccomp user notification
//           (no file system here makes close itself wait)
// The terminal shows a line of its own before the program starts, so a
// screen that was never cleared is told apart from one that was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "support/exec_program.hpp"
#include "support/fault_fixtures.hpp"
#include "support/game_folder.hpp"
#include "support/proc.hpp"
#include "support/pty_screen.hpp"
#include "support/screens.hpp"

namespace duke::testing {
namespace {

enum class Operation { create, write, read, close };

struct WaitCase {
  const char* name;
  Program program;
  const char* file;
  Operation operation;
  bool answered;               // dukedit: every answer typed first
  const char* lastRow;         // the lowest row with text, blanks trimmed
  std::pair<int, int> cursor;  // {row, column} where the screen model has it
  int closesBefore = 0;        // closes of the file let through before the one held
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }

constexpr const char* kOldScreen = "TEXT FROM BEFORE";
// The last question answered, on the row below the banner's seven and the
// other questions, where the cursor stays until the last file step.
const std::string kLastAnswer = questions().back().prompt + questions().back().recommended;
const int kLastAnswerRow = 7 + static_cast<int>(questions().size());

// clang-format off
const WaitCase kCases[] = {
  // dukeinit's three screen writes come before PLAYER.DAT, NEWS.DAT and NEWS.DAT's close.
  {"InitGlobCreate",    Program::init, "GLOB.DAT",    Operation::create, false, kOldScreen, {2, 1}},
  {"InitGlobWrite",     Program::init, "GLOB.DAT",    Operation::write,  false, kOldScreen, {2, 1}},
  {"InitGlobClose",     Program::init, "GLOB.DAT",    Operation::close,  false, kOldScreen, {2, 1}},
  {"InitPlayerCreate",  Program::init, "PLAYER.DAT",  Operation::create, false, kHoldLine,  {9, 1}},
  {"InitCountryWrite",  Program::init, "COUNTRY.DAT", Operation::write,  false, kHoldLine,  {9, 1}},
  {"InitMapSourceRead", Program::init, "MAPDATA.DAT", Operation::read,   false, kHoldLine,  {9, 1}},
  {"InitNewsCreate",    Program::init, "NEWS.DAT",    Operation::create, false, kHoldLine,  {11, 1}},
  {"InitNewsWrite",     Program::init, "NEWS.DAT",    Operation::write,  false, kHoldLine,  {11, 1}},
  {"InitNewsClose",     Program::init, "NEWS.DAT",    Operation::close,  false, kDoneLine,  {15, 1}},
  // dukedit clears the screen before it checks that GLOB.DAT can be written
  // (an open and a close), and writes it after the last Enter.
  {"EditGlobCreate",    Program::edit, "GLOB.DAT",    Operation::create, false, "",         {1, 1}},
  {"EditGlobCheckClose", Program::edit, "GLOB.DAT",   Operation::close,  false, "",         {1, 1}},
  {"EditGlobWrite",     Program::edit, "GLOB.DAT",    Operation::write,  true,  kLastAnswer.c_str(), {kLastAnswerRow + 1, 1}},
  {"EditGlobClose",     Program::edit, "GLOB.DAT",    Operation::close,  true,  kLastAnswer.c_str(), {kLastAnswerRow + 1, 1}, 1},
  {"EditPlayerCreate",  Program::edit, "PLAYER.DAT",  Operation::create, true,  kHoldLine,  {25, 1}},
  {"EditMapSourceRead", Program::edit, "MAPDATA.DAT", Operation::read,   true,  kHoldLine,  {25, 1}},
  {"EditNewsClose",     Program::edit, "NEWS.DAT",    Operation::close,  true,  kDoneLine,  {25, 1}},
};
// clang-format on

std::string lastRowWithText(const PtyScreen& screen, int rows) {
  for (int row = rows; row >= 1; --row) {
    if (std::string text = trimmed(screen.row(row)); !text.empty()) return text;
  }
  return "";
}

// True when the program sleeps in the call that makes the case wait: an
// openat of the file, a write or a ppoll on it.
bool asleepIn(pid_t pid, Operation operation, const std::string& file) {
  const SyscallState call = syscallOf(pid);
  switch (operation) {
    case Operation::create:
      return call.number == syscalls::kOpenat && textAt(pid, call.args[1]) == file;
    case Operation::write:
      return call.number == syscalls::kWrite &&
             fdNamesFile(pid, static_cast<long>(call.args[0]), file);
    case Operation::read:
      return isInputWait(call) && fdNamesFile(pid, polledFd(pid, call), file);
    case Operation::close:
      return false;
  }
  return false;
}

// The system call convention the filter looks for: this machine's.
#if defined(__x86_64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#elif defined(__arm__)
constexpr unsigned kAuditArch = AUDIT_ARCH_ARM;
#elif defined(__s390x__)
constexpr unsigned kAuditArch = AUDIT_ARCH_S390X;
#else
#error "the audit architecture of this machine is not named here"
#endif

// Holds the program's close(2) of one file: the program's close calls are
// sent to this process by a seccomp filter (installed in the child before
// exec), every other one is let through, and the close of the file is left
// unanswered, so the program sleeps in it.
class CloseHolder {
 public:
  CloseHolder() {
    address_.sun_family = AF_UNIX;
    // An abstract socket: no file, and the child's closed descriptors do not matter.
    const std::string name = "duke-close-holder-" + std::to_string(getpid());
    std::memcpy(address_.sun_path + 1, name.data(), name.size());
    length_ = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address_), length_) != 0) {
      failure_ = std::string("socket/bind: ") + std::strerror(errno);
    }
  }
  ~CloseHolder() {
    if (listener_ >= 0) close(listener_);
    if (socket_ >= 0) close(socket_);
  }
  CloseHolder(const CloseHolder&) = delete;
  CloseHolder& operator=(const CloseHolder&) = delete;

  [[nodiscard]] const std::string& failure() const { return failure_; }

  // In the child: the filter, and its listener sent to the test. Exits 126
  // with the failed call's errno on standard error when it cannot.
  void installInChild() const {
    struct sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_close, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program = {static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) fail("prctl");
    const long listener =
        syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program);
    if (listener < 0) fail("seccomp");
    const int out = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    char byte = 'L';
    struct iovec part = {&byte, 1};
    alignas(struct cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    struct msghdr message {};
    message.msg_name = const_cast<sockaddr_un*>(&address_);
    message.msg_namelen = length_;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    struct cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    const int fd = static_cast<int>(listener);
    std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
    // The closes below are the child's own, already under the filter; the
    // test answers them once it has the listener.
    if (out < 0 || sendmsg(out, &message, 0) != 1) fail("sendmsg");
  }

  // Lets every close through until the program closes the file for the
  // time after the `before` closes of it, then holds that one. False at the
  // deadline or when the program ended.
  bool holdCloseOf(pid_t pid, const std::string& file, int before) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    if (listener_ < 0 && !receiveListener(pid, end)) return false;
    while (std::chrono::steady_clock::now() < end) {
      struct pollfd ready = {listener_, POLLIN, 0};
      if (poll(&ready, 1, 10) <= 0) continue;
      if ((ready.revents & POLLIN) == 0) return false;  // the program is gone
      struct seccomp_notif request {};
      if (ioctl(listener_, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) continue;
      const long fd = static_cast<long>(request.data.args[0]);
      if (static_cast<pid_t>(request.pid) == pid && fdNamesFile(pid, fd, file) && before-- == 0) {
        return true;
      }
      struct seccomp_notif_resp response {};
      response.id = request.id;
      response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
      (void)ioctl(listener_, SECCOMP_IOCTL_NOTIF_SEND, &response);
    }
    return false;
  }

 private:
  [[noreturn]] static void fail(const char* call) {
    const std::string why = std::string(call) + ": " + std::strerror(errno) + "\n";
    (void)::write(2, why.data(), why.size());
    _exit(126);
  }

  // False at the deadline or once the child has ended without sending it.
  bool receiveListener(pid_t pid, std::chrono::steady_clock::time_point end) {
    while (std::chrono::steady_clock::now() < end) {
      struct pollfd ready = {socket_, POLLIN, 0};
      if (poll(&ready, 1, 10) <= 0) {
        if (hasEnded(pid)) return false;
        continue;
      }
      char byte = 0;
      struct iovec part = {&byte, 1};
      alignas(struct cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
      struct msghdr message {};
      message.msg_iov = &part;
      message.msg_iovlen = 1;
      message.msg_control = control;
      message.msg_controllen = sizeof control;
      if (recvmsg(socket_, &message, MSG_CMSG_CLOEXEC) != 1) return false;
      const struct cmsghdr* header = CMSG_FIRSTHDR(&message);
      if (header == nullptr || header->cmsg_type != SCM_RIGHTS) return false;
      std::memcpy(&listener_, CMSG_DATA(header), sizeof listener_);
      return true;
    }
    return false;
  }

  sockaddr_un address_{};
  socklen_t length_ = 0;
  int socket_ = -1;
  int listener_ = -1;
  std::string failure_;
};

class WaitingFileScreen : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitingFileScreen, ShowsEverythingWrittenBefore) {
  const WaitCase& c = GetParam();
  GameFolder game;
  game.putBundledMap();
  const std::string file = c.file;
  std::optional<int> fifoEnd;  // this test's end of a FIFO whose buffer it keeps full
  if (c.operation != Operation::close) {
    if (file == "MAPDATA.DAT") std::filesystem::remove(game / file);
    if (mkfifo((game / file).c_str(), 0600) != 0) {
      GTEST_SKIP() << "mkfifo: " << std::strerror(errno);
    }
  }
  if (c.operation == Operation::write) {
    fifoEnd = open((game / file).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(*fifoEnd, 0) << std::strerror(errno);
    const std::string block(4096, 'x');
    while (::write(*fifoEnd, block.data(), block.size()) > 0) {
    }
  }
  CloseHolder holder;
  PtyScreen screen(25, 80);
  if (c.operation == Operation::close) {
    if (!holder.failure().empty()) GTEST_SKIP() << holder.failure();
    screen.beforeExec = [&holder] { holder.installInChild(); };
  }
  const std::string program = pathOf(c.program);
  const std::string shell = std::string("printf '") + kOldScreen + "\\r\\n' >/dev/tty; exec \"$@\"";
  std::vector<std::string> command = {"/bin/sh", "-c", shell, "sh"};
  for (const std::string& word : programCommand({program})) command.push_back(word);
  screen.spawn(command, game.path().c_str());
  // The program's closes wait for an answer from the start, so they are
  // answered on a thread of their own while the keys are typed.
  bool waiting = false;
  std::thread closes;
  if (c.operation == Operation::close) {
    closes = std::thread([&] { waiting = holder.holdCloseOf(screen.pid(), file, c.closesBefore); });
  }
  if (c.answered) {
    const bool prompted = screen.waitForKeyWait();
    if (!prompted && closes.joinable()) closes.join();
    ASSERT_TRUE(prompted) << "no first prompt";
    screen.send(recommendedAnswers("\r"));
  }

  if (c.operation == Operation::close) {
    closes.join();
    if (!waiting && screen.waitForExit(std::chrono::milliseconds(100)) == 126) {
      GTEST_SKIP() << "no seccomp filter here: " << lastRowWithText(screen, 25);
    }
  } else {
    waiting = waitUntil([&] { return asleepIn(screen.pid(), c.operation, file); });
  }
  ASSERT_TRUE(waiting) << "the program never waited in that call";
  // Asleep in the call, the program writes nothing more: whatever the
  // terminal receives up to its end was written before the call.
  screen.sendSignal(SIGKILL);
  (void)screen.waitForExit();
  if (fifoEnd) close(*fifoEnd);

  EXPECT_EQ(lastRowWithText(screen, 25), c.lastRow);
  EXPECT_EQ(screen.cursor(), c.cursor) << "{row, column}";
}

INSTANTIATE_TEST_SUITE_P(EachFileOperation, WaitingFileScreen, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duke::testing
