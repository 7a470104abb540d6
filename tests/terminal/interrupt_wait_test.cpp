// An interrupt request made just before a read that would wait without end
// (a FIFO map source) must still end that wait; one made while bytes are
// waiting is left for the next screen output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>

#include "files/program.hpp"
#include "files/text_file.hpp"
#include "support/game_folder.hpp"

namespace duke::testing {
namespace {

// Runs body in a child of its own session (no terminal) in the folder, with
// the program started and an interrupt already requested. Its result is the
// exit status; -1 when it was still running at the deadline.
int withPendingInterrupt(const GameFolder& folder, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    if (chdir(folder.path().c_str()) != 0) _exit(126);
    startProgram();
    raise(SIGINT);  // handled at once: only the request is set
    _exit(body());
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(InterruptBeforeAWait, EndsTheReadOfAFifoNobodyWritesTo) {
  GameFolder folder;
  ASSERT_EQ(mkfifo((folder / "MAPDATA.DAT").c_str(), 0600), 0);
  const int status = withPendingInterrupt(folder, [] {
    TextFile source;
    if (source.openForReading("MAPDATA.DAT") != kOk) return 10;
    std::string line;
    return source.readLine(44, line) == kInterrupted ? 0 : 11;
  });
  EXPECT_EQ(status, 0) << (status == -1 ? "still waiting despite the interrupt request" : "");
}

TEST(InterruptBeforeAWait, BytesAlreadyWaitingAreReadFirst) {
  GameFolder folder;
  ASSERT_EQ(mkfifo((folder / "MAPDATA.DAT").c_str(), 0600), 0);
  // This end keeps a writer on the FIFO, so the reader never sees its end.
  const int writer = open((folder / "MAPDATA.DAT").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "abc\r\n", 5), 5);
  const int status = withPendingInterrupt(folder, [] {
    TextFile source;
    if (source.openForReading("MAPDATA.DAT") != kOk) return 10;
    std::string line;
    if (source.readLine(44, line) != kOk || line != "abc") return 11;
    return source.readLine(44, line) == kInterrupted ? 0 : 12;
  });
  close(writer);
  EXPECT_EQ(status, 0) << (status == -1 ? "still waiting despite the interrupt request" : "");
}

}  // namespace
}  // namespace duke::testing
