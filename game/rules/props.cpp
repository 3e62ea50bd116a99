// Props in play: the single entry of every prop action and the seven effects
// (hammer, magic wand, glass jar, fire torch from the tool bar; potions, bomb
// and mana cross from the boosters on the board).
#include <cstdio>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/fx/armature.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/daily_task_system.h"
#include "game/progress/gold_prop_system.h"
#include "game/rules/character_armatures.h"
#include "game/rules/rule_events.h"

using namespace engine;

namespace {

// Lets the landing call-back find the flying picture again and remove it.
constexpr int kFlyingToolTag = 314;

// Analytics name and value of effect ids 0 to 6.
struct PropUse {
  const char* event;
  int value;
};
// Indexed directly by effect id, so the order must follow the ids. The range check in
// doToolsCenterWithId keeps the index within 0 to 6.
constexpr PropUse kPropUses[7] = {{"chuizi", 150},  {"mofabang", 150}, {"pingzi", 200},  {"huoba", 200},
                                  {"yaoping", 100}, {"zhadan", 100},   {"shizijia", 100}};

void sendUseEvent(int id) {
  char text[64];
  // For id 0 this gives "chuizi, 1, 150".
  std::snprintf(text, sizeof text, "%s, %d, %d", kPropUses[id].event, 1, kPropUses[id].value);
  SDKUtil::getInstance()->addUserEvent("use", text);
}

// One grade more for the vegetable; a vegetable that reaches grade 6 joins the bomb queue.
bool growOne(KernelGame* field, PepperBox* v) {
  // An empty cell or a tool piece does not grow, and the false result keeps it out of the callers'
  // counts.
  if (!v || v->isTools()) return false;
  v->ResetPeppType_WithLevel(v->grade + 1);
  // The grade is read after the reset, so a vegetable going from 5 to 6 is queued by this very
  // step.
  if (v->grade == 6) field->PushBackBomb(v, -1);
  return true;
}

void tellProp(int id, int row, int col, int changed) {
  ruleEvent("prop", {{"id", id}, {"row", row}, {"col", col}, {"changed", changed}});
}

// A tool from the bar used up: one fewer in the inventory, one more use today
// (the hammer has no daily counter), and the use told.
void spendTool(int GoldPropSystem::*count, int DailyTaskSystem::*today, int id, int row, int col, int changed) {
  GoldPropSystem::getInstance()->*count -= 1;
  if (today) DailyTaskSystem::getInstance()->*today += 1;
  tellProp(id, row, col, changed);
}

}  // namespace

// Locks the board, resets the cascade count and starts the effect for the id. An id out of range
// returns before the lock is taken. Ids 0 and 4 to 6 act at once, while 1 to 3 act when their
// picture has landed.
void KernelGame::doToolsCenterWithId(int id, int row, int col) {
  if (id < 0 || id > 6) return;
  ControlTouch = false;
  cascadeCount = 0;
  if (id == 0) {
    // An empty cell takes no hammer: nothing is used up or reported.
    if (!getPepperItem(row, col) && !(getObstacleItem(row, col) && getObstacleItem(row, col)->code > 0)) {
      // Gives back the lock taken above, since no effect follows that could do so.
      ControlTouch = true;
      return;
    }
    doTool_ShovelEff(row, col);
  } else if (id <= 3) {
    // The tool flies from its button to the cell, marks it, and acts there.
    Node* button = tools_Arr[id];
    const char* pictures[4] = {"", "btn_wand.png", "btn_jar.png", "btn_torch.png"};
    Sprite* flying = boardSprite(pictures[id]);
    // Starts from where the button is now, or from its resting place when there is no button.
    flying->setPosition(button ? button->getPosition() : tools_Posi[id]);
    addChild(flying, 998, kFlyingToolTag);
    const Vec2 cell = getPoint(row, col);
    // The effect comes 0.3 + 0.2 = 0.5 seconds after the call, and it looks at the cell as it is
    // then, not as it was when the tool was chosen.
    flying->runAction(Sequence::create(MoveTo::create(0.3f, cell),
                                       CallFunc::create([this, cell, id] { ShowTip_Eff(cell, id); }),
                                       DelayTime::create(0.2f), CallFunc::create([this, id, row, col] {
                                         ShowTip_Eff(Vec2(-1, -1), -1);
                                         // Returns the button to its resting place, wherever the
                                         // flight started from.
                                         if (tools_Arr[id]) tools_Arr[id]->setPosition(tools_Posi[id]);
                                         if (id == 1) doTool_Growth_hormoneEff(row, col);
                                         if (id == 2) doTool_Pepper_CollectorEff(row, col);
                                         if (id == 3) doTool_TorchEff(row, col);
                                         removeChildByTag(kFlyingToolTag);
                                       })));
  } else if (id == 4) {
    doTool_CatalystEff(row, col);
  } else if (id == 5) {
    doTool_BombEff(row, col);
  } else {
    doTool_CrossProwerEff(row, col);
  }
  // Sent at once, even while a tool is still in the air; the inventory changes later, inside the
  // effect itself.
  sendUseEvent(id);
}

