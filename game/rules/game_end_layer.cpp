/*
 * Runs the dialog for a won level, from storing the result to the change back to the map. Setup
 * counts the win, saves, builds the panel from a layout and starts the star animation, while timed
 * actions bring in the next button and then decide about a gold video. The parity of winCount
 * splits the advertising: even wins get an interstitial over the dialog, odd ones may get the
 * video or a later interstitial on the map. Both ways out, buttons and Back key, share leaving_,
 * so the scene is replaced once.
 */
#include "game/rules/game_end_layer.h"

#include <algorithm>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/fx/armature.h"
#include "engine/fx/particle_system.h"
#include "engine/res/label.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/make.h"
#include "engine/ui/widget.h"
#include "game/app/audio_system.h"
#include "game/app/interface_scene.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/economy_show.h"
#include "game/progress/settings.h"
#include "game/progress/swallow_layer.h"
#include "game/rules/rule_events.h"
#include "game/rules/video_gold.h"

using namespace engine;

namespace {

constexpr int kLastLevel = 120;
// Seconds each star waits before it falls. A fall takes 0.2 s, so the three land at 0.5, 0.8 and
// 1.0 s, before the next button appears at 1.2 s.
constexpr float kStarDrop[3] = {0.3f, 0.6f, 0.8f};
constexpr float kStarRise = 500.f;
constexpr float kStarScale = 1.45f;
constexpr int kVideoZ = 100;

}  // namespace

// The three values must be set before finishCreate, because init already saves and displays them.
GameEndLayer* GameEndLayer::create(int level, int stars, int score) {
  auto* layer = new GameEndLayer();
  layer->level = level;
  layer->stars = stars;
  layer->score = score;
  return ui::finishCreate(layer);
}

bool GameEndLayer::init() {
  if (!Layer::init()) return false;
  setName("GameEndLayer");
  setDialog(true);
  SDKUtil* sdk = SDKUtil::getInstance();
  // Counted before any parity test, so a counter that stood at 0 makes this win number 1, an odd
  // one. considerVideo and goToMap read the same counter later and rely on it being raised here.
  ++sdk->winCount;
  sdk->lastLevelWon = true;
  const bool evenWin = sdk->winCount % 2 == 0;
  scheduleOnce(
      [evenWin](float) {
        if (evenWin) SDKUtil::getInstance()->addInterstitialEvent(Interstitial_Success_1);
      },
      2.f, "interstitial");
  saveResult();

  const Size visible = Director::getInstance()->getVisibleSize();
  addChild(SwallowLayer::create(), 0, kOverlayTag);
  ui::LayoutRoot* root = ui::loadLayout("csb/EndSuccessLayer.csb");
  root->setAnchorPoint(Vec2(0.5f, 0.5f));
  root->setPosition(visible.width / 2, visible.height / 2);
  addChild(root, 1);
  root->timeline().play(0, 20, false);

  // A layout without "end_bg" still works: the root then serves as the panel, and parts that are
  // not found are skipped.
  Node* panel = ui::findNode(root, "end_bg");
  if (!panel) panel = root;
  if (Node* levelNode = ui::findNode(panel, "txt_level")) {
    Label* l = Label::createWithBMFont("fonts/level.fnt", std::to_string(level));
    l->setPosition(230, 35);
    levelNode->addChild(l);
  }
  if (Node* scoreNode = ui::findNode(panel, "txt_score")) {
    Label* l = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(score));
    l->setPosition(230, 18);
    scoreNode->addChild(l);
  }
  for (int k = 0; k < 3; ++k) {
    Node* slot = ui::findNode(panel, "star" + std::to_string(k + 1));
    if (!slot) continue;
    const Size size = slot->getContentSize();
    Sprite* star = Sprite::create("imgs/star_" + std::to_string(k + 1) + ".png");
    // Each star starts kStarRise above the centre of its slot; starShow later moves the earned
    // ones down. Unearned stars are created too, but stay up there with opacity 0: with 2 stars,
    // the third is invisible.
    star->setPosition(size.width / 2, size.height / 2 + kStarRise);
    star->setScale(kStarScale);  // the star fills its slot
    star->setOpacity(k < stars ? 255 : 0);
    slot->addChild(star);
    stars_[k] = star;
  }
  starShow();
  SDKUtil::getInstance()->addUserEvent("finish_level", std::to_string(level));
  buildButtons(panel);

  auto* keys = EventListenerKeyboard::create();
  keys->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
  ruleEvent("level_won", {{"level", level}, {"stars", stars}, {"score", score}});
  return true;
}

