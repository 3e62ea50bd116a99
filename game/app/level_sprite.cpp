/*
 * Draws one level's button on the map and tells a tap from a scroll. A button starts locked with
 * touch off; setLevelOpen() changes the picture and lets touches in, and setStar() adds the saved
 * stars. onTouch() follows a touch from start to end, with lastTouchY_ and dragged carrying its
 * history between events, and opens the level start dialog if no drag was seen.
 */
#include "game/app/level_sprite.h"

#include <cmath>
#include <string>

#include "engine/core/sprite.h"
#include "engine/res/label.h"
#include "engine/ui/make.h"
#include "engine/ui/picture.h"
#include "game/app/map_dialogs.h"
#include "game/progress/settings.h"

using namespace engine;

namespace {

constexpr float kButtonScale = 1.5f;
constexpr float kStarScale = 1.2f;
constexpr std::uint8_t kPressedOpacity = 220;

// The level number is squeezed a little more the more digits it has.
float numberScaleX(int index) { return index < 10 ? 0.8f : index < 100 ? 0.75f : 0.7f; }

Sprite* mapSprite(const std::string& picture) { return Sprite::createWithSpriteFrame(ui::loadPicture(picture)); }

}  // namespace

LevelSprite* LevelSprite::createLevel(int index) {
  auto* sprite = new LevelSprite();
  // Set before finishCreate(), because init() builds the name and the number label from it.
  sprite->levelIndex = index;
  return ui::finishCreate(sprite);
}

bool LevelSprite::init() {
  if (!Widget::init()) return false;
  setName("level_" + std::to_string(levelIndex + 1));
  setSwallowTouches(false);
  setTouchEnabled(false);  // locked until setLevelOpen()
  button = mapSprite("bt00.png");
  button->setScale(kButtonScale);
  addChild(button, 0, kButtonTag);
  Label* number = Label::createWithBMFont("fonts/font1.fnt", std::to_string(levelIndex + 1));
  number->setAnchorPoint(Vec2(0.5f, 0.5f));
  number->setPosition(0, 5);
  number->setScale(numberScaleX(levelIndex), 0.8f);
  addChild(number, 1);
  addTouchEventListener([this](ui::Widget*, ui::Widget::TouchEventType type) { onTouch(type); });
  return true;
}

void LevelSprite::setLevelOpen() {
  button->setSpriteFrame(ui::loadPicture("bt01.png"));
  button->setScale(kButtonScale);
  dragged = false;
  setTouchEnabled(true);
}

void LevelSprite::setStar(bool) {
  // Stars are saved under the level number, which counts from 1, while levelIndex counts from 0.
  const int earned = readSetting(SaveKey::LevelStars, levelIndex + 1);
  for (int i = 0; i < 3 && i < earned; ++i) {
    // A star already shown is kept, so a repeated call adds just those newly earned.
    if (stars[i]) continue;
    stars[i] = mapSprite("imgs/pingxing" + std::to_string(i) + ".png");
    stars[i]->setScale(kStarScale);
    // The stars stand at x = -27, 0 and 27, the middle one 5 points lower than the others.
    stars[i]->setPosition(27.f * i - 27.f, i == 1 ? -25.f : -20.f);
    addChild(stars[i], 2);
  }
}

// The button picture's box, as the player sees it.
bool LevelSprite::hitTest(const Vec2& world) const {
  const Rect box = button->getBoundingBox();
  // The picture's box is measured in this node's space, so the touch point has to be converted
  // into it first.
  return box.containsPoint(convertToNodeSpace(world));
}

void LevelSprite::onTouch(ui::Widget::TouchEventType type) {
  using T = ui::Widget::TouchEventType;
  switch (type) {
    case T::Began:
      setOpacity(kPressedOpacity);
      lastTouchY_ = getTouchBeganPosition().y;
      return;
    case T::Moved: {
      // Measures the step since the previous event, not the whole distance: from 100 to 107 is 7
      // points and marks a drag, from 100 to 104 does not. Once set, the mark stays until the
      // touch ends or is cancelled.
      const float step = getTouchMovePosition().y - lastTouchY_;
      lastTouchY_ = getTouchMovePosition().y;
      if (step > kDragStep || step < -kDragStep) dragged = true;
      return;
    }
    case T::Ended:
      setOpacity(255);
      if (dragged) {
        // Reset here, or the next tap on this button would still count as a drag and open nothing.
        dragged = false;
        return;
      }
      MapDialogs::openLevelStart(levelIndex + 1);
      return;
    case T::Canceled:  // the scroll view took the touch over: a drag
      setOpacity(255);
      dragged = false;
      return;
  }
}
