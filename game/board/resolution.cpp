// Match resolution: the match merges into its centre, which grows; clearing one vegetable.
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/res/label.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/board_events.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"
#include "game/board/play_tags.h"
#include "game/progress/save_keys.h"
#include "game/progress/settings.h"
#include "game/rules/score.h"

using namespace engine;

// Resolves one match around the piece at row, col. The centre is collected but stays, while the
// pieces in list go through doClearPeppAcion with removal and slide copies into it. Their summed
// grades decide between points and a bomb, and growCentre later sets the centre's new grade. The
// returned PauseTime is the wait that scheduleRefill extends by 0.4 s before the board refills, so
// it has to cover the animations started here.
float KernelGame::doPepperActionWithEff(int row, int col, const PepperList& list, int code) {
  RemoveNewComerGuide();
  if (curr_Level == 9 && tipNumber == 101) showLevel9CollectTip();

  PepperBox* centre = getPepperItem(row, col);
  if (!centre) return PauseTime;
  // Holds a reference because the clearing below can set off effects before the centre is used
  // again.
  Ref<PepperBox> keepCentre(centre);
  int kind = centre->kind();
  int sum = centre->grade;
  // With remove false this only counts the centre towards the targets. If an obstacle covers it,
  // nothing happens here, and growCentre gives that obstacle its hit.
  doClearPeppAcion(centre, false, true, 0.8f);

  CellList cells;
  cells.reserve(list.size() + 1);
  cells.push_back({static_cast<float>(row), static_cast<float>(col)});
  for (PepperBox* p : list) cells.push_back({static_cast<float>(p->row), static_cast<float>(p->col)});
  if (boardDetailWanted())
    boardEvent("match", {BoardField::number("code", code), BoardField::number("row", row),
                         BoardField::number("col", col), BoardField::cellList("cells", cells)});
  // A dry run: apply is false, so it only tells whether the cells fulfil the current form. The
  // answer is needed now because it sets the delay e for the animations below.
  bool fulfils = doEffActioncenter(centre, code, kind, cells, false, 0.f);

  float e = 0.f;
  if (fulfils) {
    PauseTime = 0.5f;
    e = 0.5f;
    if (code != kMatchThree) PauseTime = 0.9f;
  } else if (code != kMatchThree) {
    // PauseTime is a member and carries over from earlier matches. After a fulfilling match left
    // it at 0.5, a larger match that fulfils nothing raises it to 0.9; from 0.4 it stays 0.4. A
    // plain match of three leaves it as it was.
    PauseTime = PauseTime >= 0.5f ? 0.9f : 0.4f;
  }

  Vec2 centrePos = centre->getPosition();
  float t = 0.8f;
  for (PepperBox* p : list) {
    Ref<PepperBox> keep(p);
    sum += p->grade;
    if (p->typeCode % 10 != 9) {
      // The piece itself may leave the board in this same pass, so a copy makes the slide to the
      // centre and then removes itself.
      PepperBox* copy = PepperBox::create(p);
      copy->setPosition(getPoint(p->row, p->col));
      addChild(copy, 2);
      copy->runAction(Sequence::create(DelayTime::create(e), EaseIn::create(MoveTo::create(0.2f, centrePos), 5.f),
                                       RemoveSelf::create()));
    }
    // Read before the clear, which may take the piece off the board.
    Vec2 pos = p->getPosition();
    t += 0.1f;
    doClearPeppAcion(p, true, true, t);
    // Over the vegetables (z 3), where their own sparkles are drawn: one batch with them.
    playParticle(this, "particle/bianshen.plist", pos, 1.5f, 4);
  }

  // Three pieces of grade 1 give sum 3, so the centre grows to grade 2.
  int n = sum - 1;
  if (!matchMakesBomb(sum)) {
    AddGameScoreAction(matchPoints(sum));
  } else if (!ValidationItem(row, col, false)) {
    // The bomb is queued only when the check finds no further line through the centre's cell;
    // doDownActionKernel works the queue off once the board has settled.
    PushBackBomb(centre, -1);
  }

  // The same question again, now with apply true: it schedules the match's effect and moves on to
  // the next form.
  doEffActioncenter(centre, code, kind, cells, true, e);

  // The centre grows at e + 0.2 s, just as the copies arrive after their delay e and 0.2 s slide.
  // The second sound needs n above 3, for example five pieces of grade 1.
  centre->runAction(Sequence::create(DelayTime::create(e), CallFunc::create([n] {
                                       AudioSystem::PlaySound_MatchSUC();
                                       if (n > 3) AudioSystem::PlaySound_Match5Pepp();
                                     }),
                                     DelayTime::create(0.2f),
                                     CallFunc::create([this, row, col, n] { growCentre(row, col, n); }),
                                     ScaleTo::create(0.1f, 1.4f), ScaleTo::create(0.1f, 1.f)));

  return PauseTime;
}

