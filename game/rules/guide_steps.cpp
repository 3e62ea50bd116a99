// The steps of the guides of levels 1, 4, 7, 9 and 13: their bubbles, what
// each lifts and what makes it go on.
#include <functional>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/progress/save_keys.h"
#include "game/progress/settings.h"
#include "game/rules/targets_display.h"

using namespace engine;
using guide::Role;

namespace {

Size visible() { return Director::getInstance()->getVisibleSize(); }

// Puts a bubble on the guide layer with a go button; the button and a tap
// on the layer both run `next`.
void bubbleWithGo(KernelGame* field, Node* layer, Sprite* bubble, Vec2 at, std::function<void()> next) {
  // Call this after newGuideLayer, which clears `guides.tap` and would drop a handler set before
  // it.
  bubble->setPosition(at);
  layer->addChild(bubble, 1);
  // The button gets a copy of `next`, so this must come before the move below, which leaves `next`
  // unspecified. Order 10 keeps the button above the bubble at 1.
  layer->addChild(guide::goButton(next), 10);
  field->guides.tap = std::move(next);
}

// The arrow that points at the target panel, turned 90°, swinging 40 points to the right.
Sprite* targetArrow(Vec2 at) { return guide::arrow(at, 90.f, Vec2(40, 0), 0.5f, 0.5f); }

}  // namespace

// The step of (level, tipNumber) that New_ShowtipUse shows; a pair without
// a step shows nothing.
void KernelGame::showGuideStep() {
  // The case key joins both numbers: level 4 at tip 105 gives 4 * 1000 + 105 = 4105, and level 13
  // at 102 gives 13102. tipNumber counts down, so the steps of a level run from its highest case
  // to its lowest.
  const Size vis = visible();
  switch (curr_Level * 1000 + tipNumber) {
    case 1102: showSlidingStep("Form 3 kinds of vegetable\n and make them grow.", 0.15f * vis.height + 30); break;
    case 1101: showLevelEnding("Well done!\n I still need the others."); break;
    case 4105: showSlidingStep("Form 4 kinds of vegetable,\n the entire line's Grade +1", 0.4f * vis.height); break;
    case 4104:
      showSlidingStep("Form L &T type of vegetable,\nthe cross range's Grade +1.", 0.15f * vis.height + 50);
      break;
    case 4103:
      showSlidingStep(" Form 5, the vegetable of \nthe same kinds all Grade +1.", 0.5f * vis.height + 200);
      break;
    case 4102: {
      ControlTouch = false;
      // At tip 102 the layer stands at 101 and the call below lifts group 2 to 102, so the cells
      // show above the shade. The layer takes the touches, so they are only on display here.
      Layer* layer = newGuideLayer(true, tipNumber - 1);
      initNewComerGuideWithLevel();
      bubbleWithGo(
          this, layer,
          guide::bubble("Collect when vegetable upgrade \nto 6th and the same kinds all \nGrade +1.", Role::Right),
          Vec2(vis.width / 2, vis.height / 2 + 80), [this] {
            // Lowers tipNumber from 102 to 101, so the step chosen next is 4101. It also clears
            // `guides.tap` while this handler may be running from it, which works because the
            // layer's callback runs a local copy.
            RemoveNewComerGuide();
            ControlTouch = false;  // the held refill runs now and hands the board back when it settles
            FillPepper();
          });
      tellGuide();
      break;
    }
    case 4101: showLevelEnding("There are 4 onions of 6th \ngrade need to collect this time."); break;
    case 13102: {
      ControlTouch = false;
      Layer* layer = newGuideLayer(true, tipNumber - 1);
      Sprite* bubble = guide::bubble("Form a T type of any kind.", Role::None);
      // The mascot is a child of the bubble: its position is in the bubble's own space, and it
      // goes away with the bubble.
      bubble->addChild(guide::mascot(Vec2(bubble->getContentSize().width / 2 + 300, -80)), 4);
      bubbleWithGo(this, layer, bubble, Vec2(vis.width / 2, vis.height / 2 + 10), [this] {
        removeChildByTag(guide::kLayerTag);
        guides.tap = nullptr;
        // tipNumber is not lowered first, because its last digit picks the board file: 102 loads
        // "GameMapTip11_2.tmx", while the case 13101 loads "GameMapTip11_1.tmx".
        SpecialLevel11Guide();
      });
      tellGuide();
      break;
    }
    case 13101: SpecialLevel11Guide(); break;
    default: break;
  }
}

