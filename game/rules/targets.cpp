// Collect targets: counting collected things into the slots, the flying icons,
// the target display of both kinds of level, the win test and the target banner.
#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/res/label.h"
#include "game/board/action_chain.h"
#include "game/app/audio_system.h"
#include "game/app/interface_target.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/play_tags.h"
#include "game/rules/rule_events.h"
#include "game/rules/targets_display.h"

using namespace engine;

namespace {

constexpr float kCountBelowIcon = 42.f;

void pulse(Node* n, float from, float big, float back) {
  if (!n) return;
  // Icons can land faster than a pulse ends. Dropping the old pulse and resetting the scale keeps
  // a new one from starting at a half-grown size.
  n->stopActionByTag(playTags::kTargetPulse);
  n->setScale(from);
  Action* a = ActionChain::create()->scaleTo(0.1f, big)->scaleTo(0.1f, back);
  a->setTag(playTags::kTargetPulse);
  n->runAction(a);
}
}  // namespace

Vec2 targetPanelPoint(const KernelGame* field) {
  const Size vis = Director::getInstance()->getVisibleSize();
  if (!field->hud.rightTopPanel) return Vec2(vis.width - 155, vis.height - 375);
  const Node* p = field->hud.rightTopPanel;
  return Vec2(p->getPositionX(), p->getPositionY() + p->getContentSize().height / 2);
}

// Counts one collected thing into the slots it fits and sends an icon to each. MycollectTag goes
// down here at once, while the number on the screen waits for slotIconArrived, so the two differ
// while icons are in the air.
void KernelGame::CollectTargetCenter(int code, Vec2 position, float delay) {
  if (Target_Type != 1) return;
  const int d = code / 10, u = code % 10;
  for (size_t i = 0; i < MycollectTag.size(); ++i) {
    auto& slot = MycollectTag[i];
    // Code 32 counts for slot 3 through its tens digit. Code 36 counts for slot 36 and also for
    // slot 60, which takes all codes ending in 6; the loop therefore goes on after a match. The
    // test for code > 5 keeps a code such as 3, whose tens digit is 0, out of slot 3.
    const bool match = (slot[0] == d && u < 6) || (code > 5 && slot[0] == code) || (slot[0] == 60 && u == 6);
    if (!match) continue;
    if (slot[1] < 1) return;  // a finished slot ends the count for this code
    --slot[1];
    ruleEvent("collect", {{"code", code}, {"slot", static_cast<int>(i)}, {"left", slot[1]}});

    // The icon that flies from the collected thing to the slot.
    std::string picture;
    float base = 1.f;
    bool plain = false;
    if (code >= 100) {
      picture = "Color_Jewel11.png";
      base = 0.47f;
    } else if (code >= 61) {
      picture = "null.png";
    } else if (u == 6) {
      picture = slot[0] == 60 ? "huan_coll.png" : "Form_" + std::to_string(d) + std::to_string(d) + ".png";
      base = 1.2f;
    } else {
      picture = nameWith("pepper%d.png", d * 10 + 1);
      plain = true;
    }
    const int target = slot[0];
    Node* icon = getChildByTag(playTags::kTargetIconBase + target);
    // Without an icon on the field the flight ends where it began.
    const Vec2 to = icon ? icon->getPosition() : position;
    Sprite* fly = boardSprite(picture);
    fly->setScale(base);
    fly->setPosition(position);
    fly->setVisible(false);
    addChild(fly, 100);
    const float r = static_cast<float>(randomInt(0, 2));
    // The first control point lies 100 below the start and 200, 100 or 0 to the left, so icons
    // spread out; the second lies 50 below the slot, so they come in from beneath.
    BezierConfig curve{position + Vec2(r * 100 - 200, -100), to - Vec2(0, 50), to};
    // Only the vegetable pictures wait, and for 0.3 s less than the delay given: 0.5 becomes 0.2,
    // and 0.1 becomes 0.
    const float wait = plain ? std::max(0.f, delay - 0.3f) : 0.f;
    // The landing runs after this call has returned, so it is given the slot's index and code by
    // value rather than the reference into the list.
    const int slotIndex = static_cast<int>(i);
    fly->runAction(Sequence::create(
        DelayTime::create(wait), Show::create(),
        Spawn::create(BezierTo::create(0.6f, curve),
                      Sequence::create(RotateBy::create(0.2f, -120.f), RotateBy::create(0.4f, -240.f)),
                      Sequence::create(ScaleTo::create(0.3f, 1.5f * base), ScaleTo::create(0.3f, 0.8f * base))),
        CallFunc::create([this, slotIndex, target] { slotIconArrived(this, slotIndex, target); }),
        RemoveSelf::create()));
  }
}

