#pragma once
// The dimmed background under every modal dialog: a full-screen black layer
// at alpha 160 of 255 that takes every touch, so nothing below it can be
// pressed while the dialog is up. Dialogs add it with tag 100 and remove it
// (by that tag) when they close.
//
//   addChild(SwallowLayer::create(), 0, SwallowLayer::kTag);
//   ...
//   removeChildByTag(SwallowLayer::kTag);
#include "engine/core/layer.h"

class SwallowLayer : public engine::LayerColor {
 public:
  static constexpr int kTag = 100;
  static constexpr int kAlpha = 160;

  static SwallowLayer* create();
  bool init() override;

 protected:
  SwallowLayer() = default;
};
