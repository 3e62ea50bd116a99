// Play-field guides of the first levels: starting a level's guide, lifting a
// tip group above the dimming, ending a step and choosing the next one.
// The steps of each level are in guide_steps.cpp, the prop guides, booster
// explanations, the level-13 board exchange and the level-18 thief guide in
// guide_props.cpp.
//
// tipNumber is 100 + the steps still to come; its last digit is the tip group
// of the current step. The dim layer stands at tipNumber - 1 and the lifted
// cells at tipNumber or above, so the swap gate lets only them play.
#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/res/label.h"
#include "game/board/board_effects.h"
#include "game/board/board_events.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/play_tags.h"
#include "game/progress/save_keys.h"
#include "game/progress/settings.h"

using namespace engine;

namespace {

constexpr int kLiftedFirstCell = 10;  // a first cell stands this far above the lifted ones

bool guideGiven(int level) { return readSetting(SaveKey::ShowTip, level); }

// The guide's node kept as `kept`, while it is still on `field` with its tag.
const Node* onField(const Node* field, const WeakRef<Node>& kept, int tag) {
  const Node* node = kept.get();
  return node && node->getParent() == field && node->getTag() == tag ? node : nullptr;
}

// The tip code a new-tip level's guide starts from (0: no guide).
int startCode(int level) {
  switch (level) {
    case 1: return 103;
    case 4: return 106;
    case 7: return 101;
    case 9: return 102;
    case 13: return 103;
    case 11:
    case 12:
    case 15:
    case 17: return 101;
    default: return 0;
  }
}

}  // namespace

bool KernelGame::isTipLevel() { return curr_Level == 18 || (curr_Level >= 21 && curr_Level <= 23); }

bool KernelGame::isNewTipLevel() {
  switch (curr_Level) {
    case 1:
    case 4:
    case 6:
    case 7:
    case 9:
    case 11:
    case 12:
    case 13:
    case 15:
    case 17: return true;
    default: return false;
  }
}

bool KernelGame::isPropTipLevel() {
  switch (curr_Level) {
    case 11:
    case 12:
    case 15:
    case 17:
    case 21:
    case 22:
    case 23: return true;
    default: return false;
  }
}

// A fresh dim layer for the current step (the old one goes first). A tap on
// a layer that takes touches runs the step's `guides.tap`.
Layer* KernelGame::newGuideLayer(bool takesTouches, int z) {
  removeChildByTag(guide::kLayerTag);
  guides.tap = nullptr;
  Layer* layer = guide::dimLayer(
      [this] {
        if (!guides.tap) return;
        auto tap = guides.tap;  // the step may replace it while it runs
        tap();
      },
      takesTouches);
  addChild(layer, z, guide::kLayerTag);
  guides.layer = layer;
  return layer;
}

// The guide is over: no step left, the board takes touches, the display back down.
void KernelGame::endGuide() {
  tipNumber = 0;
  ControlTouch = true;
  guides.tap = nullptr;
  removeChildByTag(guide::kLayerTag);
  liftTargetDisplay(1, 100);
  tellGuide();
}

// The target panel and each collect target's picture and number at the given
// orders (the number one above its picture).
void KernelGame::liftTargetDisplay(int panelZ, int pictureZ) {
  if (hud.rightTopPanel) reorderChild(hud.rightTopPanel, panelZ == 1 ? 0 : panelZ);
  if (hud.scoreLabel) reorderChild(hud.scoreLabel, panelZ == 1 ? 10 : panelZ + 1);
  for (const auto& slot : MycollectTag) {
    if (Node* icon = getChildByTag(playTags::kTargetIconBase + slot[0])) reorderChild(icon, pictureZ);
    if (Node* count = getChildByTag(playTags::kTargetCountBase + slot[0]))
      reorderChild(count, pictureZ == 100 ? 100 : pictureZ + 1);
  }
}

// The top bar with the move counter raised (or lowered) in drawing order.
void KernelGame::liftTopBar(int by) {
  for (Node* n : {static_cast<Node*>(hud.topBand), static_cast<Node*>(hud.movesCaption),
                  static_cast<Node*>(hud.movesLabel), hud.leftTopPanel})
    if (n) reorderChild(n, n->getLocalZOrder() + by);
}

// The driver's `guide` event: the step now shown and what it lifts.
void KernelGame::tellGuide() {
  const int k = tipNumber % 10;
  std::vector<std::pair<int, int>> lifted, play;
  if (tipNumber > 0 && getChildByTag(guide::kFrameTag)) {
    for (const auto& cell : tipCells[k])
      if (std::find(lifted.begin(), lifted.end(), cell) == lifted.end()) lifted.push_back(cell);
    play = tipFirstCells[k];
  }
  int tool = -1;
  for (int i = 0; i < 4; ++i)
    if (tools_Arr[i] && tools_Arr[i]->getLocalZOrder() == 200) tool = i;
  boardEvent("guide", {BoardField::number("level", curr_Level), BoardField::number("step", ++guides.step),
                       BoardField::number("tip", tipNumber), BoardField::number("group", tipNumber > 0 ? k : 0),
                       BoardField::cellList("lifted", lifted), BoardField::cellList("play", play),
                       BoardField::number("tool", tool)});
}

