/*
 * Announces a level's number and goals, then takes itself off the play screen. init() dims the
 * screen, sets the shared start delay and either builds the target box at once or shows a prop
 * demonstration first and builds the box when a timer fires. The box's own action sequence ends in
 * finish(), which removes the layer and may leave the thief introduction on its parent. Level and
 * targets are read from KernelGame's static fields, so these must be filled in before the layer is
 * created.
 */
#include "game/app/interface_target.h"

#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/sprite.h"
#include "engine/res/label.h"
#include "engine/ui/make.h"
#include "engine/ui/nine_slice_sprite.h"
#include "game/app/audio_system.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/progress/dialog_parts.h"
#include "game/progress/prop_demo_link.h"
#include "game/progress/settings.h"
#include "game/rules/guide_parts.h"
#include "game/rules/targets_display.h"
#include "game/tutorial/thief_intro_layer.h"

using namespace engine;

// Each row is level, demonstration id, seconds: the first one shows demonstration 5 for 2.8 s on
// level 9.
const InterFaceTarget::PropDemo InterFaceTarget::kPropDemos[7] = {
    {9, 5, 2.8f}, {12, 4, 2.0f}, {15, 7, 3.2f}, {17, 6, 1.8f}, {21, 2, 2.02f}, {22, 1, 2.1f}, {23, 3, 2.1f},
};

namespace {

constexpr int kTargetsZ = 100;

// The dim is the layer's own colour: what stands on it keeps its own.
void standsOnTheDim(Node* node) {
  node->setCascadeOpacityEnabled(false);
  node->setCascadeColorEnabled(false);
}
constexpr int kThiefLevel = 19;

}  // namespace

const InterFaceTarget::PropDemo* InterFaceTarget::demoFor(int level) {
  // A replayed level gets no demonstration: with 12 as the saved highest level, level 9 returns
  // null although it is in the table.
  if (level != readSetting(SaveKey::MaxLevel)) return nullptr;
  for (const PropDemo& demo : kPropDemos)
    if (demo.level == level) return &demo;
  return nullptr;
}

InterFaceTarget* InterFaceTarget::create() { return ui::finishCreate(new InterFaceTarget()); }

bool InterFaceTarget::init() {
  if (!initWithColor(Color4B(0, 0, 0, 150))) return false;
  guide::fromWhiteFrame(this);  // the shade joins the heads-up display's batch
  setDialog(true);  // the driver's trace shows it open and close
  takeEveryTouch(this);
  // The banner leaves by itself; the back key must not open the settings
  // menu under it meanwhile.
  onBackKey(this, nullptr);

  // The delay is static and outlives the banner, so it is reset before the parts are added up.
  // Level 9 reached for the first time gives 3.0 + 2.8 = 5.8 s.
  KernelGame::delayTime = 0.f;
  KernelGame::delayTime += kShowSeconds;
  if (const PropDemo* demo = demoFor(KernelGame::curr_Level)) {
    showPropDemo(*demo);
    KernelGame::delayTime += demo->seconds;
    // Uses the same time after which the board removes itself, so the targets take over as the
    // demonstration goes.
    scheduleOnce([this](float) { addTarget(); }, demo->seconds, "targets");
  } else {
    addTarget();
  }
  AudioSystem::PlaySound_InterFace();
  return true;
}

// The demonstration board stays for the prop's time, then the targets come.
void InterFaceTarget::showPropDemo(const PropDemo& demo) {
  const Size win = Director::getInstance()->getWinSize();
  Node* board = createPropDemonstration(demo.demoId);
  standsOnTheDim(board);
  board->setPosition(win.width / 2, win.height / 2);
  addChild(board, kDemoZ);
  board->runAction(Sequence::create(DelayTime::create(demo.seconds), RemoveSelf::create()));
}

void InterFaceTarget::addTarget() {
  const Size win = Director::getInstance()->getWinSize();
  auto* box = ui::NineSliceSprite::create("showBox1.png");
  box->setContentSize(Size(win.width, kBoxHeight));
  box->setAnchorPoint(Vec2(0.5f, 0.5f));
  box->setPosition(win.width / 2, win.height / 2);
  standsOnTheDim(box);
  addChild(box);
  box_ = box;

  Sprite* panel = Sprite::create("showBox1_in.png");
  const float y = kBoxHeight / 2 - 35;
  // The panel starts centred on the box's left edge and slides to the middle. The level word and
  // number are its children and travel with it.
  panel->setPosition(0, y);
  box->addChild(panel);
  panel->runAction(MoveTo::create(kSlideSeconds, Vec2(win.width / 2, y)));

  const Size p = panel->getContentSize();
  Sprite* word = Sprite::create("level.png");
  word->setPosition(150, p.height + 45);
  panel->addChild(word);
  Label* number = Label::createWithBMFont("fonts/level.fnt", std::to_string(KernelGame::curr_Level));
  // Half the label's width is taken off, so the number's right edge stays 50 points inside the
  // panel however many digits it has.
  number->setPosition(p.width - number->getContentSize().width / 2 - 50, p.height + 55);
  panel->addChild(number);
  addTargets(panel);

  // The drop is half the window's height, which brings the box's centre down to the bottom edge
  // before finish() removes everything.
  box->runAction(Sequence::create(DelayTime::create(kStaySeconds),
                                  MoveBy::create(kDropSeconds, Vec2(0, -win.height / 2)),
                                  CallFunc::create([this] { finish(); })));
}

void InterFaceTarget::addTargets(Node* panel) {
  const Vec2 centre(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
  if (KernelGame::Target_Type == 1) {
    const int count = KernelGame::CollectTarget_num;
    // The second bound stops the loop when the list holds fewer entries than the count says.
    for (int e = 0; e < count && e < static_cast<int>(KernelGame::MycollectTag.size()); ++e) {
      const int code = KernelGame::MycollectTag[e][0];
      // Icons stand 80 apart and centred as a row: three targets give offsets -80, 0 and 80, two
      // give -40 and 40.
      const Vec2 at = centre + Vec2(80.f * e - 40.f * count + 40.f, 10.f);
      Sprite* icon = Sprite::create(slotIconPicture(code));
      if (code >= 100) icon->setScale(0.33f);
      icon->setPosition(at);
      panel->addChild(icon, kTargetsZ);
      Label* n = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(KernelGame::MycollectTag[e][1]));
      n->setPosition(at.x, at.y - 50);
      panel->addChild(n, kTargetsZ);
    }
    return;
  }
  // Every target type other than 1 shows this one logo with a single number.
  Sprite* logo = Sprite::create("imgs/kg_targetLogo.png");
  logo->setPosition(centre + Vec2(-20, 0));
  logo->setScale(2.f);
  panel->addChild(logo, kTargetsZ);
  Label* n = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(KernelGame::FormTarget_num));
  n->setPosition(centre + Vec2(48, -30));
  panel->addChild(n, kTargetsZ);
}

void InterFaceTarget::finish() {
  box_ = nullptr;
  const bool thiefIntro = readSetting(SaveKey::IsOneQuXiao) && KernelGame::curr_Level == kThiefLevel;
  // Must come before removeFromParent(): addanimation() asks for the parent, and a detached banner
  // has none, so the introduction would be skipped.
  if (thiefIntro) addanimation();
  removeFromParent();
}

// The introduction stands on the play screen, which outlives the banner.
void InterFaceTarget::addanimation() {
  Node* screen = getParent();
  if (!screen) return;
  screen->addChild(ThiefIntroLayer::create(), ThiefIntroLayer::kZ);
}
