#pragma once
// The completion banner of a won level: "Level Completed!" drops to the
// middle under a rainbow, and 1.5 s later the win dialog (or, on levels 10,
// 15, 20, ... before the player has rated, the rating prompt) takes over.
//
//   auto* banner = YouAreSoCool::create();
//   banner->setLevel(level, score, stars);
//   field->addChild(banner, 1111111);
#include "engine/core/layer.h"

class YouAreSoCool : public engine::Layer {
 public:
  static YouAreSoCool* create();
  bool init() override;
  void setLevel(int level, int score, int stars);

  int level = 1;
  int score = 0;
  int stars = 0;

  static constexpr int kDialogZ = 1111112;

 private:
  YouAreSoCool() = default;
  void handOver();
};
