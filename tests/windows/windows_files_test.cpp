// The Windows file calls on real files: the native codes of the faults a
// folder can show, the create that truncates in place, and a text file
// read from a pipe as it comes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/error_codes.hpp"
#include "files/record_file.hpp"
#include "files/text_file.hpp"
#include "support/game_folder.hpp"

namespace {

using duke::testing::GameFolder;
using duke::testing::hexBytes;

TEST(WindowsFileFaults, GiveTheNativeCodes) {
  GameFolder folder;
  std::filesystem::create_directory(folder / "GLOB.DAT");
  struct Row {
    const char* what;
    std::string name;
    bool create;
    duke::IoResult code;
  };
  const Row rows[] = {
      {"a folder of the file's name", (folder / "GLOB.DAT").string(), true, duke::kAccessDenied},
      {"read a folder of the file's name", (folder / "GLOB.DAT").string(), false,
       duke::kAccessDenied},
      {"a missing folder", (folder / "GONE" / "GLOB.DAT").string(), true, duke::kPathNotFound},
      {"a missing file", (folder / "MAPDATA.DAT").string(), false, duke::kFileNotFound},
      {"read in a missing folder", (folder / "GONE" / "MAPDATA.DAT").string(), false,
       duke::kPathNotFound},
  };
  for (const Row& row : rows) {
    duke::TextFile file;
    EXPECT_EQ(row.create ? file.create(row.name.c_str()) : file.openForReading(row.name.c_str()),
              row.code)
        << row.what;
  }
}

// The same file, emptied: a second name (a hard link) sees the new bytes.
TEST(WindowsCreate, TruncatesTheFileInPlace) {
  GameFolder folder;
  folder.put("GLOB.DAT", std::string(300, 'x'));
  const std::wstring name = (folder / "GLOB.DAT").wstring();
  const std::wstring link = (folder / "LINK.DAT").wstring();
  if (CreateHardLinkW(link.c_str(), name.c_str(), nullptr) == 0)
    GTEST_SKIP() << "CreateHardLinkW failed: " << GetLastError();
  duke::RecordFile file;
  ASSERT_EQ(file.create((folder / "GLOB.DAT").string().c_str(), 2), duke::kOk);
  const duke::RecordBytes<2> record = {0x52, 0x00};
  ASSERT_EQ(file.writeRecord(record), duke::kOk);
  ASSERT_EQ(file.close(), duke::kOk);
  EXPECT_EQ(folder.get("LINK.DAT"), hexBytes("52 00"));
}

// A map source on a named pipe is read line by line as the writer sends
// it, and its end is the writer closing the pipe.
TEST(WindowsTextFile, ReadsAPipeAsItComesUntilTheWriterCloses) {
  const std::wstring pipeName =
      L"\\\\.\\pipe\\dukegame-test-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE server = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE) << GetLastError();
  std::thread writer([server] {
    (void)ConnectNamedPipe(server, nullptr);
    for (const char* part : {"12", "3\r\nab", "c\r\n"}) {
      DWORD written = 0;
      WriteFile(server, part, static_cast<DWORD>(std::strlen(part)), &written, nullptr);
      Sleep(20);  // the reader waits for each part
    }
    CloseHandle(server);
  });
  std::string name(pipeName.begin(), pipeName.end());
  duke::TextFile file;
  EXPECT_EQ(file.openForReading(name.c_str()), duke::kOk);
  std::vector<std::string> lines(3);
  for (std::string& line : lines) EXPECT_EQ(file.readLine(44, line), duke::kOk);
  EXPECT_EQ(lines, (std::vector<std::string>{"123", "abc", ""}));
  EXPECT_EQ(file.close(), duke::kOk);
  writer.join();
}

}  // namespace