// Keeps the best result per level: stars and score are compared separately, so a replay can raise
// one and leave the other.
void GameEndLayer::saveResult() {
  const int bestStars = readSetting(SaveKey::LevelStars, level);
  if (bestStars < stars) {
    writeSetting(SaveKey::LevelStars, level, stars);
    // The total grows by the improvement alone. Going from 1 star to 3 adds 2, so replaying a
    // level can't count the same star twice. bestStars was read before the new value was written,
    // which this difference needs.
    writeSetting(SaveKey::TotalStars, readSetting(SaveKey::TotalStars) + stars - bestStars);
  }
  if (readSetting(SaveKey::LevelScore, level) < score) writeSetting(SaveKey::LevelScore, level, score);
  // The life spent on the level comes back, up to the stored maximum.
  writeSetting(SaveKey::Life, std::min(readSetting(SaveKey::LifeBare) + 1, readSetting(SaveKey::MaxLife)));
  writeSetting(SaveKey::LivesSpent, readSetting(SaveKey::LivesSpent) + 1);
  // Durable at once: a kill right after the dialog must not lose the win.
  flushSettings();
}

void GameEndLayer::starShow() {
  // The limit of 3 keeps the index inside stars_ and kStarDrop, whatever star count the caller
  // passed. An entry is null when the layout had no such slot.
  for (int k = 0; k < std::min(stars, 3); ++k) {
    Node* star = stars_[k];
    if (!star || !star->getParent()) continue;
    const Size size = star->getParent()->getContentSize();
    const Vec2 home(size.width / 2, size.height / 2);
    WeakRef<Node> weak(star);
    star->runAction(
        Sequence::create(DelayTime::create(kStarDrop[k]), MoveTo::create(0.2f, home), CallFunc::create([weak, home] {
                           Node* s = weak.get();
                           if (!s || !s->getParent()) return;
                           ParticleSystem* fx = ParticleSystem::create("particle/end_lihua.plist");
                           fx->setScale(2.f);
                           fx->setPosition(home);
                           fx->setAutoRemoveOnFinish(true);
                           // The particles go into the slot, not into the star, so the star's own
                           // scale doesn't enlarge them further. They remove themselves when
                           // finished.
                           s->getParent()->addChild(fx, 2);
                         })));
  }
}

void GameEndLayer::buildButtons(Node* panel) {
  nextButton_ = ui::findNode<ui::Widget>(panel, "btn");
  closeButton_ = ui::findNode<ui::Widget>(panel, "Button_3");
  // After the last level there is nothing to start, so the map opens without the start dialog.
  onRelease(nextButton_, 1.05f, [this] { goToMap(level < kLastLevel, false); });
  onRelease(closeButton_, 1.05f, [this] { goToMap(false, true); });
  if (nextButton_) {
    // The next button is invisible and deaf for the first 1.2 s, so a stray tap can't skip the
    // stars. It then grows for 0.3 s while the sequence runs on, and considerVideo follows at 1.7
    // s. Without the button in the layout this sequence, and with it the video offer, doesn't run.
    nextButton_->setScale(0.f);
    nextButton_->setTouchEnabled(false);
    WeakRef<ui::Widget> next(nextButton_);
    runAction(Sequence::create(DelayTime::create(1.2f), CallFunc::create([next] {
                                 if (ui::Widget* b = next.get()) {
                                   b->setTouchEnabled(true);
                                   b->runAction(ScaleTo::create(0.3f, 1.f));
                                 }
                               }),
                               DelayTime::create(0.5f), CallFunc::create([this] { considerVideo(); })));
  }
  // Up to a stored MaxLevel of 4 the player is led on: no close button, and an animated pointer on
  // the next button. As a child of the button, the pointer grows in with it.
  if (readSetting(SaveKey::MaxLevel) <= 4) {
    if (closeButton_) closeButton_->setVisible(false);
    if (nextButton_) {
      Armature* pointer = Armature::create("NewAnimation");
      pointer->setPosition(nextButton_->getContentSize().width, 10);
      pointer->playWithIndex(1, 1);
      nextButton_->addChild(pointer, 5);
    }
  }
}

void GameEndLayer::considerVideo() {
  SDKUtil* sdk = SDKUtil::getInstance();
  // All three conditions must hold: MaxLevel above 4, an odd win, and a draw of 30 to 99 out of 0
  // to 99, about 70 percent. The answer arrives in hasVideo.
  if (readSetting(SaveKey::MaxLevel) > 4 && sdk->winCount % 2 == 1 && random31() % 100 >= 30) {
    sdk->hasVideo(this, &GameEndLayer::hasVideo);
    sdk->hasRewardEvent(Video_Coin);
  } else {
    sdk->addUserEvent("win", "visible");
  }
}

