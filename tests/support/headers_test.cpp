// The shared test headers compile together (the build includes all of them
// in two more files of this test, in opposite orders); this case only gives
// the binary something to run.
#include <gtest/gtest.h>

#include <string_view>

#include "support/game_files.hpp"

TEST(SupportHeaders, CompileTogether) {
  EXPECT_EQ(std::string_view(duke::testing::kGameFiles.front().name), "GLOB.DAT");
}
