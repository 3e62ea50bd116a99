// The settle step: what happens once the refill's longest movement has ended,
// and the one way lines standing on the board are resolved.
//
// A turn's entry points, in order:
//   touch      BoardTouch (board/board_touch.cpp) turns a drag into SwapCenter
//   swap       SwapCenter -> SwapPepperBox / SwapCatalyst (board/swap.cpp); afterSwap
//              resolves the lines through the two cells (ValidationItem) or swaps back
//   resolve    ValidationItem -> doPepperActionWithEff (board/resolution.cpp) merges a
//              match into its centre and returns its pause; resolveStandingLines then
//              resolves what else stands, and scheduleRefill schedules one refill
//   fall       FillPepper (board/refill.cpp): gravity, slides, new vegetables, then
//              doDownActionKernel when the longest movement ends
//   settle     doDownActionKernel (below): the bomb queue, new lines (a cascade),
//              moves run out, the win, the thief's turn, a dead board's reshuffle
//   next move  the input lock opens and the idle hint's timer starts
#include "game/app/audio_system.h"
#include "game/board/board_lines.h"
#include "game/board/kernel_game.h"
#include "game/board/play_tags.h"
#include "game/rules/rule_events.h"

namespace {

// The level is decided: won, or out of moves (the offer of more moves opens).
void tellLevelEnd(bool won) {
  ruleEvent("level_end", {{"won", won ? 1 : 0},
                          {"moves", KernelGame::Game_Moves},
                          {"score", KernelGame::Game_Score},
                          {"stars", KernelGame::GetStarNumber}});
}

}  // namespace

void KernelGame::doDownActionKernel() {
  if (!bombQueue.empty()) {
    doBombQueueStep();
    return;
  }
  // The check for a standing line (ValidationAll(false)) and the resolution
  // that follows read the same table of the board's lines.
  if (const BoardLines lines; lines.anyStanding()) {
    ++cascadeCount;
    if (resolveLinesThenRefill(&lines)) return;
    --cascadeCount;  // a line that cannot be resolved: the board rests
  }
  // With no moves left the out-of-moves offer opens or the win sequence starts.
  // Either way the step ends here: the thief takes no turn (her turn would
  // refill and come back here, opening the offer a second time) and the input
  // lock stays set, so no move can be played below zero.
  if (Game_Moves < 1 && levelRunning) {
    tellLevelEnd(isWin());
    if (!isWin()) {
      GoodPersonAni(3, -1);
      AudioSystem::PlaySound_Fuhuo();
      showOutOfMove();
    } else {
      startCelebration();
      levelRunning = false;
      startBonusHandOver();  // bonus time with no moves left only refills
    }
    return;
  }
  if (!isWin()) {
    ClearColor_Jewel();
    bombChain = 0;
    if (Witch_show && thiefCountdown == 0) {
      ShowWitchAction();
      return;
    }
    ShowGoodAmazing(cascadeCount);
    ControlTouch = true;
    if (validationBoxs()) {
      ReSetPeppers();
      return;
    }
    deadReshuffles = 0;
    if (curr_Level == 9) removeChildByTag(playTags::kPineConeBoard);
    Level212223AddNewTip();
    New_ShowtipUse();
    startHintTimer(4.5f);
    return;
  }
  // Won with moves left: the bonus banner, then bonus time. Won once bonus
  // time has settled: the completion banner.
  if (!levelRunning) {
    Person_GameWinShowAni();
    return;
  }
  levelRunning = false;
  tellLevelEnd(true);
  if (!good_person && bad_person) {
    thiefWinLoop();
  } else {
    startCelebration();
  }
  AudioSystem::PlayMusci_GameWin();
  showLevelComplete();
}

// Four rounds, 1.2 s apart: the friendly character cheers and, 0.1 s later, confetti.
void KernelGame::startCelebration() {
  for (int i = 0; i < 4; ++i) {
    after(1.2f * i, [this] {
      GoodPersonAni(7, 0);
      after(0.1f, [this] { useParticle(); });
    });
  }
}

std::optional<float> KernelGame::resolveStandingLines(const BoardLines* standing) {
  // resolveFirstLine finds nothing, and changes nothing, when no line stands or
  // only lines held back by an obstacle the pass does not visit.
  std::optional<float> pause = resolveFirstLine(standing);
  if (!pause) return pause;
  while (std::optional<float> one = resolveFirstLine()) pause = one;
  return pause;
}

void KernelGame::scheduleRefill(float pause) {
  if (curr_Level == 4 && tipNumber == 102) {
    after(pause + 0.4f + 0.3f, [this] { New_ShowtipUse(); });
  } else {
    after(pause + 0.4f, [this] { FillPepper(); });
  }
}

bool KernelGame::resolveLinesThenRefill(const BoardLines* standing) {
  std::optional<float> pause = resolveStandingLines(standing);
  if (!pause) return false;
  scheduleRefill(*pause);
  return true;
}
