// Vegetables: creation, the spawn draw, growth and the path animation.
#include "game/board/action_chain.h"
#include "game/board/pepper_box.h"

#include "engine/core/actions.h"
#include "engine/core/random.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/piece_fall.h"
#include "game/board/piece_codes.h"
#include "game/board/play_tags.h"

using namespace engine;

namespace {}

bool PepperBox::init(int code, int g, int r, int c) {
  if (!Sprite::init()) return false;
  typeCode = code;
  grade = g;
  row = r;
  col = c;
  refreshPicture();
  return true;
}

PepperBox* PepperBox::create(int code, int g, int r, int c) {
  auto* p = new PepperBox();
  if (!p->init(code, g, r, c)) {
    p->release();
    return nullptr;
  }
  p->autorelease();
  return p;
}

PepperBox* PepperBox::create(PepperBox* other) {
  return other ? create(other->typeCode, other->grade, other->row, other->col) : nullptr;
}

// An entry's last two digits are its weight and its hundreds pick the condition that turns it off:
// 230 weighs 30, but 0 while HaveIronObs() is true. Entries below 100 or from 400 up have no
// condition.
void PepperBox::currentWeights(int out[6]) {
  // What switches weights off, read once for the six kinds.
  const bool ice = KernelGame::HaveIceObs(), chains = KernelGame::HaveIronObs(),
             shapes = KernelGame::HaveColorTarget();
  for (int k = 0; k < 6; ++k) {
    // Without a table every weight is 0, which makes drawKind return -1.
    int n = KernelGame::Probabity_type ? KernelGame::Probabity_type[k] : 0;
    int w = n % 100;
    if (n >= 100 && n <= 199 && ice) w = 0;
    if (n >= 200 && n <= 299 && chains) w = 0;
    if (n >= 300 && n <= 399 && shapes) w = 0;
    out[k] = w < 0 ? 0 : w;
  }
}

// Draws against running totals: weights 10, 0, 30, 0, 0, 60 give 10, 10, 40, 40, 40, 100, so a
// draw of 25 picks kind 2. A kind of weight 0 repeats the total before it and can't be picked.
int PepperBox::drawKind() {
  int w[6];
  currentWeights(w);
  int cum[6];
  int sum = 0;
  for (int k = 0; k < 6; ++k) cum[k] = (sum += w[k]);
  // Must come before the modulo below, which would otherwise divide by zero.
  if (sum <= 0) return -1;
  long r = random31() % cum[5];
  for (int k = 0; k < 6; ++k)
    if (r < cum[k]) return k;
  return 5;
}

PepperBox* PepperBox::createRandomBox(int r, int c) {
  int k = drawKind();
  if (k < 0) k = 0;  // a level without any weight is refused before it starts
  return create(vegetableCode(k, 1), 1, r, c);
}

void PepperBox::refreshPicture() { setBoardPicture(this, "pepper%d.png", typeCode); }

void PepperBox::SetPepperToToolsWithType(int code) {
  typeCode = code;
  grade = 0;
  crossToolFlag = isCrossPiece(code);
  bombToolFlag = isBombPiece(code);
  catalystFlag = isCatalystPiece(code);
  refreshPicture();
}

void PepperBox::changeKind(int k) {
  typeCode = vegetableCode(k, grade);
  refreshPicture();
}

// The tag on the fire marks the whole display as present, so a repeated call doesn't stack a
// second fire, mark and stars.
void PepperBox::showTopGrade() {
  if (getChildByTag(playTags::kTopGradeFire)) return;  // already burning
  Size s = getContentSize();
  Vec2 centre(s.width / 2, s.height / 2);
  auto* fire = Sprite::create();
  fire->setPosition(centre);
  fire->runAction(frameAnimation("huo_eff_%d.png", 1, 4, 0.1f, true));
  addChild(fire, 1, playTags::kTopGradeFire);
  auto* mark = boardSprite("pepperEff_%d.png", kind());
  mark->setPosition(centre);
  addChild(mark, 2);
  auto* stars = Sprite::create();
  stars->setPosition(centre);
  stars->runAction(frameAnimation("pepper_star%d.png", 1, 6, 0.1f, true));
  addChild(stars, 3);
}

void PepperBox::ResetPeppType_WithLevel(int g) {
  if (isTools()) return;
  AudioSystem::PlaySound_PepperLevelAdd();
  grade = g <= 0 ? 1 : (g > kTopGrade ? kTopGrade : g);
  if (isTopGrade(grade)) showTopGrade();
  // Tests the requested g, not the limited grade.
  if (g == 5) {
    playParticle(this, "particle/shangshengxingxing.plist", Vec2(35, 0), 1.5f, -1);
    auto* breathe = Sequence::create(ScaleTo::create(0.4f, 0.97f, 1.03f), ScaleTo::create(0.4f, 1.03f, 0.97f));
    auto* cycle = Sequence::create(Repeat::create(breathe, 3), ScaleTo::create(0.3f, 1.f), DelayTime::create(0.6f));
    auto* forever = RepeatForever::create(cycle);
    forever->setTag(playTags::kGrowthBreath);
    runAction(forever);
  }
  // kind() still reads the old code here, so only the grade digit changes: 23 raised to grade 4
  // becomes 24.
  typeCode = vegetableCode(kind(), grade);
  refreshPicture();
  playParticle(this, "particle/bianshen.plist", Vec2(40, 30), 1.5f, -1);
  runAction(ActionChain::create()->scaleTo(0.2f, 1.2f)->scaleTo(0.15f, 1.f));
}

Rect PepperBox::getBoxRect() const { return cellSquareAround(this); }

void PepperBox::AddToolTipEff() { addPropTargetMark(this); }

// With an empty path the callback is dropped without being run. The small random f (0 to 0.09)
// goes to the fall but is not part of the returned time.
float PepperBox::move(std::function<void()> callback) {
  if (path.empty()) return 0.f;
  const float f = static_cast<float>(random31() % 10) / 100.f;
  ActionChain* fall = PieceFall::create(path, f, std::move(callback));
  // The step count has to be read before path is cleared; clearing keeps the next move from
  // replaying these steps.
  const float moves = PieceFall::movesSeconds(path.size());
  path.clear();
  runAction(fall);
  return moves + 0.15f;
}

void PepperBox::visit(engine::RenderQueue& queue, const engine::AffineTransform& parent,
                      const engine::DrawState& parentState) {
  // Once the piece's y plus 39 is down to the edge, the clip ends for good: with an edge of 500
  // that happens at y 461. Later moves above the edge are drawn whole unless dropInBelow is called
  // again.
  if (dropEdge_ != kNoEdge && getPositionY() + 39.f <= dropEdge_) dropEdge_ = kNoEdge;  // landed
  if (dropEdge_ == kNoEdge || !isVisible()) {
    Sprite::visit(queue, parent, parentState);
    return;
  }
  // Everything below the edge, across the whole field.
  const float reach = 100000.f;
  // The edge is in the parent's points, so the parent's transform is applied, not the piece's own;
  // scaling or rotating the piece leaves the edge in place.
  queue.pushClip(parent.apply(engine::Rect(-reach, dropEdge_ - reach, 2 * reach, reach)));
  Sprite::visit(queue, parent, parentState);
  queue.popClip();
}