// Swings the hammer, hits the cell after 0.3 seconds and refills the board after 0.5, so the hit
// comes before the refill. The hammer is used up right away, before the blow lands.
void KernelGame::doTool_ShovelEff(int row, int col) {
  ObstacleBox* o = getObstacleItem(row, col);
  PepperBox* v = getPepperItem(row, col);
  if (!(o && o->code > 0) && !v) {
    ControlTouch = true;
    return;
  }
  Armature* hammer = createArmature("chuizi");
  hammer->setPosition(getPoint(row, col));
  addChild(hammer, 7);
  hammer->playWithIndex(0, 0);
  hammer->runAction(
      Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { FillPepper(); }), RemoveSelf::create()));
  after(0.3f, [this, row, col] {
    AudioSystem::PlaySound_propHammer();
    // The cell is looked up again because it may have changed during the swing. An obstacle takes
    // the blow first, and a vegetable in the same cell is then left alone.
    ObstacleBox* obstacle = getObstacleItem(row, col);
    if (obstacle && obstacle->code > 0) {
      doObstacle_Center(row, col, true);
    } else if (PepperBox* vegetable = getPepperItem(row, col)) {
      doClearPeppAcion(vegetable, true, true, 0.8f);
    }
  });
  spendTool(&GoldPropSystem::hammerCount, nullptr, 0, row, col, 1);
}

void KernelGame::doTool_Growth_hormoneEff(int row, int col) {
  AudioSystem::PlaySound_PropMagicWand();
  int grown = 0;
  if (PepperBox* target = getPepperItem(row, col)) {
    // Copied before the loop, because the chosen vegetable is itself among those that grow.
    const int kind = target->kind();
    for (int r = 0; r < Row_InMap; ++r)
      for (int c = 0; c < Col_InMap; ++c) {
        PepperBox* v = getPepperItem(r, c);
        ObstacleBox* o = getObstacleItem(r, c);
        if (!v || v->kind() != kind) continue;
        // Any other obstacle shields the vegetable in its cell from growing.
        if (o && !(o->code >= 80 && o->code <= 89)) continue;  // chains let the wand through
        if (growOne(this, v)) ++grown;
      }
  }
  // Runs after the whole board has been scanned, so all grown vegetables are queued before the
  // refill starts.
  FillPepper();
  spendTool(&GoldPropSystem::wandCount, &DailyTaskSystem::wandUsesToday, 1, row, col, grown);
}