// A bubble that slides in from the right while the player makes the lifted match.
void KernelGame::showSlidingStep(const std::string& text, float height) {
  // This layer lets touches through and gets neither a tap handler nor a go button, so
  // guideWaitsForPlayer answers false for it: the step waits for a move on the board, not for a
  // press.
  Layer* layer = newGuideLayer(false, tipNumber - 1);
  initNewComerGuideWithLevel();
  Sprite* bubble = guide::bubble(text, Role::None, 30, Vec2(0, 5));
  const float w = bubble->getContentSize().width;
  // Both ends of the slide depend on the bubble's width. On a screen 640 wide, a bubble of 500
  // starts at x = 320 + 250 = 570 and stops at 320, the middle; a wider one stops to the right of
  // it.
  const Vec2 start(visible().width / 2 + w / 2, height);
  bubble->setPosition(start);
  bubble->runAction(MoveTo::create(0.2f, start - Vec2(250, 0)));
  layer->addChild(bubble, tipNumber);
  // The player acts now (the bubbles before may have locked the board).
  ControlTouch = true;
  openBoardIfGuidedSwapFails();
  tellGuide();
}

// The last step of levels 1 and 4: the key is stored, the targets are shown.
void KernelGame::showLevelEnding(const std::string& text) {
  // Stored when the step appears, not when it is closed, so a player who leaves the level here
  // does not get the guide again.
  writeSetting(SaveKey::ShowTip, curr_Level, true);
  ControlTouch = false;
  const Size vis = visible();
  Layer* layer = newGuideLayer(true, 100);
  Sprite* bubble = guide::bubble(text, Role::None);
  bubble->addChild(guide::mascot(Vec2(bubble->getContentSize().width / 2 + 300, -80)), 4);
  // The layer is at 100, so the panel at 101, the score label and target pictures at 102 and the
  // counts at 103 all show above the shade. endGuide puts them back down.
  liftTargetDisplay(101, 102);
  layer->addChild(targetArrow(targetPanelPoint(this) - Vec2(250, 0)), 5);
  bubbleWithGo(this, layer, bubble, Vec2(vis.width / 2, vis.height / 2 + 30), [this] { endGuide(); });
  tellGuide();
}

// Entered with tipNumber 103. Both bubbles use one dim layer, and only the second go button moves
// on to step 102.
void KernelGame::showLevel1Start() {
  ControlTouch = false;
  const Size vis = visible();
  Layer* layer = newGuideLayer(true, tipNumber - 1);
  bubbleWithGo(this, layer, guide::bubble("Hello, everyone.\nI'm Vovure Rudo.", Role::Right),
               Vec2(vis.width / 2, vis.height / 2 + 150), [this, layer] {
                 // Leaves the layer and its shade in place, so the captured `layer` can take the
                 // second bubble. The new handler then replaces this one in `guides.tap`.
                 guide::clearStep(layer);
                 const Size v = visible();
                 bubbleWithGo(this, layer, guide::bubble("Hey, I'm Hardworking\n Squirrel!", Role::Left),
                              Vec2(v.width / 2, v.height / 2 + 50), [this] {
                                // Lowered by hand: RemoveNewComerGuide returns before its
                                // countdown on level 1 when no frame is up, and none was made
                                // here. Without this, New_ShowtipUse would look for 1103, which
                                // has no step.
                                --tipNumber;
                                ControlTouch = true;
                                removeChildByTag(guide::kLayerTag);
                                guides.tap = nullptr;
                                New_ShowtipUse();
                              });
                 tellGuide();
               });
  tellGuide();
}