// Level 7 leads to 8, while level 120 stays at 120.
int GameEndLayer::nextLevel() const { return level < kLastLevel ? level + 1 : level; }

void GameEndLayer::goToMap(bool openStart, bool fromCloseButton) {
  if (leaving_) return;
  leaving_ = true;
  if (nextButton_) nextButton_->setEnabled(false);
  if (closeButton_) closeButton_->setEnabled(false);
  if (fromCloseButton) removeChildByTag(kOverlayTag);
  AudioSystem::PlaySound_BtnClick();
  // Both statics are set before the map is created, so the new scene finds them in place.
  InterFaceScene::IsPopBegin = openStart;
  InterFaceScene::NextLevel = nextLevel();
  Scene* map = InterFaceScene::createScene();
  if (fromCloseButton) {
    const bool oddWin = SDKUtil::getInstance()->winCount % 2 == 1;
    const bool video = videoRewardTaken;
    // The timer belongs to the map because this dialog goes away with its scene. For the same
    // reason the lambda holds copies of the two flags and not this.
    map->scheduleOnce(
        [oddWin, video](float) {
          if (oddWin && !video) SDKUtil::getInstance()->addInterstitialEvent(Interstitial_Success_2);
        },
        2.f, "interstitial");
  }
  Director::getInstance()->replaceScene(map);
  SDKUtil::getInstance()->addUserEvent("win", "gone");
}

void GameEndLayer::onKeyReleased(KeyCode key, Event* event) {
  if (key != KeyCode::Back) return;
  // The key is consumed before leaving_ is tested, so a second press during the change of scene
  // doesn't reach other listeners either.
  event->stopPropagation();
  if (leaving_) return;
  leaving_ = true;
  AudioSystem::PlaySound_BtnClick();
  InterFaceScene::IsPopBegin = false;
  InterFaceScene::NextLevel = nextLevel();
  Director::getInstance()->replaceScene(InterFaceScene::createScene());
  SDKUtil::getInstance()->addUserEvent("win", "gone");
}

// Any answer but 1 means no offer. Otherwise a darkened cover blocks the dialog while the video
// button slides in from the left to the centre.
void GameEndLayer::hasVideo(int code) {
  if (code != 1) {
    SDKUtil::getInstance()->addUserEvent("win", "visible");
    return;
  }
  const Size visible = Director::getInstance()->getVisibleSize();
  auto* dark = ui::Widget::create();
  dark->setName("video_dark");
  dark->setAnchorPoint(Vec2(0.f, 0.f));
  dark->setContentSize(visible);
  dark->setTouchEnabled(true);
  auto* shade = LayerColor::create(Color4B(0, 0, 0, 0));
  dark->addChild(shade);
  shade->runAction(FadeTo::create(0.2f, 150));
  addChild(dark, kVideoZ, kDarkTag);

  videoButton = pictureButton("WHT_VideogoldBtu.png", "WHT_VideogoldBtu");
  videoButton->setPosition(0, visible.height / 2);
  videoButton->runAction(MoveTo::create(0.2f, Vec2(visible.width / 2, visible.height / 2)));
  addVideoGlow(videoButton, "WHT_videoguang.png", "WHT_videospr.png");
  // The button is a child of the dialog, not of the cover, so it survives when the cover is
  // removed.
  addChild(videoButton, kVideoZ + 1);

  WeakRef<ui::Widget> weakButton(videoButton);
  dark->addTouchEventListener([this, weakButton, visible](ui::Widget*, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::Ended) return;
    removeChildByTag(kDarkTag);
    // A tap beside the button declines for now: the dialog becomes usable again and the offer
    // moves to the bottom, where it can still be taken.
    if (ui::Widget* b = weakButton.get()) b->runAction(MoveTo::create(0.5f, Vec2(visible.width / 2, 90)));
  });
  onRelease(videoButton, 1.05f, [this] {
    removeChildByTag(kDarkTag);
    SDKUtil::getInstance()->playVideo(this, &GameEndLayer::videoResult, Video_Coin);
  });
}

void GameEndLayer::videoResult() {
  // Read by goToMap: a player who watched the video gets no interstitial after closing.
  videoRewardTaken = true;
  SDKUtil::getInstance()->lastLevelWon = false;
  if (videoButton) videoButton->setVisible(false);
  flyEndVideoGold(this, "coin_video_win, 1, 5", [] { SDKUtil::getInstance()->addUserEvent("win", "visible"); });
}
