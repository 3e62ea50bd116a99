#include "game/tutorial/thief_intro_layer.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/sprite.h"
#include "engine/fx/armature.h"
#include "engine/ui/button.h"
#include "engine/ui/make.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/progress/dialog_parts.h"
#include "game/rules/character_armatures.h"
#include "game/rules/guide_parts.h"
#include "game/rules/thief_parts.h"

using namespace engine;

namespace {

// Where the play field's drive-away panel enters and stops.
const Vec2 kPanelStart(ThiefParts::kPanelX, ThiefParts::kPanelHiddenY);
const Vec2 kPanelShown(ThiefParts::kPanelX, ThiefParts::kPanelShownY);
constexpr float kPanelSeconds = 1.f;
constexpr float kFadeSeconds = 0.5f;
constexpr int kPawZ = 121;
constexpr int kThiefZ = 11;
constexpr int kBubbleZ = 130;
constexpr int kPanelZ = 140;
constexpr float kPanelClearance = 130.f;  // from the panel's centre to below its hanging button

// The play field's thief and paw, hidden while the introduction stands in for them.
void showFieldThief(bool shown) {
  KernelGame* field = KernelGame::MyKernelGame;
  if (!field) return;
  if (KernelGame::bad_person) KernelGame::bad_person->setVisible(shown);
  if (Node* paw = field->getChildByTag(ThiefParts::kPawTag)) paw->setVisible(shown);
}

}  // namespace

ThiefIntroLayer* ThiefIntroLayer::create() { return ui::finishCreate(new ThiefIntroLayer()); }

bool ThiefIntroLayer::init() {
  if (!Layer::init()) return false;
  setDialog(true);
  // The shade is a child of its own, so what stands on it keeps its colours.
  addChild(guide::shade(Color4B(0, 0, 0, 150)), -10);
  takeEveryTouch(this);
  // The back key does what the lock-paw button does, once the button is there.
  onBackKey(this, [this] {
    if (lockPaw_->isVisible()) pressed();
  });
  addPanel();
  addCharacters();
  showFieldThief(false);
  return true;
}

// The panel drops in with an elastic stop; then the lock-paw button fades in
// at its centre with the pointing hand on it.
void ThiefIntroLayer::addPanel() {
  Sprite* panel = boardSprite("imgs/cat_cleanBg.png");
  const Size size = panel->getContentSize();
  Sprite* clean = boardSprite("imgs/cat_cleanBtn.png");
  clean->setPosition(size.width / 2, 0);
  panel->addChild(clean, kPanelZ);

  auto* lockPaw = ui::Button::create("imgs/cat_lockpaw.png");
  lockPaw->setName(kButtonName);
  lockPaw->setPosition(Vec2(size.width / 2, size.height / 2));
  lockPaw->setScale(0.9f);
  lockPaw->setVisible(false);
  lockPaw->setOpacity(0);
  lockPaw->addTouchEventListener([this](ui::Widget*, ui::Widget::TouchEventType t) {
    if (t == ui::Widget::TouchEventType::Ended) pressed();
  });
  panel->addChild(lockPaw, kPanelZ + 1);
  lockPaw_ = lockPaw;

  if (Armature* hand = createArmature("NewAnimation")) {
    hand->setScale(0.7f);
    hand->setPosition(lockPaw->getPosition() + Vec2(40, -70));
    hand->setVisible(false);
    panel->addChild(hand, kPanelZ + 2);
    pointer_ = hand;
  }

  panel->setPosition(kPanelStart);
  addChild(panel, kPanelZ);
  panel->runAction(Sequence::create(EaseElasticOut::create(MoveTo::create(kPanelSeconds, kPanelShown)),
                                    CallFunc::create([this] {
                                      lockPaw_->setVisible(true);
                                      lockPaw_->runAction(FadeIn::create(kFadeSeconds));
                                      if (auto* hand = dynamic_cast<Armature*>(pointer_)) {
                                        hand->setVisible(true);
                                        hand->playWithIndex(1);
                                      }
                                    }),
                                    nullptr));
}

// The thief above the board, her paw beside it and the bubble under her.
void ThiefIntroLayer::addCharacters() {
  const Size vis = Director::getInstance()->getVisibleSize();
  // Her paw at the height of the play field's own (the row she watches:
  // 270 on the design canvas) when there is one.
  Sprite* paw = boardSprite("imgs/cat_paw1.png");
  float pawY = 270.f;
  if (KernelGame* field = KernelGame::MyKernelGame)
    if (Node* own = field->getChildByTag(ThiefParts::kPawTag)) pawY = field->convertToWorldSpace(own->getPosition()).y;
  paw->setPosition(vis.width - paw->getContentSize().width / 2 + 30, pawY);
  addChild(paw, kPawZ);

  Armature* cat = createArmature("huaijuese");
  cat->setScale(0.85f);
  cat->setPosition(vis.width / 2, 0.869f * vis.height - 136);
  addChild(cat, kThiefZ);
  cat->playWithIndex(0, 1);

  Sprite* bubble = guide::bubble("Using items to drive \nthe thief away.", guide::Role::Right);
  // Under the thief; on a tall screen, where the panel's fixed height brings
  // it down to her, under the panel instead, so that neither hides the other.
  const float bubbleHeight = bubble->getContentSize().height;
  const float underPanel = kPanelShown.y - kPanelClearance - bubbleHeight / 2;
  bubble->setPosition(vis.width / 2, std::min(0.869f * vis.height - 150 - bubbleHeight, underPanel));
  addChild(bubble, kBubbleZ);
}

void ThiefIntroLayer::pressed() {
  Ref<ThiefIntroLayer> keep(this);
  removeFromParent();
  showFieldThief(true);
  if (KernelGame* field = KernelGame::MyKernelGame) field->onClickQuXiaoKuangButton();
}
