#pragma once
// Pieces every dialog shares: the press feedback of its buttons and the glow
// of a video offer.
//
//   onRelease(buyButton, 1.1f, [this] { buy(); });   // grows while held
//   addVideoGlow(videoButton, "imgs/WHT_videoguang.png", "imgs/WHT_videospr.png");
#include <functional>
#include <string>

#include "engine/core/node.h"

namespace engine::ui {
class Widget;
}

// The button takes touches, grows by `pressedScale` while held and returns
// to its scale on release or cancel; `action` runs on a release inside the button.
// A null button is skipped.
void onRelease(engine::ui::Widget* button, float pressedScale, std::function<void()> action);

// A halo turning once every 3 s for ever and a sparkle, both at (60, half
// the button's height): what marks a button that plays a rewarded video.
void addVideoGlow(engine::Node* button, const std::string& halo, const std::string& sparkle);

// A button made from one picture, named for the driver's `press`.
engine::ui::Widget* pictureButton(const std::string& picture, const std::string& name);
