/*
 * Shows a timed banner over its parent node and then replaces itself there with the next dialog.
 * init() starts the title's drop and a separate one-shot timer; the timer, not the animation,
 * triggers handOver(), which reads the stored level, score and stars.
 */
#include "game/rules/you_are_so_cool.h"

#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/animation.h"
#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "engine/ui/make.h"
#include "game/app/audio_system.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/five_stars_layer.h"
#include "game/progress/rating_prompt.h"
#include "game/rules/game_end_layer.h"

using namespace engine;

namespace {

constexpr float kHandOverSeconds = 1.5f;
constexpr int kRainbowFrames = 5;

}  // namespace

YouAreSoCool* YouAreSoCool::create() { return ui::finishCreate(new YouAreSoCool()); }

bool YouAreSoCool::init() {
  if (!Layer::init()) return false;
  setName("YouAreSoCool");
  setDialog(true);
  takeEveryTouch(this);

  const Size visible = Director::getInstance()->getVisibleSize();
  Sprite* title = Sprite::create("imgs/txt_kgLEVELCOMPLETED.png");
  title->setPosition(visible.width / 2, visible.height + 200);
  addChild(title, 1);
  WeakRef<Sprite> weakTitle(title);
  title->runAction(
      Sequence::create(MoveTo::create(0.5f, Vec2(visible.width / 2, visible.height / 2)), CallFunc::create([weakTitle] {
                         Sprite* t = weakTitle.get();
                         if (!t) return;
                         auto* rainbow = Sprite::create("win/caihong01.png");
                         const Size size = t->getContentSize();
                         rainbow->setPosition(size.width / 2, size.height / 2 + 150);
                         // As a child of the title at z -1, the rainbow is drawn behind it and
                         // placed in the title's own coordinates.
                         t->addChild(rainbow, -1);
                         Animation* frames = Animation::create();
                         for (int i = 1; i <= kRainbowFrames; ++i)
                           frames->addSpriteFrameWithFile("win/caihong0" + std::to_string(i) + ".png");
                         frames->setDelayPerUnit(0.1f);
                         rainbow->runAction(Animate::create(frames));
                       })));
  AudioSystem::PlaySound_AreYouSoCool();
  // The drop ends at 0.5 s and the rainbow's 5 frames of 0.1 s at about 1.0 s, which leaves about
  // half a second before the hand-over.
  scheduleOnce([this](float) { handOver(); }, kHandOverSeconds, "handOver");
  return true;
}

// Must be called before the timer fires; otherwise handOver() uses the defaults of level 1, score
// 0 and 0 stars.
void YouAreSoCool::setLevel(int lv, int sc, int st) {
  level = lv;
  score = sc;
  stars = st;
}

void YouAreSoCool::handOver() {
  AudioSystem::StopPlayMusic();
  Node* field = getParent();
  if (field) {
    if (!FiveStarsLayer::shouldAsk(level)) {
      // Stars come before score here, but after it in showRatingPrompt(); all are ints, so the
      // compiler would not catch a swap.
      field->addChild(GameEndLayer::create(level, stars, score), kDialogZ);
      AudioSystem::PlaySound_Victory();
    } else {
      showRatingPrompt(field, kDialogZ, level, score, stars);
    }
  }
  removeFromParent();
}
