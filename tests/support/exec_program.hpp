// Starting a program of this build from a test's child process. In a
// cross build tested under qemu-user (DUKE_TEST_EMULATOR, the emulator's
// command, its path and options, as strings) the test itself runs under
// the emulator, which does not follow an execve into a binary of the
// target: the child starts the emulator with the program instead, as ctest
// started the test.
#pragma once

#ifndef _WIN32
#include <unistd.h>

#include <string>
#include <vector>

namespace duke::testing {

// The command line that runs argv (argv[0] the program's path): under
// emulation, a program of this build (in DUKE_TEST_BUILD_DIR) is started
// by the emulator, with its path as its argv[0]; one of this machine's
// (/bin/sh) is started itself.
inline std::vector<std::string> programCommand(const std::vector<std::string>& argv) {
#ifdef DUKE_TEST_EMULATOR
  if (argv.at(0).rfind(DUKE_TEST_BUILD_DIR "/", 0) == 0) {
    std::vector<std::string> command = {DUKE_TEST_EMULATOR, "-0", argv.at(0)};
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
  }
#endif
  return argv;
}

// In the child, after fork: replaces it with the program; returns only
// when execv failed.
inline void execProgram(const std::vector<std::string>& argv) {
  std::vector<std::string> command = programCommand(argv);
  std::vector<char*> pointers;
  for (auto& word : command) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  execv(pointers[0], pointers.data());
}

}  // namespace duke::testing
#endif
