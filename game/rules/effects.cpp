// Special effects of matches and the bomb queue.
#include "engine/core/actions.h"
#include "game/app/audio_system.h"
#include "game/board/kernel_game.h"
#include "game/board/pepper_box.h"

void KernelGame::doEffectDispatch(int code, PepperBox* centre) {
  if (!centre) return;
  if (code != 12 && code != 22 && code != 3 && code != 5 && code != 4) return;
  AudioSystem::PlaySound_PowerEff();
  if (code == 12) doRowEffAction(centre);
  if (code == 22) doColEffAction(centre);
  if (code == 3 || code == 5) doCrossEffAction(centre);
  if (code == 4) doFiveEffAction(centre);
}

void KernelGame::doRowEffAction(PepperBox*) {}    // completed by the level-rules task
void KernelGame::doColEffAction(PepperBox*) {}    // completed by the level-rules task
void KernelGame::doCrossEffAction(PepperBox*) {}  // completed by the level-rules task
void KernelGame::doFiveEffAction(PepperBox*) {}   // completed by the level-rules task

void KernelGame::PushBackBomb(PepperBox* p, int mode) {
  if (!p) return;
  for (const auto& b : bombQueue)
    if (b.get() == p) return;
  if (mode == -1) {
    bombQueue.push_back(p);
    return;
  }
  auto it = bombQueue.begin();
  while (it != bombQueue.end() && (*it)->kind() == p->kind()) ++it;
  bombQueue.insert(it, p);
}

// Minimal explosion: the bomb is cleared and the board refilled (completed by the level-rules task).
void KernelGame::doBombPepperAction(PepperBox* b) {
  engine::Ref<PepperBox> keep(b);
  for (auto it = bombQueue.begin(); it != bombQueue.end(); ++it)
    if (it->get() == b) {
      bombQueue.erase(it);
      break;
    }
  doClearPeppAcion(b, true, true, 0.8f);
  after(0.5f, [this] {
    if (ValidationAll(false)) {
      ValidationAll(true);
    } else {
      FillPepper();
    }
  });
}

// Minimal grand clearance: the queue empties and the board refills (completed by the level-rules task).
void KernelGame::doFinalBigBombAction() {
  bombQueue.clear();
  bombChain = 0;
  after(0.7f, [this] { FillPepper(); });
}

// The head of the queue explodes; the tenth bomb of a chain sets off the grand
// clearance (chain display completed by the level-rules task).
void KernelGame::doBombQueueStep() {
  if (bombQueue.empty()) return;
  PepperBox* b = bombQueue.front().get();
  int n = bombChain;
  if (n >= 9) {
    doFinalBigBombAction();
    return;
  }
  AudioSystem::PlaySound_10Bomb(n + 1);
  doBombPepperAction(b);
  bombChain = n + 1;
  AddGameScoreAction((n + 1) * 100 + 1000);
}