// Entered with tipNumber 106, which stays the same through both bubbles; each has a dim layer of
// its own.
void KernelGame::showLevel4Start() {
  ControlTouch = false;
  const Size vis = visible();
  Layer* layer = newGuideLayer(true, tipNumber - 1);
  Sprite* bubble = guide::bubble("There are 6 grades of vegetable\n just as the following.", Role::Right);
  const Size bs = bubble->getContentSize();
  bubble->getChildByName("guide_text")->setPosition(Vec2(bs.width / 2, 120));
  for (int g = 1; g <= 6; ++g) {
    Sprite* veg = boardSprite("pepper" + std::to_string(20 + g) + ".png");
    // Spaces the six pictures 90 apart around the bubble's middle: g = 1 lands at 90 * (1 - 3.5) =
    // -225 from it and g = 6 at +225.
    veg->setPosition(Vec2(bs.width / 2 + 90.f * (g - 3.5f), 250));
    bubble->addChild(veg, 4);
  }
  bubbleWithGo(this, layer, bubble, Vec2(vis.width / 2, vis.height / 2 + 120), [this] {
    ControlTouch = false;
    Layer* next = newGuideLayer(true, tipNumber - 1);
    const Size v = visible();
    bubbleWithGo(this, next, guide::bubble("The grade depends on \nits seeds number.", Role::Right),
                 Vec2(v.width / 2, v.height / 2 + 120), [this] {
                   // No frame is up here either, but level 4 is exempt from the early return, so
                   // this call lowers 106 to 105 and the next line shows step 4105.
                   RemoveNewComerGuide();
                   New_ShowtipUse();
                 });
    tellGuide();
  });
  tellGuide();
}

// Only the opening bubble is built here; each later part comes from level7Tap, which the go button
// and a tap on the layer both run.
void KernelGame::showLevel7Start() {
  ControlTouch = false;
  const Size vis = visible();
  Layer* layer = newGuideLayer(true, tipNumber - 1);
  Sprite* bubble = guide::bubble(" Look, new target appears!", Role::Left);
  Sprite* any = boardSprite("imgs/huan_coll.png");
  any->setPosition(Vec2(bubble->getContentSize().width / 2 + 230, bubble->getContentSize().height / 2));
  bubble->addChild(any, 4);
  liftTargetDisplay(101, 102);
  layer->addChild(targetArrow(Vec2(vis.width - 320, vis.height - 240)), 5);
  bubbleWithGo(this, layer, bubble, Vec2(vis.width / 2, vis.height / 2), [this] { level7Tap(); });
  tellGuide();
}

// Each tap of the level-7 target guide shows the next part (the step is
// kept for the whole run, like the spoken lines it counts).
void KernelGame::level7Tap() {
  Node* layer = getChildByTag(guide::kLayerTag);
  if (!layer) return;
  const Size vis = visible();
  // Counts up before the part is shown. As the count outlives the play field, a player who leaves
  // after the first tap and starts again goes from the opening bubble straight to part 1.
  const int step = guide::run().targetGuideStep++;
  if (step == 0) {
    guide::clearStep(layer);
    Sprite* bubble = guide::bubble("   This represents\n any kinds of vegetable.", Role::Right);
    Sprite* any = boardSprite("imgs/huan_coll.png");
    any->setPosition(Vec2(bubble->getContentSize().width / 2 + 230, bubble->getContentSize().height / 2));
    bubble->addChild(any, 4);
    bubbleWithGo(this, layer, bubble, Vec2(vis.width / 2, vis.height / 2), [this] { level7Tap(); });
  } else if (step == 1) {
    guide::clearStep(layer);
    // A relative lift, since the pieces of the bar have different orders. It must be matched by
    // the -150 of the last part, which returns each to its own order.
    liftTopBar(150);
    layer->addChild(guide::arrow(Vec2(220, vis.height - 60), -90.f, Vec2(40, 0), 0.5f, 0.5f), 5);
    bubbleWithGo(this, layer, guide::bubble("Achieve the target in 20 moves.", Role::Left, 30, Vec2(10, 10)),
                 Vec2(vis.width / 2, vis.height / 2 - 180), [this] { level7Tap(); });
  } else if (step == 2) {
    liftTopBar(-150);
    writeSetting(SaveKey::ShowTip, curr_Level, true);
    // endGuide reports the change itself, so this branch returns before the tellGuide below, which
    // would count another step.
    endGuide();
    return;
  } else {
    return;
  }
  tellGuide();
}

