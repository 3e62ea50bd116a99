/*
 * Puts a full-screen touch-blocking layer over the game with the bonus banner centred on it. One
 * call-back ends it on both paths: the timeline's end, or a timer of 90 / 60 = 1.5 seconds when
 * the layout did not load. It detaches the layer and then tells the running KernelGame to go on.
 */
#include "game/rules/level_complete.h"

#include "engine/core/director.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/make.h"
#include "game/app/audio_system.h"
#include "game/board/kernel_game.h"
#include "game/progress/dialog_parts.h"

using namespace engine;

LevelComplete* LevelComplete::create() { return ui::finishCreate(new LevelComplete()); }

bool LevelComplete::init() {
  if (!Layer::init()) return false;
  setName("LevelComplete");
  setDialog(true);
  takeEveryTouch(this);
  addChild(LayerColor::create(Color4B(0, 0, 0, 0)), 0, kBlockerTag);

  const Size visible = Director::getInstance()->getVisibleSize();
  ui::LayoutRoot* banner = ui::loadLayout("csb/BonusTimeEffect.csb");
  banner->setAnchorPoint(Vec2(0.5f, 0.5f));
  banner->setPosition(visible.width / 2, visible.height / 2);
  addChild(banner, 1);
  auto handOver = [this] {
    // After this call the layer may be gone, so the rest of the call-back uses static members
    // alone.
    removeFromParent();
    if (KernelGame::MyKernelGame) KernelGame::MyKernelGame->startBonusHandOver();
  };
  // A banner that could not be read must not hold the level: it goes after
  // the time its animation would have taken.
  if (banner->isLoaded())
    banner->timeline().play(0, kLastFrame, false, handOver);
  else
    scheduleOnce([handOver](float) { handOver(); }, kLastFrame / 60.f, "handOver");
  AudioSystem::PlaySound_LevelComplete();
  return true;
}
