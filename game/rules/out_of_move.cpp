/*
 * Shows how far the level got and offers more moves for gold or a video, or the way to the fail
 * dialog. The layout is built once in init, which reads the level number and the board's static
 * target lists, so outOfMoveLevel has to be set before create. Purchases and the video both end in
 * addMoves, which unlocks the board and removes the dialog, while close slides it away and opens
 * the fail dialog. The closing_ flag is shared by these paths, so the first one to finish wins and
 * later presses or video answers do nothing.
 */
#include "game/rules/out_of_move.h"

#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "engine/fx/armature.h"
#include "engine/res/label.h"
#include "engine/ui/make.h"
#include "engine/ui/nine_slice_sprite.h"
#include "engine/ui/widget.h"
#include "game/app/audio_system.h"
#include "game/board/check_point_scene.h"
#include "game/board/kernel_game.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/economy_show.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/settings.h"
#include "game/progress/shop_layer.h"
#include "game/rules/game_fail_layer.h"
#include "game/rules/rule_events.h"
#include "game/rules/targets_display.h"

using namespace engine;

int OutOfMove::outOfMoveLevel = 0;

namespace {

constexpr float kPanelHeight = 408.f;
constexpr float kSlotSpacing = 120.f;
constexpr float kHintPeriodAfterBuying = 6.f;
constexpr int kVideoMoves = 5;

// The friendly character's nod when the level goes on (or is given up).
void characterNods() {
  // The cast gives null when there is no character or it is not an Armature, and the nod is then
  // skipped.
  if (auto* friendly = dynamic_cast<Armature*>(KernelGame::good_person)) friendly->play("kufenduan3", 0);
}

std::string doneOfTotal(int done, int total) { return std::to_string(done) + "/" + std::to_string(total); }

}  // namespace

OutOfMove* OutOfMove::create() { return ui::finishCreate(new OutOfMove()); }

bool OutOfMove::init() {
  if (!Layer::init()) return false;
  setName("OutOfMove");
  setDialog(true);
  const Size visible = Director::getInstance()->getVisibleSize();
  const float w = visible.width, h = visible.height;

  dark_ = LayerColor::create(Color4B(0, 0, 0, 150));
  addChild(dark_, 0);
  takeEveryTouch(this);

  Sprite* loser = Sprite::create("HelpLayer/help_loser.png");
  loser->setPosition(w / 2 - 250, h / 2 + 250);
  addChild(loser, 5);

  auto* panel = ui::NineSliceSprite::create("showBox1.png");
  panel->setContentSize(Size(w, kPanelHeight));
  panel->setAnchorPoint(Vec2(0.5f, 0.5f));
  panel->setPosition(w / 2, h / 2 - 40);
  addChild(panel, 2);
  panel_ = panel;
  // Children of the panel use its own coordinates, with the origin at its bottom left. The panel
  // is as wide as the screen, so half the screen width is also its middle.
  const float cx = w / 2, top = kPanelHeight;
  Sprite* title = Sprite::create("imgs/outLabel_txt.png");
  title->setPosition(cx, top - 68);
  panel->addChild(title);
  Sprite* words = Sprite::create("imgs/outLabel_word.png");
  words->setPosition(cx, top - 118);
  panel->addChild(words);
  buildProgress(panel);

  ui::Widget* five = pictureButton("imgs/btn_outMove1.png", "btn_outMove1");
  five->setScale(0.9f);
  five->setPosition(cx - 200, 100);
  panel->addChild(five, 3);
  // The price appears twice, as the constant that is charged and inside the event text, so both
  // must change together.
  onRelease(five, 1.05f, [this] { buyMoves(5, kFiveMovesPrice, "5moves, 1, 40"); });

  ui::Widget* fifteen = pictureButton("imgs/btn_outMove2.png", "btn_outMove2");
  fifteen->setPosition(cx + 200, 100);
  panel->addChild(fifteen, 3);
  fifteen->setScale(0.9f);
  onRelease(fifteen, 1.05f, [this] { buyMoves(15, kFifteenMovesPrice, "15moves, 1, 80"); });

  ui::Widget* closeButton = pictureButton("btnCom_close.png", "btnCom_close");
  closeButton->setPosition(w - 100, kPanelHeight);
  panel->addChild(closeButton, 3);
  onRelease(closeButton, 1.05f, [this] { close(); });

  videoButton = pictureButton("imgs/WHT_videoBtn.png", "WHT_videoBtn");
  // Sits below the panel's lower edge but is its child, so it moves along with it.
  videoButton->setPosition(cx, -100);
  addVideoGlow(videoButton, "imgs/WHT_videoguang.png", "imgs/WHT_videospr.png");
  panel->addChild(videoButton, 3);
  onRelease(videoButton, 1.05f, [this] {
    AudioSystem::PlaySound_BtnClick();
    SDKUtil::getInstance()->playVideo(this, &OutOfMove::videoResult, Video_Step);
  });
  SDKUtil* sdk = SDKUtil::getInstance();
  // The button is shown at once and hasVideo hides it later if the answer is 0. When the level or
  // the used-up video rules the offer out, the host is not asked at all.
  if (readSetting(SaveKey::MaxLevel) > 4 && !sdk->extraMovesVideoUsed) {
    sdk->hasVideo(this, &OutOfMove::hasVideo);
    sdk->hasRewardEvent(Video_Step);
  } else {
    videoButton->setVisible(false);
    videoButton->setTouchEnabled(false);
  }

  onBackKey(this, [this] { close(); });
  return true;
}

