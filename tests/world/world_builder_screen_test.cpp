// The lines buildWorld puts on the screen, where they fall, and what is on
// disk at the moment each of them is shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/screen/screen.hpp"
#include "support/game_folder.hpp"
#include "support/grid_sink.hpp"
#include "world/world_builder.hpp"

namespace duke::testing {
namespace {

// What the screen and the folder held right after one screen operation.
struct Moment {
  std::vector<std::string> rows;
  int row;
  bool hasPlayers;
  bool hasGeneral;
  bool hasNews;
  std::uintmax_t newsSize;
};

class BuildWorldScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.putBundledMap();
    previous_ = fs::current_path();
    fs::current_path(folder_.path());
  }
  void TearDown() override { fs::current_path(previous_); }

  // Runs buildWorld from the top of an empty 80 x 25 screen and records the
  // moments after each screen operation.
  std::vector<Moment> build(WorldBuildVariant variant) {
    GridSink sink(80, 25);
    Screen screen(sink, 80, 25);
    std::vector<Moment> moments;
    screen.setOutputHook([&] {
      Moment m;
      for (int r = 1; r <= 16; ++r) m.rows.push_back(sink.row(r));
      m.row = screen.cursorRow();
      m.hasPlayers = folder_.has("PLAYER.DAT");
      m.hasGeneral = folder_.has("GEN.DAT");
      m.hasNews = folder_.has("NEWS.DAT");
      m.newsSize = m.hasNews ? fs::file_size(folder_ / "NEWS.DAT") : 0;
      moments.push_back(m);
    });
    buildWorld(screen, variant);
    finalColumn_ = screen.cursorColumn();
    finalRow_ = screen.cursorRow();
    return moments;
  }

  GameFolder folder_;
  fs::path previous_;
  int finalColumn_ = 0;
  int finalRow_ = 0;
};

constexpr const char* kHold = "Please hold.......Initializing Files.....";
constexpr const char* kDone = "DUKEDOMSTRIFE GAME INITIALIZED";

TEST_F(BuildWorldScreen, InitializerLinesAndTheFilesBehindEach) {
  const std::vector<Moment> m = build(WorldBuildVariant::initializer);
  ASSERT_EQ(m.size(), 8U);  // empty, hold, 2 empty, done, 3 empty
  EXPECT_EQ(m.back().rows, (std::vector<std::string>{"", kHold, "", "", kDone, "", "", "", "", "",
                                                     "", "", "", "", "", ""}));
  EXPECT_EQ(finalColumn_, 1);
  EXPECT_EQ(finalRow_, 9);

  // Nothing shows between the hold line and the first empty line after it,
  // and that line comes after GEN.DAT and before NEWS.DAT.
  EXPECT_FALSE(m[1].hasPlayers);
  EXPECT_TRUE(m[2].hasGeneral);
  EXPECT_FALSE(m[2].hasNews);
  // The closing line comes after the news lines reached the disk in full.
  const std::uintmax_t newsSize = fs::file_size(folder_ / "NEWS.DAT");
  EXPECT_GT(newsSize, 0U);
  EXPECT_EQ(m[4].rows[4], kDone);
  EXPECT_EQ(m[4].newsSize, newsSize);
}

TEST_F(BuildWorldScreen, EditorShowsTheClosingLineRightAfterTheHoldLine) {
  const std::vector<Moment> m = build(WorldBuildVariant::editor);
  ASSERT_EQ(m.size(), 3U);
  EXPECT_EQ(m.back().rows[0], "");
  EXPECT_EQ(m.back().rows[1], kHold);
  EXPECT_EQ(m.back().rows[2], kDone);
  EXPECT_EQ(m.back().rows[3], "");
  EXPECT_EQ(finalRow_, 4);
  EXPECT_FALSE(m[1].hasPlayers);
  EXPECT_EQ(m[2].newsSize, fs::file_size(folder_ / "NEWS.DAT"));
}

TEST(BuildWorldScreenScroll, LinesPastTheBottomRowScroll) {
  GameFolder folder;
  folder.putBundledMap();
  const fs::path previous = fs::current_path();
  fs::current_path(folder.path());
  GridSink sink(80, 25);
  Screen screen(sink, 80, 25);
  screen.moveCursor(1, 20);
  buildWorld(screen, WorldBuildVariant::initializer);
  fs::current_path(previous);
  // Eight lines from row 20 end on the bottom row after three scrolls.
  EXPECT_EQ(sink.row(18), kHold);
  EXPECT_EQ(sink.row(21), kDone);
  EXPECT_EQ(screen.cursorRow(), 25);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

}  // namespace
}  // namespace duke::testing