bool KernelGame::guideWaitsForPlayer() const {
  if (onField(this, guides.thiefDim, guide::kThiefDimTag)) return true;
  const Node* layer = onField(this, guides.layer, guide::kLayerTag);
  if (!layer) return false;
  if (guides.tap) return true;
  const Node* go = layer->getChildByName("guide_go");
  return go && go->isVisible();
}

// ---- guide start ----

void KernelGame::showNewComerGuideCenter() {
  const int run = guide::pendingIndex(curr_Level);
  if (run < 0) {
    // A level in no guide set plays freely whatever its map marks.
    if (!isNewTipLevel()) tipNumber = 0;
    return;
  }
  if (guideGiven(curr_Level)) {
    tipNumber = 0;
    return;
  }
  bool* pending = guide::run().pending[run];
  if (tipNumber == 0) {
    if (!pending[1]) return;
    Layer* dim = guide::dimLayer(
        [this] {
          if (!guides.tap) return;
          auto tap = guides.tap;
          tap();
        },
        true);
    addChild(dim, 100, guide::kThiefDimTag);
    guides.thiefDim = dim;
    pending[1] = false;
    writeSetting(SaveKey::ShowTip, curr_Level, true);
    showLevel18ThiefBubble();
    return;
  }
  const int k = tipNumber % 10;
  newGuideLayer(false, tipNumber - 1);
  if (pending[k]) {
    showNewComerGuideLayer();
  } else {
    initNewComerGuideWithLevel();
    openBoardIfGuidedSwapFails();
    tellGuide();
  }
  if (k == 1) {
    pending[1] = false;
    writeSetting(SaveKey::ShowTip, curr_Level, true);
  }
}

void KernelGame::InitNew_ShowtipCenter() {
  if (!isNewTipLevel()) return;
  if (guideGiven(curr_Level)) {
    tipNumber = 0;
    return;
  }
  // The map's tip positions are the guide's cells: a map made without them
  // (an unfinished level) plays without a guide rather than with one that
  // could lift nothing.
  if (tipNumber == 0) return;
  tipNumber = startCode(curr_Level);
  if (tipNumber == 0) return;
  switch (curr_Level) {
    case 1: showLevel1Start(); break;
    case 4: showLevel4Start(); break;
    case 7: showLevel7Start(); break;
    case 9: showLevel9Start(); break;
    case 13: showLevel13Start(); break;
    default:
      newGuideLayer(true, tipNumber - 1);
      ShowPropTipNew(0);
      break;
  }
}

// ---- lifting a tip group ----

void KernelGame::initNewComerGuideWithLevel() {
  if (tipNumber == 0) return;
  const int k = tipNumber % 10;
  const int z = tipNumber - 1;
  stopHintTimer();

  const Vec2 points[5] = {tipPointA[k], tipPointB[k], tipPointC[k], tipPointD[k], tipPointE[k]};
  for (int i = 0; i < 5; ++i) {
    if (points[i] == Vec2(0, 0)) continue;
    removeChildByTag(guide::kFrameTag);
    Sprite* frame = boardSprite("imgs/GameTip" + std::to_string(i + 1) + ".png");
    frame->setPosition(points[i]);
    if (tipFlag[k] && i < 2) frame->setRotation(90.f);
    addChild(frame, z, guide::kFrameTag);
    break;
  }

  for (const auto& [r, c] : tipCells[k]) {
    if (!inGrid(r, c)) continue;
    if (PepperBox* p = getPepperItem(r, c)) reorderChild(p, tipNumber);
    if (ObstacleBox* o = getObstacleItem(r, c)) reorderChild(o, tipNumber);
  }

  const auto& first = tipFirstCells[k];
  auto listed = [&first](int r, int c) {
    return std::find(first.begin(), first.end(), std::make_pair(r, c)) != first.end();
  };
  for (const auto& [r, c] : first) {
    if (!inGrid(r, c)) continue;
    if (PepperBox* p = getPepperItem(r, c)) reorderChild(p, p->getLocalZOrder() + kLiftedFirstCell);
    const Vec2 at = getPoint(r, c);
    struct Corner {
      int tag;
      bool open;
      Vec2 offset;
    };
    const Corner corners[4] = {
        {guide::kCornerTags[0], !listed(r, c - 1) && !listed(r + 1, c), Vec2(-30, 30)},
        {guide::kCornerTags[1], !listed(r, c + 1) && !listed(r + 1, c), Vec2(30, 30)},
        {guide::kCornerTags[2], !listed(r, c - 1) && !listed(r - 1, c), Vec2(-30, -30)},
        {guide::kCornerTags[3], !listed(r, c + 1) && !listed(r - 1, c), Vec2(30, -30)},
    };
    static const char* const kPictures[4] = {"HelpLayer/help_LeftTop.png", "HelpLayer/help_RightTop.png",
                                             "HelpLayer/help_LeftDown.png", "HelpLayer/help_RightDown.png"};
    for (int i = 0; i < 4; ++i) {
      if (!corners[i].open) continue;
      Sprite* mark = boardSprite(kPictures[i]);
      const Vec2 home = at + corners[i].offset;
      const Vec2 out = corners[i].offset * (5.f / 30.f);
      mark->setPosition(home);
      mark->runAction(
          RepeatForever::create(Sequence::create(MoveTo::create(0.6f, home + out), MoveTo::create(0.45f, home))));
      addChild(mark, z, corners[i].tag);
    }
  }

  if (first.empty()) return;
  const Size vis = Director::getInstance()->getVisibleSize();
  const Vec2 p1 = getPoint(first[0].first, first[0].second);
  const Vec2 p2 = first.size() > 1 ? getPoint(first[1].first, first[1].second) : p1;
  const Vec2 m = (p1 + p2) * 0.5f;
  float degrees = 0.f;
  Vec2 at;
  if (first.size() < 2 || first[0].first == first[1].first) {
    degrees = m.x >= vis.width / 2 ? 90.f : -90.f;
    at = m.x >= vis.width / 2 ? m - Vec2(200, 0) : m + Vec2(200, 0);
  } else {
    const float limit = vis.height / 2 + (tipPointE[k] == Vec2(0, 0) ? 0.f : 400.f);
    degrees = m.y >= limit ? 0.f : 180.f;
    at = m.y >= limit ? m - Vec2(0, 200) : m + Vec2(0, 200);
  }
  const Vec2 swing = degrees == 90.f || degrees == -90.f ? Vec2(30, 0) : Vec2(0, 30);
  removeChildByTag(guide::kArrowTag);
  addChild(guide::arrow(at, degrees, swing, 0.4f, 0.3f), z, guide::kArrowTag);
}