// Sends the jar to the top of the screen and the vegetables of the chosen kind after it. They wait
// out the jar's 0.8 second flight and take 0.9 more, so they are cleared 1.7 seconds in. The jar
// starts the refill after its own frames have played.
void KernelGame::doTool_Pepper_CollectorEff(int row, int col) {
  const Size vis = Director::getInstance()->getVisibleSize();
  const Vec2 jarAt(vis.width / 2 - 210, 0.825f * vis.height);
  Sprite* jar = boardSprite("tool3_1.png");
  jar->setPosition(getPoint(row, col));
  addChild(jar, 117);
  jar->runAction(Sequence::create(Spawn::create(RotateTo::create(0.8f, 180.f), MoveTo::create(0.8f, jarAt)),
                                  CallFunc::create([] { AudioSystem::PlaySound_propCollect(); }),
                                  frameAnimate("bo_%d.png", 1, 13, 0.1f), CallFunc::create([this] { FillPepper(); }),
                                  RemoveSelf::create()));

  int collected = 0;
  if (PepperBox* target = getPepperItem(row, col)) {
    const int kind = target->kind();
    float delay = 0.f;
    for (int r = 0; r < Row_InMap; ++r)
      for (int c = 0; c < Col_InMap; ++c) {
        PepperBox* v = getPepperItem(r, c);
        // Stricter than the wand: any obstacle keeps its vegetable out of the jar, chains
        // included.
        if (!v || v->kind() != kind || v->isTools() || getObstacleItem(r, c)) continue;
        // The vegetables fly together; this step spreads just the delay passed to the clearing.
        // The third one gets 3 * 0.05 + 0.8 = 0.95.
        delay += 0.05f;
        ++collected;
        reorderChild(v, 111);
        // The call-back reads the row and column from the vegetable itself, so the object has to
        // outlive its place on the board until then.
        Ref<PepperBox> keep(v);
        v->runAction(
            Sequence::create(DelayTime::create(0.8f),
                             Spawn::create(ScaleTo::create(0.9f, 0.3f), MoveTo::create(0.9f, jarAt + Vec2(-55, 100))),
                             CallFunc::create([this, keep, delay] {
                               // Only a vegetable still in its cell is taken (a bomb may have gone first).
                               if (getPepperItem(keep->row, keep->col) == keep.get())
                                 doClearPeppAcion(keep.get(), true, true, delay + 0.8f);
                             })));
      }
  }
  // Told and charged while the vegetables are still flying, so the number is how many were sent,
  // not how many arrived.
  spendTool(&GoldPropSystem::jarCount, &DailyTaskSystem::jarUsesToday, 2, row, col, collected);
}

void KernelGame::doTool_TorchEff(int row, int col) {
  AudioSystem::PlaySound_PropBomb();
  int changed = 0;
  if (PepperBox* v = getPepperItem(row, col)) {
    if (!v->isTools()) {
      // Jumps straight to grade 6 from whatever grade it had, then queues it as a bomb.
      v->ResetPeppType_WithLevel(6);
      PushBackBomb(v, -1);
      ++changed;
    }
  }
  // Checked apart from the vegetable, so a cell holding both has both changed and reports 2.
  if (getObstacleItem(row, col)) {
    doObstacle_Center(row, col, true);
    ++changed;
  }
  FillPepper();
  spendTool(&GoldPropSystem::torchCount, &DailyTaskSystem::torchUsesToday, 3, row, col, changed);
}

// Grows the vegetables of the chosen kind like the wand, but without looking at obstacles. It
// takes nothing from the inventory and starts no refill here.
void KernelGame::doTool_CatalystEff(int row, int col) {
  AudioSystem::PlaySound_PropBomb();
  int grown = 0;
  if (PepperBox* target = getPepperItem(row, col)) {
    const int kind = target->kind();
    for (int r = 0; r < Row_InMap; ++r)
      for (int c = 0; c < Col_InMap; ++c) {
        PepperBox* v = getPepperItem(r, c);
        if (v && v->kind() == kind && growOne(this, v)) ++grown;
      }
  }
  tellProp(4, row, col, grown);
}

void KernelGame::doTool_BombEff(int row, int col) {
  AudioSystem::PlaySound_PropBomb();
  int grown = 0;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      if ((dr == 0 && dc == 0) || !inGrid(row + dr, col + dc)) continue;
      if (!getPepperItem(row + dr, col + dc)) continue;
      // An obstacle here takes an ordinary hit, so layered stone or ice loses one layer. The
      // vegetable is looked up again afterwards, in case the hit changed the cell.
      doObstacle_Center(row + dr, col + dc, false);
      if (growOne(this, getPepperItem(row + dr, col + dc))) ++grown;
    }
  playFramesOnce(this, "bomb_eff%d.png", 1, 5, 0.1f, getPoint(row, col) + Vec2(0, 30), 5);
  // The bomb has a daily counter but no inventory count to lower, so it does not go through
  // spendTool.
  DailyTaskSystem::getInstance()->bombUsesToday += 1;
  tellProp(5, row, col, grown);
}

void KernelGame::doTool_CrossProwerEff(int row, int col) {
  AudioSystem::PlaySound_PowerEff();
  // The cross effect works from the piece in the cell; with an empty cell nothing is started.
  if (PepperBox* piece = getPepperItem(row, col)) doCrossEffAction(piece);
  tellProp(6, row, col, 1);
}
