// The colour jewel that a long bomb chain builds, and its clearing when the
// board settles.
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/play_tags.h"
#include "game/progress/daily_task_system.h"
#include "game/rules/rule_events.h"

using namespace engine;

namespace {}  // namespace

// Creates the jewel on the first call of a chain and swaps its picture on later ones: n = 3 shows
// Color_Jewel5.png, n = 9 Color_Jewel11.png.
void KernelGame::ShowColor_JewelAction(int n) {
  const std::string picture = nameWith("Effect/Color_Jewel%d.png", n + 2);
  if (!rules.colorJewel) {
    const Size vis = Director::getInstance()->getVisibleSize();
    rules.colorJewel = boardSprite(picture);
    rules.colorJewel->setPosition(vis.width / 2, 150);
    rules.colorJewel->setScale(0.1f);
    addChild(rules.colorJewel, 101);
  } else {
    setBoardPicture(rules.colorJewel, picture);
    // The tag records the chain length for ClearColor_Jewel().
    rules.colorJewel->setTag(n);
  }
  rules.colorJewel->runAction(Sequence::create(EaseOut::create(ScaleTo::create(0.1f, 1.5f), 2.f),
                                               EaseIn::create(ScaleTo::create(0.1f, 1.f), 2.f)));
  ruleEvent("jewel", {{"chain", n}});
  // Only the tenth bomb (n = 9) gets this far, so a chain counts once towards the target.
  if (n >= 9 && Target_Type == 1) CollectTargetCenter(100, rules.colorJewel->getPosition(), 0.6f);
}

void KernelGame::ClearColor_Jewel() {
  // A chain of three bombs has a ring and glow but no jewel yet, so they must go here too.
  if (!rules.colorJewel) {
    removeChildByTag(playTags::kBombRing);
    removeChildByTag(playTags::kBombGlow);
    return;
  }
  if (rules.colorJewel->getTag() > 8) {
    // A finished jewel stays where it is; only the rings go.
    ++DailyTaskSystem::getInstance()->colorJewelsToday;
    ruleEvent("jewel_done", {});
  } else {
    rules.colorJewel->removeFromParent();
  }
  removeChildByTag(playTags::kBombRing);
  removeChildByTag(playTags::kBombGlow);
  // Forgotten in both cases, so the next chain builds a new sprite and never touches a removed
  // one.
  rules.colorJewel = nullptr;
}
