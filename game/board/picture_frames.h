#pragma once
// The board's pictures by name and the frame lists of its effects, kept from
// one look-up to the next: a turn shows the same few dozen pictures hundreds
// of times. What is kept is dropped as soon as anything changes what a name
// may resolve to (engine::pictureGeneration()), so a picture loaded, dropped
// or reloaded since is found afresh.
//
//   sprite->setSpriteFrame(pictureFrame("xuanzhong.png"));
//   sprite->setSpriteFrame(numberedPictureFrame("pepper%d.png", 21));   // "pepper21.png"
//   sprite->runAction(engine::Animate::create(frameList("Remove_Eff%d.png", 1, 6, 0.08f)));
#include <string>

#include "engine/core/animation.h"
#include "engine/core/texture.h"

// The frame a name shows: a sprite-sheet frame when one is loaded under that
// name, else the picture file (a placeholder when it is missing). The
// reference holds until the next call of any of these.
const engine::SpriteFrame& pictureFrame(const std::string& name);
// The same for the name printf(pattern, n).
const engine::SpriteFrame& numberedPictureFrame(const char* pattern, int n);
// The pictures printf(pattern, first .. last), `delay` seconds each, played
// once. Shared by every effect that plays it; nobody may change it.
engine::Animation* frameList(const char* pattern, int first, int last, float delay);
