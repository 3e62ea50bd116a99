#pragma once
// The help screen: six pages of the game's rules side by side, one shown at
// a time, with back and next buttons and a close button on every page.
//
// Stable names, for the driver's `press`:
//   "help_back", "help_next"     turn one page
//   "help_close"                 the close button beside the pages
//   "help_close1" .. "help_close6"   the close button of page 1 .. 6
#include <array>

#include "engine/core/layer.h"

namespace engine::ui {
class Button;
}

class Help : public engine::Layer {
 public:
  static constexpr int kPages = 6;
  static Help* create();
  bool init() override;
  int page() const { return page_; }  // 1 .. 6

 private:
  engine::ui::Button* makeButton(const std::string& picture, const std::string& name, void (Help::*onPress)());
  void next();
  void back();
  void close();
  void movePages(float by);
  int page_ = 1;
  std::array<engine::Node*, kPages> pages_{};
  engine::ui::Button* back_ = nullptr;
  engine::ui::Button* next_ = nullptr;
};
