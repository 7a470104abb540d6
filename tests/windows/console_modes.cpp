// console_modes OUT PROGRAM [ARGUMENTS]: runs PROGRAM on this console and
// writes to OUT the console's input and output modes and code pages before
// and after it, and its exit code, so a check can see that the program put
// the console back as it found it. Ctrl-C is left to the program.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Modes {
  DWORD input = 0;
  DWORD output = 0;
  UINT inputCodePage = 0;
  UINT outputCodePage = 0;
};

Modes modesNow(HANDLE input, HANDLE output) {
  Modes modes;
  GetConsoleMode(input, &modes.input);
  GetConsoleMode(output, &modes.output);
  modes.inputCodePage = GetConsoleCP();
  modes.outputCodePage = GetConsoleOutputCP();
  return modes;
}

void print(std::FILE* out, const char* when, const Modes& modes) {
  std::fprintf(out, "%s input=%lx output=%lx cp=%u/%u\n", when, modes.input, modes.output,
               modes.inputCodePage, modes.outputCodePage);
}

BOOL WINAPI keepRunning(DWORD /*event*/) { return TRUE; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: console_modes OUT PROGRAM [ARGUMENTS]\n");
    return 2;
  }
  const HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE output =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  SetConsoleCtrlHandler(keepRunning, TRUE);  // a handler, not the ignore flag children inherit
  std::string command;
  for (int i = 2; i < argc; ++i) {
    if (i > 2) command += ' ';
    command += '"';
    command += argv[i];
    command += '"';
  }
  const Modes before = modesNow(input, output);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  DWORD code = 9999;
  if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process) != 0) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  const Modes after = modesNow(input, output);
  std::FILE* out = std::fopen(argv[1], "wb");  // LF line ends, for the script
  if (out == nullptr) return 2;
  print(out, "before", before);
  print(out, "after", after);
  std::fprintf(out, "exit %lu\n", code);
  std::fclose(out);
  return 0;
}
