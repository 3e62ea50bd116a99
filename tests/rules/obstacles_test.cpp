// Hits on stones, ice and chains: codes, counts, sounds and the ice and chain counters.
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "tests/rules/rules_fixture.h"

namespace {

using Rows = std::vector<std::string>;

// The cell under test sits at column 1 between two plain vegetables and takes its hits one after
// another through doObstacle_Center, with destroy set for the hammer's kind of hit. Events are
// counted apart from sounds because a hit that only weakens an obstacle is told but breaks
// nothing.
struct HitCase {
  const char* name;
  std::string cell;  // the hit cell, as the level file writes it
  bool destroy;
  int hits;
  std::string after;         // the cell afterwards
  std::vector<int> counted;  // remaining counts of the slots 68, 77, 76, 60
  int brokenSounds;          // stone-broken or ice-broken sounds
  int hitEvents;
};

class Hits : public RulesTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Hits, OneHitAtATime) {
  const HitCase& c = GetParam();
  LevelEntry entry;
  entry.conditionNumber = 4;
  // Four slots start at 5, so a 5 in counted means that the hits did not touch that slot.
  entry.condition = "68:5,77:5,76:5,60:5";
  KernelGame* field = openAsWritten({"31 " + c.cell + " 41"}, entry);
  for (int i = 0; i < c.hits; ++i) field->doObstacle_Center(0, 1, c.destroy);
  EXPECT_EQ(cell(0, 1), c.after);
  std::vector<int> left;
  for (const auto& slot : KernelGame::MycollectTag) left.push_back(slot[1]);
  EXPECT_EQ(left, c.counted);
  EXPECT_EQ(countSounds("StoneBroken_True.mp3") + countSounds("iceBroken.mp3"), c.brokenSounds);
  int events = 0;
  for (const RuleEvent& e : events_) events += e.name == "obstacle";
  EXPECT_EQ(events, c.hitEvents);
}

// Two plain hits take 77 to 76 and then away, which counts in the slots 76 and 60 and leaves {5,
// 5, 4, 4}. The hammer removes 77 at once and counts in slot 77 alone, {5, 4, 5, 5}. Stone 65
// stays under plain hits, but under the hammer it counts as a 68.
INSTANTIATE_TEST_SUITE_P(
    Cells, Hits,
    ::testing::Values(
        HitCase{"stone_68_one_hit", "/68", false, 1, "/67", {5, 5, 5, 5}, 0, 1},
        HitCase{"stone_68_breaks_on_the_third_hit_and_counts_once", "/68", false, 3, "--", {4, 5, 5, 5}, 1, 3},
        HitCase{"a_fourth_hit_on_the_empty_cell_does_nothing", "/68", false, 4, "--", {4, 5, 5, 5}, 1, 3},
        HitCase{"stone_65_only_shows_the_hit", "/65", false, 2, "/65", {5, 5, 5, 5}, 0, 2},
        HitCase{"hammer_on_stone_68_counts_68", "/68", true, 1, "--", {4, 5, 5, 5}, 1, 1},
        HitCase{"hammer_on_stone_65_counts_68", "/65", true, 1, "--", {4, 5, 5, 5}, 1, 1},
        HitCase{"double_ice_to_single", "21/77", false, 1, "21/76", {5, 5, 5, 5}, 0, 1},
        HitCase{"double_ice_breaks_on_the_second_hit_and_counts_76", "21/77", false, 2, "21", {5, 5, 4, 4}, 1, 2},
        HitCase{"hammer_on_double_ice_counts_77", "21/77", true, 1, "21", {5, 4, 5, 5}, 1, 1},
        HitCase{"chain_breaks_and_counts_nothing", "21/86", false, 1, "21", {5, 5, 5, 5}, 0, 1},
        HitCase{"a_hole_takes_no_hit", "/0", false, 1, "/0", {5, 5, 5, 5}, 0, 0}),
    [](const ::testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

// The ice counter counts cells, not layers: 77 and 76 together give 2. Turning the 77 into 76
// therefore leaves ice on the board, and the hit after that takes the last of it.
TEST_F(RulesTest, TheIceAndChainCountersFallAsTheyBreak) {
  KernelGame* field = openAsWritten({"21/77 31/76 41/86"});
  ASSERT_EQ(KernelGame::Contingent_IceNumber, 2);
  ASSERT_EQ(KernelGame::Contingent_IronNumber, 1);
  field->doObstacle_Center(0, 1, false);
  EXPECT_TRUE(KernelGame::HaveIceObs());
  field->doObstacle_Center(0, 0, false);
  EXPECT_TRUE(KernelGame::HaveIceObs());
  field->doObstacle_Center(0, 0, false);
  EXPECT_FALSE(KernelGame::HaveIceObs()) << "the moment the last ice goes";
  EXPECT_EQ(KernelGame::Contingent_IceNumber, 0);
  field->doObstacle_Center(0, 2, false);
  EXPECT_FALSE(KernelGame::HaveIronObs());
  EXPECT_EQ(KernelGame::Contingent_IronNumber, 0);
}

// The first beam turns 77 into 76, the second breaks it and takes slot 76 from 1 to 0. Both end at
// that cell, so 21 stays at grade 1 and the 31 behind it is not reached.
TEST_F(RulesTest, ASecondBeamInTheSameCascadeBreaksTheIce) {
  LevelEntry entry;
  entry.condition = "76:1";
  KernelGame* field = openAsWritten({"11 21/77 31"}, entry);
  field->doRowEffAction(KernelGame::getPepperItem(0, 0));
  EXPECT_EQ(cell(0, 1), "21/76");
  field->doRowEffAction(KernelGame::getPepperItem(0, 0));
  EXPECT_EQ(cell(0, 1), "21");
  EXPECT_EQ(KernelGame::MycollectTag[0][1], 0);
  EXPECT_EQ(cell(0, 2), "31") << "beyond the ice nothing grew";
}

}  // namespace
