// Bomb vegetables: the bomb queue, the chain of explosions at the settle step,
// one explosion, and the grand clearance that ends a chain of ten.
#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/res/label.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"
#include "game/board/play_tags.h"
#include "game/rules/meteor.h"
#include "game/rules/rule_events.h"
#include "game/rules/score.h"

using namespace engine;

namespace {

// Erases at most one entry, which is enough because PushBackBomb() refuses duplicates. The caller
// needs its own Ref if it goes on using the piece.
void dropFromQueue(KernelGame* field, PepperBox* p) {
  auto& q = field->bombQueue;
  for (auto it = q.begin(); it != q.end(); ++it)
    if (it->get() == p) {
      q.erase(it);
      return;
    }
}

// The piece still lies in its cell (nothing else has cleared it meanwhile).
bool onBoard(PepperBox* p) {
  // The grid test must come first, as it guards the array index. Comparing pointers also rejects a
  // bomb whose cell now holds another piece.
  return p && KernelGame::inGrid(p->row, p->col) &&
         KernelGame::PepperBox_Arr[KernelGame::cellIndex(p->row, p->col)] == p;
}

// A "+N" score label that rises and goes.
Label* riseLabel(KernelGame* field, int points, Vec2 at, int z) {
  Label* l = Label::createWithBMFont("Scorefont4_00.fnt", "+" + std::to_string(points));
  l->setPosition(at);
  field->addChild(l, z);
  return l;
}
}  // namespace

// Mode -1 appends. Any other mode inserts the bomb after the leading run of its own kind: with
// kinds 2, 2, 5 queued, a new 2 becomes the third entry, while a new 5 goes to the very front
// because the run is empty.
void KernelGame::PushBackBomb(PepperBox* p, int mode) {
  if (!p) return;
  for (const auto& b : bombQueue)
    if (b.get() == p) {
      log::debug("has the same BombPepper ,this is no reason to add it again");
      return;
    }
  if (mode == -1) {
    bombQueue.push_back(p);
    return;
  }
  auto it = bombQueue.begin();
  while (it != bombQueue.end() && (*it)->kind() == p->kind()) ++it;
  bombQueue.insert(it, p);
}

// Explodes one bomb per call. Bombs no longer in their cell are skipped, and once the queue is
// empty control passes to doDownActionKernel().
void KernelGame::doBombQueueStep() {
  // A bomb that left the board some other way is dropped; the settle step goes on.
  while (!bombQueue.empty()) {
    PepperBox* head = bombQueue.front().get();
    if (onBoard(head)) break;
    bombQueue.pop_front();
  }
  if (bombQueue.empty()) {
    doDownActionKernel();
    return;
  }
  // Holds the piece through this step, since doBombPepperAction() takes it out of the queue.
  Ref<PepperBox> b(bombQueue.front().get());
  // Counts the bombs already exploded in this chain, so the present one is number n + 1.
  const int n = bombChain;
  const Size vis = Director::getInstance()->getVisibleSize();

  // Starts with the third bomb. Testing the glow's tag covers the ring too, because both are added
  // here together and ClearColor_Jewel() removes both.
  if (n >= 2 && !getChildByTag(playTags::kBombGlow)) {
    Sprite* ring = boardSprite("Color_quanEff1.png");
    Sprite* glow = boardSprite("Color_eff1.png");
    ring->setTag(playTags::kBombRing);
    glow->setTag(playTags::kBombGlow);
    ring->runAction(frameAnimation("Color_quanEff%d.png", 1, 6, 0.1f, true));
    glow->runAction(frameAnimation("Color_eff%d.png", 1, 3, 0.1f, true));
    for (Sprite* s : {ring, glow}) {
      s->setPosition(vis.width / 2, 150);
      s->setScale(0.1f);
      addChild(s, 100);
      s->runAction(EaseOut::create(ScaleTo::create(0.15f, 1.f), 2.f));
    }
  }
  // The fourth bomb (n = 3) creates the jewel. The tenth (n = 9) also passes here, giving the
  // jewel the tag that ClearColor_Jewel() counts as finished.
  if (n >= 3) ShowColor_JewelAction(n);

  // Bombs one to nine explode singly: the first has n = 0, shows chen_1.png and scores
  // chainBombPoints(1).
  if (n < 9) {
    const Vec2 at = b->getPosition();
    Sprite* chen = boardSprite("chen_%d.png", n + 1);
    chen->setPosition(at + Vec2(20, -30));
    chen->setScale(0.6f);
    addChild(chen, 106);
    chen->runAction(Sequence::create(
        EaseOut::create(Spawn::create(ScaleTo::create(0.6f, 1.5f), MoveBy::create(0.6f, Vec2(0, 70))), 2.f),
        FadeOut::create(0.3f), RemoveSelf::create()));
    AudioSystem::PlaySound_10Bomb(n + 1);
    const int points = chainBombPoints(n + 1);
    Label* l = riseLabel(this, points, at + Vec2(0, -60), 105);
    l->setScale(0.8f);
    l->setOpacity(255);
    l->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.5f, 1.f), MoveBy::create(1.f, Vec2(0, 50))),
                                  RemoveSelf::create()));
    ruleEvent("bomb", {{"row", b->row}, {"col", b->col}, {"type", b->typeCode}, {"chain", n + 1}});
    doBombPepperAction(b.get());
    bombChain = n + 1;
    AddGameScoreAction(points);
    return;
  }

  // The tenth bomb: the grand clearance takes it with everything else.
  if (Witch_show) WitchGiddy(4);
  if (good_person) after(1.f, [] { AudioSystem::PlaySound_EatNut(); });
  GoodPersonAni(2, 0);
  doFinalBigBombAction();
}

