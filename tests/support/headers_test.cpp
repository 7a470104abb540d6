// The shared test headers compile together (the build includes all of them
// in two more files of this test, in opposite orders); this case only gives
// the binary something to run.
#include <gtest/gtest.h>

#include "support/game_files.hpp"

TEST(SupportHeaders, CompileTogether) { EXPECT_EQ(duke::testing::kGameFiles.size(), 8u); }