// Collect levels show each slot's icon with collected/total and a tick;
// shape levels the shapes formed of all (the same done/total reading).
void OutOfMove::buildProgress(Node* panel) {
  const Size size = panel->getContentSize();
  const Vec2 middle(size.width / 2, size.height / 2);
  const CheckPointScene* record = CheckPointScene::level(outOfMoveLevel);
  if (KernelGame::Target_Type == 1) {
    // The record gives the counts the level began with, while MycollectTag holds what is still to
    // collect; the two are matched by index.
    if (record) collectSlots = record->collectPairs;
    const int slots = static_cast<int>(collectSlots.size());
    for (int i = 0; i < slots; ++i) {
      const int code = collectSlots[i][0], total = collectSlots[i][1];
      // A slot with no live entry counts as untouched and reads 0 of its total.
      int remaining = total;
      if (i < static_cast<int>(KernelGame::MycollectTag.size())) remaining = KernelGame::MycollectTag[i][1];
      // Centres the row of slots on the panel. Three slots start at (1 - 3) * 120 / 2 = -120 and
      // stand at -120, 0 and 120; two stand at -60 and 60.
      const Vec2 at(middle.x + (1 - slots) * kSlotSpacing / 2 + kSlotSpacing * i, middle.y + 25);
      Sprite* icon = Sprite::create(slotIconPicture(code));
      icon->setScale(code >= 100 ? 0.52f : 1.2f);
      icon->setPosition(at);
      panel->addChild(icon, 1);
      // With a total of 20 and 5 remaining this reads "15/20".
      Label* count = Label::createWithBMFont("fonts/shop2.fnt", doneOfTotal(total - remaining, total));
      count->setScale(0.8f);
      count->setPosition(at + Vec2(0, -55));
      panel->addChild(count, 1);
      Sprite* tick = Sprite::create(remaining <= 0 ? "tick_correct.png" : "tick_error.png");
      tick->setPosition(at + Vec2(20, -20));
      panel->addChild(tick, 2);
    }
    return;
  }
  shapesTotal = KernelGame::FormTarget_num;
  const int formed = KernelGame::CompletePos;
  Node* group = Node::create();
  panel->addChild(group, 1);
  Sprite* logo = Sprite::create("kg_targetLogo.png");
  logo->setScale(1.5f);
  logo->setPosition(middle + Vec2(0, 20));
  group->addChild(logo);
  Label* count = Label::createWithBMFont("fonts/shop2.fnt", doneOfTotal(formed, shapesTotal));
  count->setScale(1.2f);
  count->setPosition(middle - Vec2(0, 45));
  group->addChild(count);
  Sprite* tick = Sprite::create("tick_error.png");
  tick->setPosition(middle + Vec2(57, -10));
  group->addChild(tick);
  // Previews the shape when it is the last one missing, using the number formed as the index of
  // the next. With 4 of 5 formed, 5 - 4 = 1 passes and entry 4 is shown. The bounds check keeps
  // the index inside the list.
  if (shapesTotal - formed < 2 && formed >= 0 && formed < static_cast<int>(KernelGame::FormTargetTag.size())) {
    Node* preview = KernelGame::CreateFormShape(KernelGame::FormTargetTag[formed]);
    if (preview) {
      preview->setPosition(middle + Vec2(130, 0));
      panel->addChild(preview, 1);
      // Moves the logo, count and tick left by as much as the preview stands to the right, so the
      // pair stays centred.
      group->setPosition(Vec2(-130, 0));
    }
  }
}

