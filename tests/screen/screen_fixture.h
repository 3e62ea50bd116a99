#pragma once
// The play screen opened headless on a level written in the test: a fresh
// settings store, the shipped pictures behind the test's own level files,
// every sound and host message recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "tests/board/board_fixture.h"

class GameScene;
class KernelGame;

// A full 5 x 5 board on which no swap makes a line (four kinds in a
// diagonal pattern).
extern const std::vector<std::string> kDeadBoard;
// A 5 x 5 board with moves, none of them made yet.
extern const std::vector<std::string> kLiveBoard;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the level (and copies of it for every other level number) and
  // opens its play screen; fails the test when it does not open.
  GameScene* open(const std::vector<std::string>& rows, const LevelEntry& entry = {}, int level = 1);
  // Writes the level table and the maps of levels 1 to 3 only.
  void writeLevels(const std::vector<std::string>& rows, const LevelEntry& entry = {});
  // Lets `seconds` of virtual time pass in frames of 1/60 s.
  void advance(double seconds);
  // Lets the level's target banner, which takes every touch while it is
  // up, run to its end (a level without a prop demonstration).
  void passBanner();
  void tap(engine::Vec2 point);
  void backKey();
  // The design width and height of the screen (the window's aspect).
  void setVisibleSize(float width, float height);

  // What the game sent the host since the last call: the analytics events
  // as "name=value".
  std::vector<std::string> takeEvents();
  std::vector<std::string> takeSounds();

  std::string dir_;
  std::string store_;
  std::vector<std::string> events_;
  std::vector<std::string> sounds_;
};