// The vegetable now in the centre cell takes grade n.
void KernelGame::growCentre(int row, int col, int n) {
  PepperBox* p = getPepperItem(row, col);
  if (!p) return;
  // A pending cross or bomb tool fires before the type is reset, since the test reads the old
  // typeCode. Clearing the flag keeps the next growth from firing it again.
  if (isCrossPiece(p->typeCode) && p->crossToolFlag) {
    doToolsCenterWithId(6, row, col);
    p->crossToolFlag = false;
  } else if (isBombPiece(p->typeCode) && p->bombToolFlag) {
    doToolsCenterWithId(5, row, col);
    p->bombToolFlag = false;
  }
  p->ResetPeppType_WithLevel(n);
  doObstacle_Center(row, col, false);
}

// Returns whether the match fulfils the form now asked for. With apply false it schedules nothing
// and leaves formGuard alone, so it can be asked ahead of the real call.
bool KernelGame::doEffActioncenter(PepperBox* centre, int code, int kind, const CellList& cells, bool apply,
                                   float delay) {
  if (apply) {
    // The effect fires from the centre if it is still on the board by then.
    Ref<PepperBox> keep(centre);
    after(delay + 0.25f, [this, code, keep] {
      if (keep->getParent()) doEffectDispatch(code, keep.get());
    });
  }
  CellList shape;
  if (Target_Type != 1 && CompletePos < FormTarget_num) shape = formShapeCells(code, kind, cells);
  bool fulfilled = !shape.empty();
  // formGuard lets one fulfilling match advance the form; while it is down, further ones still
  // return true but show no next form.
  if (fulfilled && apply && formGuard) {
    ShowNextFormShape(shape);
    formGuard = false;
  }
  return fulfilled;
}

// Clears one piece, or hits the obstacle on its cell instead. Without remove it only collects;
// collect and remove are independent.
void KernelGame::doClearPeppAcion(PepperBox* p, bool remove, bool collect, float delay) {
  if (!p) return;
  Ref<PepperBox> keep(p);
  // Copied first, because the effects below may change or remove the piece while its old cell and
  // type are still needed.
  const int row = p->row, col = p->col, code = p->typeCode, grade = p->grade;
  const Vec2 pos = p->getPosition();

  if (ObstacleBox* o = getObstacleItem(row, col)) {
    if (!remove) return;
    const int before = o->code;
    doObstacle_Center(row, col, false);
    ObstacleBox* now = getObstacleItem(row, col);
    // An obstacle that a hit does not change would be hit for ever: stop there.
    if (now && now->code == before && !isChainCode(before)) return;
    PepperBox* it = getPepperItem(row, col);
    // Once the obstacle has taken its hit, the piece beneath is cleared too if it is of top grade
    // or was chained; otherwise it stays.
    if (it && (isTopGrade(it->grade) || isChainCode(before))) doClearPeppAcion(it, true, true, 0.8f);
    return;
  }

  if (collect) {
    CollectTargetCenter(code, pos, delay);
    // A top-grade piece counts twice: under its own code and, 0.05 s later, under its kind's code
    // for grade 1.
    if (isTopGrade(grade)) CollectTargetCenter(vegetableCode(pieceKind(code), 1), pos, delay + 0.05f);
  }
  if (!remove) return;

  if (isTopGrade(grade)) {
    // A bomb going off here must leave the queue, or doBombQueueStep would meet it again. The loop
    // stops right after erase, which invalidates the iterator.
    for (auto it = bombQueue.begin(); it != bombQueue.end(); ++it)
      if (it->get() == p) {
        bombQueue.erase(it);
        break;
      }
    GetBombPepperArounddoStoneClear(p);
    playFramesOnce(this, "Remove_Eff%d.png", 1, 6, 0.08f, pos, 5);
    // Once the level has ended, state 0 plays the sound only while endPhaseBombs is below 1, so a
    // run of bombs is heard once. State 999 plays it once and moves to 1000, which is silent here.
    if (bigBombSoundState == 0 && (levelRunning || endPhaseBombs < 1)) {
      AudioSystem::PlaySound_PepperBomb();
    } else if (bigBombSoundState == 999) {
      AudioSystem::PlaySound_PepperBomb();
      bigBombSoundState = 1000;
    }
    if (!levelRunning) ++endPhaseBombs;
  }
  if (isBombPiece(code)) doToolsCenterWithId(5, row, col);
  if (isCrossPiece(code)) doToolsCenterWithId(6, row, col);
  removePepper(p);
}

// Level 9's board that explains the pine cone, shown once per play field.
void KernelGame::showLevel9CollectTip() {
  // The tag keeps a second match from stacking another board; doDownActionKernel removes it by the
  // same tag.
  if (getChildByTag(playTags::kPineConeBoard)) return;
  Size vis = Director::getInstance()->getVisibleSize();
  Sprite* board = boardSprite("showBox2.png");
  board->setPosition(Vec2(vis.width / 2 - 100, vis.height * 0.3f));
  addChild(board, 15, playTags::kPineConeBoard);
  Label* text =
      Label::createWithTTF("Get one pine cone when you've \ncollected 10 kinds of 6th vegetable!", "w9_BG.ttf", 28);
  text->setTextColor(Color4B(0, 149, 110, 255));
  text->setAnchorPoint(Vec2(0.5f, 0.5f));
  Size s = board->getContentSize();
  text->setPosition(Vec2(s.width / 2, s.height / 2));
  board->addChild(text);
  writeSetting(SaveKey::ShowTip, curr_Level, true);
}
