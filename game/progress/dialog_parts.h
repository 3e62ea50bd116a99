#pragma once
// Pieces the end-of-level and lives dialogs share: the glow of a video
// offer and buttons made from one picture. (Press feedback: onRelease in
// game/progress/economy_show.h.)
//
//   addVideoGlow(videoButton, "imgs/WHT_videoguang.png", "imgs/WHT_videospr.png");
#include <functional>
#include <string>

#include "engine/core/node.h"

namespace engine::ui {
class Widget;
}
// A halo turning once every 3 s for ever and a sparkle, both at (60, half
// the button's height): what marks a button that plays a rewarded video.
void addVideoGlow(engine::Node* button, const std::string& halo, const std::string& sparkle);

// The node takes every touch that reaches it (a dialog or banner over the
// screen): nothing below it can be touched while it is there.
void takeEveryTouch(engine::Node* node);

// `action` runs when the back key is released while the node is on screen;
// the key goes no further (the topmost dialog closes, not the screen).
void onBackKey(engine::Node* node, std::function<void()> action);

// A button made from one picture, named for the driver's `press`.
engine::ui::Widget* pictureButton(const std::string& picture, const std::string& name);
