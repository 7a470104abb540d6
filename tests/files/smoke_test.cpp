/*
 * Runs the program at DUKEINIT_PATH in a folder with a one-line map source, once headless and once
 * in a 25 by 80 pseudo terminal, checking the exit code and either the settings file or the banner
 * row.
 */
#include <gtest/gtest.h>

#include "support/game_folder.hpp"
#include "support/pty_screen.hpp"

using namespace duke::testing;

TEST(Harness, HeadlessRunWritesTheGame) {
  GameFolder game;
  game.put("MAPDATA.DAT", "12 8\r\n");
  const RunResult run = runHeadless(DUKEINIT_PATH, game.path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(game.get("GLOB.DAT").size(), 82u);
}

TEST(Harness, PtyShowsTheBanner) {
  GameFolder game;
  game.put("MAPDATA.DAT", "12 8\r\n");
  PtyScreen term(25, 80);
  term.Spawn({DUKEINIT_PATH}, game.path().c_str());
  EXPECT_EQ(term.WaitForExit(), 0);
  EXPECT_EQ(term.Row(11).substr(0, 30), "DUKEDOMSTRIFE GAME INITIALIZED");
}
