// A whole turn with the rules: a swap makes a four, its beam grows a grade-5
// vegetable into a bomb, and the bomb explodes when the board has settled.
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "tests/rules/rules_fixture.h"

namespace {

TEST_F(RulesTest, AFoursBeamMakesABombThatExplodesAtTheSettleStep) {
  KernelGame* field = openAsWritten({"31 41 51 21 31", "21 31 41 51 21", "31 41 11 51 21", "11 11 21 11 45"});
  drag(1, 2, 's');
  advance(15.0);
  ASSERT_TRUE(field->acceptsInput());

  std::vector<std::string> order;
  for (const RuleEvent& e : events_) {
    if (e.name == "effect") order.push_back("effect " + std::to_string(field_(e, "code")));
    if (e.name == "bomb") order.push_back("bomb " + std::to_string(field_(e, "chain")));
    if (e.name == "score" && order.size() < 4) order.push_back("score " + std::to_string(field_(e, "points")));
  }
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
            (std::vector<std::string>{"score 400", "effect 12", "bomb 1", "score 1100"}));
  EXPECT_GE(countSounds("10Bomb_1.mp3"), 1);
  EXPECT_EQ(field->bombChain, 0) << "the chain counter is reset once the board has settled";
}

}  // namespace
