/*
 * Sets up the black layer first and captures touches second, so a failed colour setup makes init()
 * return before touches are taken.
 */
#include "game/progress/swallow_layer.h"

#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/ui/make.h"
#include "game/progress/dialog_parts.h"

using namespace engine;

SwallowLayer* SwallowLayer::create() { return ui::finishCreate(new SwallowLayer()); }

bool SwallowLayer::init() {
  if (!initWithColor(Color4B(0, 0, 0, kAlpha))) return false;
  takeEveryTouch(this);
  return true;
}
