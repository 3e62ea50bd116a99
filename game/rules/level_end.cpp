// The end of a level: the out-of-moves dialog, the bonus banner, bonus time
// (each leftover move makes a vegetable grade 6, then the grand clearance)
// and the completion banner that leads to the win dialog.
#include <algorithm>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/random.h"
#include "engine/fx/particle_system.h"
#include "game/app/audio_system.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"
#include "game/rules/level_complete.h"
#include "game/rules/out_of_move.h"
#include "game/rules/rule_events.h"
#include "game/rules/you_are_so_cool.h"

using namespace engine;

namespace {

constexpr int kOutOfMoveZ = 10001;
constexpr int kBannerZ = 1111111;
constexpr int kBonusParticleZ = 10000;
constexpr float kBonusInterval = 0.15f;  // between two leftover moves taking off
constexpr float kBonusFlight = 0.5f;     // from the moves counter to the cell
constexpr float kBonusPerMove = 0.25f;   // bonus time's own length per leftover move
const Vec2 kMovesCounter(66.f, 1222.f);

// The cells the leftover moves fly to: different cells holding a vegetable,
// drawn at random. A board with fewer vegetables than moves left gives each
// vegetable one and then starts over, so every move still flies and counts down.
std::vector<int> bonusCells(int moves) {
  int vegetables = 0;
  for (int r = 0; r < KernelGame::Row_InMap; ++r)
    for (int c = 0; c < KernelGame::Col_InMap; ++c)
      if (KernelGame::getPepperItem(r, c)) ++vegetables;
  std::vector<int> cells;
  if (vegetables == 0) return cells;
  std::vector<int> round;
  while (static_cast<int>(cells.size()) < moves) {
    if (static_cast<int>(round.size()) == vegetables) round.clear();
    const int row = static_cast<int>(random31() % KernelGame::Row_InMap);
    const int col = static_cast<int>(random31() % KernelGame::Col_InMap);
    const int cell = KernelGame::cellIndex(row, col);
    if (!KernelGame::getPepperItem(row, col) || std::find(round.begin(), round.end(), cell) != round.end()) continue;
    round.push_back(cell);
    cells.push_back(cell);
  }
  return cells;
}

}  // namespace

void KernelGame::showOutOfMove() {
  OutOfMove::outOfMoveLevel = curr_Level;
  ruleEvent("out_of_moves", {{"level", curr_Level}});
  addChild(OutOfMove::create(), kOutOfMoveZ);
}

void KernelGame::showLevelComplete() {
  Node* screen = getParent() ? getParent() : this;
  screen->addChild(LevelComplete::create(), kBannerZ);
}

void KernelGame::ShowGameWin_MoveReward() {
  const int moves = Game_Moves;
  if (moves <= 0) {
    FillPepper();
    return;
  }
  RemoveLeft5Moves();
  ClearColor_Jewel();
  const std::vector<int> cells = bonusCells(moves);
  ruleEvent("bonus_time", {{"moves", moves}});
  if (cells.empty()) {  // nothing to grow: the moves are used up at once
    Game_Moves = 0;
    RefreshMoveLab();
  }
  for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
    const int row = cells[k] / kGrid, col = cells[k] % kGrid;
    ParticleSystem* spark = ParticleSystem::create("particle/explosion_1.plist");
    spark->setAnchorPoint(Vec2(0.5f, 0.f));
    spark->setPosition(kMovesCounter);
    spark->setVisible(false);
    addChild(spark, kBonusParticleZ + getPepperItem(row, col)->kind());
    const Vec2 target = getPoint(row, col);
    spark->runAction(Sequence::create(DelayTime::create(k * kBonusInterval), CallFunc::create([this, spark] {
                                        spark->setVisible(true);
                                        AudioSystem::PlaySound_Swap();
                                        --Game_Moves;
                                        RefreshMoveLab();
                                      }),
                                      MoveTo::create(kBonusFlight, target), CallFunc::create([row, col] {
                                        PepperBox* v = getPepperItem(row, col);
                                        if (v) v->ResetPeppType_WithLevel(6);
                                      }),
                                      RemoveSelf::create()));
  }
  // The clearance waits for the last leftover move to land, so every one of
  // them grows a vegetable the clearance then takes.
  const float lastLanding = (moves - 1) * kBonusInterval + kBonusFlight;
  after(std::max(moves * kBonusPerMove, lastLanding), [this] {
    if (Game_Moves == 0) doFinalBigBombAction();
  });
}

void KernelGame::Person_GameWinShowAni() {
  auto* banner = YouAreSoCool::create();
  banner->setLevel(curr_Level, Game_Score, GetStarNumber);
  addChild(banner, kBannerZ);
}