// Sends meteors to the targets, swells and clears the bomb, nudges its neighbours, then resolves
// lines or refills once the last meteor has landed.
void KernelGame::doBombPepperAction(PepperBox* b) {
  if (!b) return;
  Ref<PepperBox> keep(b);
  const int r = b->row, c = b->col;

  float longest = 0.15f;
  for (PepperBox* v : meteorTargets(b)) {
    float t = launchMeteor(this, b->getPosition(), r, b->kind(), v, [this](int row, int col) {
      // The cell is looked up again on landing, as its contents may have changed during the
      // flight.
      PepperBox* now = getPepperItem(row, col);
      ObstacleBox* o = getObstacleItem(row, col);
      // An empty cell, or one with an obstacle other than a chain, takes an obstacle hit. A piece
      // that is free or chained goes up one grade instead.
      if (!now || (o && !isChainCode(o->code))) {
        doObstacle_Center(row, col, false);
      } else {
        now->ResetPeppType_WithLevel(now->grade + 1);
      }
      // Comes after the grade change, so that a piece it has turned into a bomb can join the
      // queue.
      queueIfBomb(this, row, col);
      playFramesOnce(this, "Moteor_Eff%d.png", 1, 5, 0.08f, getPoint(row, col), 4);
    });
    longest = std::max(longest, t);
  }

  // The bomb leaves the queue at once but stays on the board for the 0.1 second swell. The
  // captured keep holds it until the callback, which clears it only if it still lies in its cell.
  dropFromQueue(this, b);
  b->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), CallFunc::create([this, keep] {
                                  if (onBoard(keep.get())) doClearPeppAcion(keep.get(), true, true, 0.8f);
                                })));

  // The four neighbours feel the blast: those below and above jump, those beside shake.
  struct Side {
    int dr, dc;
  };
  for (Side s : {Side{-1, 0}, Side{1, 0}, Side{0, -1}, Side{0, 1}}) {
    const int row = r + s.dr, col = c + s.dc;
    if (!inGrid(row, col)) continue;
    std::vector<Node*> nodes;
    if (PepperBox* v = getPepperItem(row, col)) nodes.push_back(v);
    if (ObstacleBox* o = getObstacleItem(row, col))
      if ((o->code >= kStoneOneLayer && o->code <= kStoneThreeLayers) || o->code == kIceOneLayer ||
          o->code == kIceTwoLayers)
        nodes.push_back(o);
    // A neighbour may still be in the last frames of its landing bounce: the
    // reaction ends with the piece put back on its cell, or the bounce's
    // mid-way height would become its resting place.
    const Vec2 home = getPoint(row, col);
    for (Node* node : nodes) {
      FiniteTimeAction* reaction = nullptr;
      // The signs move each neighbour away from the bomb first: the one in row r - 1 by -10, the
      // one in row r + 1 by 10, and likewise for the columns.
      if (s.dr != 0) {
        reaction = JumpBy::create(0.3f, Vec2(0, 0), s.dr < 0 ? -10.f : 10.f, 1);
      } else {
        const float x = s.dc < 0 ? -10.f : 10.f;
        reaction = Sequence::create(MoveBy::create(0.15f, Vec2(x, 0)), MoveBy::create(0.15f, Vec2(-x, 0)));
      }
      node->runAction(Sequence::create(reaction, CallFunc::create([node, home] { node->setPosition(home); })));
    }
  }

  // Waits for the slowest meteor plus 0.35 seconds, so lines are judged on the raised grades. With
  // no targets the wait is 0.5 seconds; a 0.6 second flight makes it 0.95.
  after(std::max(0.15f, longest) + 0.35f, [this] {
    if (!resolveLinesThenRefill()) FillPepper();
  });
}

