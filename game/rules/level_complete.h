#pragma once
// The bonus banner of a level won with moves left: "csb/BonusTimeEffect.csb"
// plays once (frames 0 to 90) over the play screen, then the banner goes and
// the play screen's bonus hand-over starts bonus time.
#include "engine/core/layer.h"

class LevelComplete : public engine::Layer {
 public:
  static LevelComplete* create();
  bool init() override;

  static constexpr int kBlockerTag = 2;
  static constexpr int kLastFrame = 90;

 private:
  LevelComplete() = default;
};