void KernelGame::showLevel9Start() {
  ControlTouch = false;
  const Size vis = visible();
  Layer* layer = newGuideLayer(true, tipNumber - 1);
  // With tipNumber 102 the layer is at 101, so the display has to go higher than in the other
  // levels: the panel to 103 and the pictures to 104.
  liftTargetDisplay(103, 104);
  layer->addChild(targetArrow(targetPanelPoint(this) - Vec2(250, 0)), 5);
  bubbleWithGo(this, layer, guide::bubble("This is my favorite pine cone.", Role::Left),
               Vec2(vis.width / 2, vis.height / 2), [this] {
                 ControlTouch = true;
                 // Puts the pictures back at 100, under the next layer at 101, so that only the
                 // cells of group 2 stand out. tipNumber is still 102.
                 liftTargetDisplay(1, 100);
                 Layer* next = newGuideLayer(false, tipNumber - 1);
                 initNewComerGuideWithLevel();
                 Sprite* bubble = guide::bubble("Form it!", Role::Left);
                 const Size v = visible();
                 bubble->setPosition(Vec2(v.width / 2, v.height / 2 - 210));
                 next->addChild(bubble, 1);
                 openBoardIfGuidedSwapFails();
                 tellGuide();
               });
  tellGuide();
}

void KernelGame::showLevel13Start() {
  ControlTouch = false;
  const Size vis = visible();
  Layer* layer = newGuideLayer(true, tipNumber - 1);
  removeChildByTag(guide::kLevel13ArrowTag);
  // The arrow is added to the field, not to the layer, so it stays up while newGuideLayer replaces
  // the layers below. RemoveNewComerGuide takes it off at tip 101, and finding it there is what
  // makes it store the level's guide as given.
  addChild(guide::arrow(Vec2(vis.width / 2 + 40, 0.85f * vis.height), 90.f, Vec2(40, 0), 0.5f, 0.5f), 2222,
           guide::kLevel13ArrowTag);
  bubbleWithGo(this, layer, guide::bubble(" Look,new target appears\n again!", Role::Left),
               Vec2(vis.width / 2, vis.height / 2 + 100), [this] {
                 Layer* next = newGuideLayer(true, tipNumber - 1);
                 Sprite* bubble = guide::bubble(" Form a L type of tomatoes.", Role::None);
                 bubble->addChild(guide::mascot(Vec2(bubble->getContentSize().width / 2 + 300, -80)), 4);
                 const Size v = visible();
                 bubbleWithGo(this, next, bubble, Vec2(v.width / 2, v.height / 2), [this] {
                   // The third layer lets touches through, so the player can make the match. It
                   // must come before the lift: the layer is at 102 and group 3 goes to 103.
                   newGuideLayer(false, tipNumber - 1);
                   ControlTouch = true;
                   initNewComerGuideWithLevel();
                   openBoardIfGuidedSwapFails();
                   tellGuide();
                 });
                 tellGuide();
               });
  tellGuide();
}