void OutOfMove::buyMoves(int moves, int price, const char* eventText) {
  if (closing_) return;
  AudioSystem::PlaySound_BtnClick();
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  // Too little gold opens the shop on top and leaves this dialog open with closing_ unset, so the
  // player can press again after buying gold.
  if (inventory->goldCount < price) {
    ShopLayer* shop = ShopLayer::create();
    addChild(shop, kShopZ);
    shop->getShopGold();
    return;
  }
  // The gold is taken and saved before the moves are handed out.
  inventory->goldCount -= price;
  inventory->SaveGoldPropSystemData();
  SDKUtil::getInstance()->addUserEvent("use", eventText);
  addMoves(moves);
}

void OutOfMove::addMoves(int moves) {
  // Set first, so that a second press or a late video answer cannot add moves again.
  closing_ = true;
  KernelGame::Game_Moves += moves;
  ruleEvent("moves_added", {{"moves", moves}, {"total", KernelGame::Game_Moves}});
  // The move count is static and has already grown; the label and the hint timer need a living
  // field and are skipped without one.
  if (KernelGame* field = KernelGame::MyKernelGame) {
    field->RefreshMoveLab();
    field->startHintTimer(kHintPeriodAfterBuying);
  }
  KernelGame::ControlTouch = true;
  characterNods();
  // Comes last because the dialog may be destroyed by it.
  removeFromParent();
}

void OutOfMove::hasVideo(int code) {
  // Any other code leaves the button as it is.
  if (code == 0 && videoButton) {
    videoButton->setVisible(false);
    videoButton->setTouchEnabled(false);
  }
}

void OutOfMove::videoResult() {
  // A video that ends after the dialog began to close gives no moves and does not use up the
  // offer.
  if (closing_) return;
  SDKUtil::getInstance()->extraMovesVideoUsed = true;
  if (videoButton) videoButton->setVisible(false);
  SDKUtil::getInstance()->addUserEvent("bonus", "5moves_video, 1, 40");
  addMoves(kVideoMoves);
}

void OutOfMove::close() {
  if (closing_) return;
  // Also blocks purchases during the half second in which the panel is still sliding and its
  // buttons still exist.
  closing_ = true;
  AudioSystem::PlaySound_BtnClick();
  characterNods();
  // The dark layer is a child and would slide down with the dialog, so it is made invisible before
  // the move starts.
  dark_->setOpacity(0);
  runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0, -kPanelHeight)), CallFunc::create([this] {
                               // The fail dialog goes on the play screen, above its menu.
                               Node* field = getParent();
                               // The parents must be read before the dialog detaches itself. A
                               // field without a parent takes the fail dialog itself.
                               Node* screen = field && field->getParent() ? field->getParent() : field;
                               if (screen) screen->addChild(GameFailLayer::create(), kFailZ);
                               removeFromParent();
                             })));
}