// Whether the swap of the group's first two cells makes a line.
bool KernelGame::guidedSwapPlays(int group) {
  const auto& first = tipFirstCells[group];
  if (first.size() < 2) return false;
  const auto [r1, c1] = first[0];
  const auto [r2, c2] = first[1];
  if (!inGrid(r1, c1) || !inGrid(r2, c2) || std::abs(r1 - r2) + std::abs(c1 - c2) != 1) return false;
  PepperBox* a = getPepperItem(r1, c1);
  PepperBox* b = getPepperItem(r2, c2);
  if (!a || !b || getObstacleItem(r1, c1) || getObstacleItem(r2, c2)) return false;
  if (a->typeCode == 9 || b->typeCode == 9) return true;  // the potions swap always acts
  ChangeBoxWithBox(a, b);
  const bool line = ValidationItem(a->row, a->col, false) || ValidationItem(b->row, b->col, false);
  ChangeBoxWithBox(a, b);
  return line;
}

// A step that waits for the guided swap must leave the player a move: when
// its cells cannot make a line (a random vegetable where the map left the
// cell free, a booster not bought), every vegetable is lifted with them and
// any match ends the step.
void KernelGame::openBoardIfGuidedSwapFails() {
  if (tipNumber == 0 || guidedSwapPlays(tipNumber % 10)) return;
  log::info("guide: level %d step %d has no guided swap; the whole board plays", curr_Level, tipNumber);
  for (PepperBox* p : PepperBox_Arr)
    if (p) reorderChild(p, tipNumber + kLiftedFirstCell);
}

// ---- ending a step ----

void KernelGame::RemoveNewComerGuide() {
  if (!getChildByTag(guide::kLayerTag)) return;
  removeChildByTag(guide::kLayerTag);
  guides.tap = nullptr;
  if (getChildByTag(guide::kFrameTag)) {
    removeChildByTag(guide::kFrameTag);
  } else if (!isPropTipLevel() && curr_Level != 4) {
    return;
  }
  for (int tag : guide::kCornerTags) removeChildByTag(tag);
  removeChildByTag(guide::kArrowTag);
  removeChildByTag(guide::kThiefDimTag);
  removeChildByTag(guide::kDemoTag);
  for (PepperBox* p : PepperBox_Arr)
    if (p) reorderChild(p, 3);
  for (ObstacleBox* o : ObstacleBox_Arr)
    if (o) reorderChild(o, 4);
  if (tipNumber == 101) {
    tipNumber = 0;
    if (getChildByTag(guide::kLevel13ArrowTag)) {
      removeChildByTag(guide::kLevel13ArrowTag);
      writeSetting(SaveKey::ShowTip, curr_Level, true);
    }
  } else if (tipNumber > 0) {
    --tipNumber;
  }
  tellGuide();
}

// ---- the next step ----

void KernelGame::New_ShowtipUse() {
  if (!isNewTipLevel() || guideGiven(curr_Level) || tipNumber == 0) {
    const bool cleared = tipNumber != 0;
    tipNumber = 0;
    if (cleared) tellGuide();  // the guide is over
    return;
  }
  if (isPropTipLevel()) {
    showPropUseStep();
    return;
  }
  showGuideStep();
}
