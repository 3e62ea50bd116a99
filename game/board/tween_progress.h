// How far a plain step of a hand-made action has come, and the value it
// shows there: the same arithmetic as the engine's tweens, so a fall or a
// chain played by one action writes what the engine's sequence would.
#pragma once

#include "engine/core/clock.h"

namespace board_tween {

// A tween's progress at `elapsed` into a step of `length` (1 for a zero length).
inline float progressIn(engine::Micros elapsed, engine::Micros length) {
  if (length <= 0 || elapsed >= length) return 1.f;
  if (elapsed <= 0) return 0.f;
  return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(length));
}

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace board_tween
