// The board model: statics, construction, cell queries, path animation and the
// play field's own clock (after).
#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "game/board/action_chain.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/bridge/sdk_util.h"

using namespace engine;

int KernelGame::curr_Level = 0;
int KernelGame::Target_Type = 1;
int KernelGame::Game_Moves = 40;
const int* KernelGame::Probabity_type = nullptr;
std::array<int, 6> KernelGame::spawnWeights{};
int KernelGame::CollectTarget_num = 5;
std::vector<std::array<int, 2>> KernelGame::MycollectTag;
int KernelGame::FormTarget_num = 0;
std::vector<int> KernelGame::FormTargetTag;
int KernelGame::CompletePos = 0;
bool KernelGame::Witch_show = true;
int KernelGame::Star_Score[3] = {0, 0, 0};
int KernelGame::Game_Score = 0;
int KernelGame::GetStarNumber = 0;
bool KernelGame::ControlTouch = true;
float KernelGame::PauseTime = 0.f;
float KernelGame::delayTime = 0.f;
int KernelGame::Contingent_IceNumber = 0;
int KernelGame::Contingent_IronNumber = 0;
bool KernelGame::Contingent_boolTarget = false;
bool KernelGame::Buy_CatalystPrower = false;
bool KernelGame::Buy_BombPrower = false;
bool KernelGame::Buy_CrossPrower = false;
KernelGame* KernelGame::MyKernelGame = nullptr;
Node* KernelGame::tools_Arr[4] = {nullptr, nullptr, nullptr, nullptr};
Vec2 KernelGame::tools_Posi[4];
Node* KernelGame::good_person = nullptr;
Node* KernelGame::bad_person = nullptr;
int KernelGame::Row_InMap = 0;
int KernelGame::Col_InMap = 0;
PepperBox* KernelGame::PepperBox_Arr[kCells] = {};
ObstacleBox* KernelGame::ObstacleBox_Arr[kCells] = {};
Sprite* KernelGame::guandianBox_Arr[kCells] = {};

KernelGame::KernelGame() {
  std::fill(std::begin(PepperBox_Arr), std::end(PepperBox_Arr), nullptr);
  std::fill(std::begin(ObstacleBox_Arr), std::end(ObstacleBox_Arr), nullptr);
  std::fill(std::begin(guandianBox_Arr), std::end(guandianBox_Arr), nullptr);
  MyKernelGame = this;
  Game_Score = 0;
  GetStarNumber = 0;
  Contingent_IceNumber = 0;
  Contingent_IronNumber = 0;
  Contingent_boolTarget = false;
  CompletePos = 0;
  if (!MycollectTag.empty()) collectTargets = MycollectTag;
}

KernelGame::~KernelGame() {
  // The out-of-moves video is offered once per level: leaving the field lets
  // the next one offer it again. A replaced field goes right after its
  // successor is built, before any video could have been taken there.
  SDKUtil::getInstance()->extraMovesVideoUsed = false;
  // A play field replaced by the next level's goes after the new one is built:
  // only the live one clears the shared statics, or the new level would lose them.
  if (MyKernelGame == this) {
    for (int i = 0; i < 4; ++i) {
      tools_Arr[i] = nullptr;
      tools_Posi[i] = Vec2();
    }
    Buy_CatalystPrower = Buy_BombPrower = Buy_CrossPrower = false;
    MycollectTag.clear();
    FormTargetTag.clear();
    MyKernelGame = nullptr;
    // The pieces go with the play field: the tables must not keep pointing at them.
    std::fill(std::begin(PepperBox_Arr), std::end(PepperBox_Arr), nullptr);
    std::fill(std::begin(ObstacleBox_Arr), std::end(ObstacleBox_Arr), nullptr);
    std::fill(std::begin(guandianBox_Arr), std::end(guandianBox_Arr), nullptr);
    good_person = bad_person = nullptr;
  }
}

KernelGame* KernelGame::create(PlayScreenHooks hooks) {
  auto* field = new KernelGame();
  field->screen = std::move(hooks);  // init already asks the screen to show the target banner
  if (!field->init()) {
    field->release();
    return nullptr;
  }
  field->autorelease();
  return field;
}

Vec2 KernelGame::getPoint(int row, int col) const {
  Size vis = Director::getInstance()->getVisibleSize();
  Size board = boardMap ? boardMap->getContentSize() : Size(Col_InMap * kCellSize, Row_InMap * kCellSize);
  return Vec2(vis.width / 2 - board.width / 2 + kCellSize * col + 39,
              vis.height / 2 - 120 - board.height / 2 + kCellSize * row + 39);
}

bool KernelGame::isEmptyBoxOrCrossBoder(int row, int col) {
  if (!inGrid(row, col)) return true;
  ObstacleBox* o = ObstacleBox_Arr[cellIndex(row, col)];
  if (o && o->code <= 0) return true;
  return !o && !PepperBox_Arr[cellIndex(row, col)];
}

bool KernelGame::havePepperBox(int row) {
  for (int c = 0; c < Col_InMap; ++c)
    if (getPepperItem(row, c)) return false;
  return true;
}

bool KernelGame::HaveIceObs() { return Contingent_IceNumber > 0; }
bool KernelGame::HaveIronObs() { return Contingent_IronNumber > 0; }
bool KernelGame::HaveColorTarget() { return !Contingent_boolTarget; }

float KernelGame::runAllBoxAction() {
  float longest = 0.f;
  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c)
      // Most pieces have not moved: their empty path plays nothing.
      if (PepperBox* p = PepperBox_Arr[cellIndex(r, c)]; p && !p->path.empty())
        longest = std::max(longest, p->move(nullptr));
  AudioSystem::PlaySound_toubaoshi();
  return longest;
}

void KernelGame::initguandian() {
  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      Sprite* dot = boardSprite("Effect/xianshi_dian.png");
      dot->setPosition(getPoint(r, c));
      dot->setVisible(false);
      addChild(dot, 1);
      guandianBox_Arr[cellIndex(r, c)] = dot;
    }
}

void KernelGame::guandianVisibleFalse() {
  for (Sprite* dot : guandianBox_Arr)
    if (dot) dot->setVisible(false);
  clearHintMarks();
}

namespace {
bool isHole(int row, int col) {
  ObstacleBox* o = KernelGame::getObstacleItem(row, col);
  return o && o->code <= 0;
}
}  // namespace

int KernelGame::LeftBorder_Number(int row) const {
  int n = 0;
  while (n < Col_InMap && isHole(row, n)) ++n;
  return n;
}

int KernelGame::RightBorder_Number(int row) const {
  int n = 0;
  while (n < Col_InMap && isHole(row, Col_InMap - 1 - n)) ++n;
  return n;
}

int KernelGame::UpBorder_Number(int col) const {
  int n = 0;
  while (n < Row_InMap && isHole(Row_InMap - 1 - n, col)) ++n;
  return n;
}

int KernelGame::DownBorder_Number(int col) const {
  int n = 0;
  while (n < Row_InMap && isHole(n, col)) ++n;
  return n;
}

void KernelGame::removePepper(PepperBox* p) {
  if (!p) return;
  if (inGrid(p->row, p->col) && PepperBox_Arr[cellIndex(p->row, p->col)] == p)
    PepperBox_Arr[cellIndex(p->row, p->col)] = nullptr;
  p->removeFromParent();
}

void KernelGame::after(float delay, std::function<void()> fn) {
  runAction(ActionChain::create()->wait(delay)->call(std::move(fn)));
}