// Sweeps the whole board once, ends the chain and refills. Bombs still queued are dropped, not
// exploded one by one.
void KernelGame::doFinalBigBombAction() {
  // Must run while the jewel still carries tag 9 from the tenth bomb, which makes it count as
  // finished.
  ClearColor_Jewel();
  bigBombSoundState = 999;
  bombQueue.clear();
  ruleEvent("grand_clearance", {});

  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      PepperBox* v = getPepperItem(r, c);
      if (!v) continue;
      const bool free = getObstacleItem(r, c) == nullptr;
      // Top-grade pieces go even from under an obstacle; all others need a free cell. Of those, an
      // ordinary vegetable of grade 1 matches no branch below and stays.
      if (!(isTopGrade(v->grade) || free)) continue;
      const Vec2 at = v->getPosition();
      if (isTopGrade(v->grade)) {
        Label* l = riseLabel(this, kTopGradeClearancePoints, at + Vec2(0, -30), 10);
        l->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.6f, 1.3f), MoveBy::create(0.6f, Vec2(0, 70))),
                                      RemoveSelf::create()));
        AddGameScoreAction(kTopGradeClearancePoints);
        doClearPeppAcion(v, true, true, 0.8f);
      } else if (v->grade >= 2) {
        Label* l = riseLabel(this, clearancePoints(v->grade), at + Vec2(0, -30), 10);
        l->runAction(Sequence::create(DelayTime::create(0.2f),
                                      Spawn::create(ScaleTo::create(0.6f, 1.3f), MoveBy::create(0.6f, Vec2(0, 100))),
                                      RemoveSelf::create()));
        // The piece can vanish during its 0.5 second jump, so the callback holds it weakly and
        // neither scores nor clears unless it is still in its cell.
        WeakRef<PepperBox> weak(v);
        v->runAction(Sequence::create(JumpBy::create(0.5f, Vec2(0, 0), 8.f, 2), CallFunc::create([this, weak] {
                                        PepperBox* p = weak.get();
                                        if (!onBoard(p)) return;
                                        AddGameScoreAction(clearancePoints(p->grade));
                                        doClearPeppAcion(p, true, false, 0.8f);
                                      })));
      } else if (v->isTools()) {
        doClearPeppAcion(v, true, true, 0.8f);
      }
    }

  // The next bomb counts as the first of a new chain.
  bombChain = 0;
  // 0.7 seconds outlasts the 0.5 second jumps, so their clears come before the refill.
  after(0.7f, [this] {
    bigBombSoundState = 0;
    FillPepper();
  });
}