void slotIconArrived(KernelGame* field, int slot, int target) {
  AudioSystem::PlaySound_CollectTarget();
  if (slot >= static_cast<int>(field->collectTargets.size())) return;
  // The count on display, apart from the one isWin reads. It may drop below 0, hence the clamp for
  // the label.
  int& shown = field->collectTargets[slot][1];
  --shown;
  Node* icon = field->getChildByTag(playTags::kTargetIconBase + target);
  auto* label = field->getChildByTag<Label>(target + 2000);
  if (label) {
    label->setString(std::to_string(std::max(shown, 0)));
    if (shown < 1) {
      label->setVisible(false);
      Sprite* tick = boardSprite("imgs/tick_correct.png");
      tick->setScale(0.8f);
      tick->setPosition(label->getPosition() + Vec2(0, 10));
      field->addChild(tick, 100);
    }
  }
  // The resting scale the icon must return to after its pulse: 0.2854 for target 100, 1 for
  // targets below 60 ending in 6 such as 36, and 0.95 for the rest.
  const float b = target == 100 ? 0.2854f : (target < 60 && target % 10 == 6) ? 1.f : 0.95f;
  pulse(icon, b, b + 0.2f, b);
  pulse(label, 0.8f, 1.f, 0.8f);
  if (icon) playParticle(field, "particle/shoujinengliang.plist", icon->getPosition(), 1.f, 100);
}

// Reads the counts that change at the moment of collecting, so a level can be won while icons are
// still flying. An empty collect list counts as won.
bool KernelGame::isWin() {
  if (Target_Type == 1) {
    for (const auto& slot : MycollectTag)
      if (slot[1] >= 1) return false;
    return true;
  }
  return CompletePos == FormTarget_num;
}

std::string slotIconPicture(int code) {
  // Pieces and obstacles from their copies on the heads-up sheet, which the
  // panel and the counts drawn over them come from.
  if (code >= 100) return "target_Color_Jewel11.png";
  // The tests run from the highest codes down, so each line can rely on the ones above: 73 gives
  // target_obstacle78.png, 36 gives Form_33.png and 3 gives target_pepper31.png. Code 0 has its
  // own line because the last one would make target_pepper01.png of it.
  if (code >= 61) return nameWith("target_obstacle%d8.png", code / 10);
  if (code == 60) return "huan_coll.png";
  if (code % 10 == 6) return "Form_" + std::to_string(code / 10) + std::to_string(code / 10) + ".png";
  if (code == 0) return "target_pepper1.png";
  return nameWith("target_pepper%d1.png", code);
}

void KernelGame::initTargetFrame() {
  const Vec2 panel = targetPanelPoint(this);
  if (Target_Type == 1) {
    const Vec2 base = panel + Vec2(-60, -20);
    const int n = static_cast<int>(MycollectTag.size());
    for (int i = 0; i < n; ++i) {
      const int code = MycollectTag[i][0];
      Vec2 offset;
      // Up to three slots share one row; from four on they wrap in threes, 64 apart and 75 lower
      // for each row, so slot 4 of five stands at (49, -75).
      if (n == 1)
        offset = Vec2(50, -34);
      else if (n == 2)
        offset = Vec2(95.f * i, -34);
      else if (n == 3)
        offset = Vec2(64.f * (i % 3) - 15, -34);
      else
        offset = Vec2(64.f * (i % 3) - 15, -75.f * (i / 3));
      Sprite* icon = boardSprite(slotIconPicture(code));
      icon->setPosition(base + offset);
      icon->setScale(code >= 100 ? 0.2836f : 0.95f);
      // The code in the tag is how CollectTargetCenter and slotIconArrived find this icon again.
      icon->setTag(playTags::kTargetIconBase + code);
      addChild(icon, 100);
      Label* count = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(MycollectTag[i][1]));
      count->setScale(0.7f);
      // Just under its picture, clear of the picture's own grade badge.
      count->setPosition(icon->getPosition() - Vec2(0, kCountBelowIcon));
      count->setTag(playTags::kTargetCountBase + code);
      addChild(count, 100);
    }
    return;
  }
  Sprite* logo = boardSprite("imgs/kg_targetLogo.png");
  logo->setPosition(panel + Vec2(-30, 20));
  addChild(logo, 201);
  Label* left = Label::createWithBMFont("fonts/shop2.fnt", std::to_string(FormTarget_num));
  left->setPosition(logo->getPosition() + Vec2(60, -5));
  left->setTag(playTags::kShapesLeft);
  addChild(left, 202);
  if (CompletePos < static_cast<int>(FormTargetTag.size())) {
    Node* preview = CreateFormShape(FormTargetTag[CompletePos]);
    preview->setPosition(panel + Vec2(-80, -45));
    // ShowNextFormShape looks the preview up by this tag when the shape is completed.
    preview->setTag(playTags::kShapePreviewBase + CompletePos);
    addChild(preview, 202);
  }
}

void KernelGame::initTargetTip() {
  // With no show handler set, the banner is skipped.
  if (screen.show) screen.show(InterFaceTarget::create(), 10001);
}
