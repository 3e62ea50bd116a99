#pragma once
// A stand-in for a dialog that does not exist yet: the screen dims, a picture
// stands in the middle, and a tap anywhere closes it. It takes every touch
// while it is shown, like a real dialog would, and goes by the name of the
// dialog it stands in for ("ShopLayer") when it opens and closes.

#include <string>

#include "engine/core/layer.h"

class ModalPlaceholder : public engine::Layer {
 public:
  static ModalPlaceholder* create(const std::string& picture, const std::string& dialogName);
  bool init() override;

 protected:
  ModalPlaceholder() = default;

 private:
  std::string picture_;
};
