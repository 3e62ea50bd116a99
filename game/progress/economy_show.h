#pragma once
// The small pieces of show the economy dialogs share: pictures by name,
// buttons that grow while pressed, the turning halo behind a reward, the
// notice that no video is available, and video gold flying to the counter.
//
//   onRelease(closeButton, 1.1f, [this] { close(); });
//   showRewardHalo(this, "imgs/WHT_videoguang.png", 1.0f, {{"btn_wand.png", {0, 0}}}, 1, 1, 1,
//                  [this](engine::Node* layer) { layer->removeFromParent(); giveReward(); });

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "engine/ui/widget.h"

// The sprite frame of that name when one is registered, else the picture file.
engine::Sprite* economyPicture(const std::string& name);

// The widget takes touches, grows by `pressedScale` while a finger is on it
// and returns to its scale when it is lifted; `released` runs when it is
// lifted inside.
void onRelease(engine::ui::Widget* widget, float pressedScale, std::function<void()> released);

// Drawing order of notices and flying gold above everything of a dialog.
inline constexpr int NoticeZOrder = 989876;
// Drawing order of a reward presentation in its dialog.
inline constexpr int RewardZOrder = 100;

// A reward presentation on `parent`: a touch-swallowing layer (z order 100)
// with the halo turning once every 3 s at the centre of the visible area and
// the pictures at offsets from that centre. The halo starts transparent,
// fades in over `fadeIn`, waits `wait` and fades out over `fadeOut`; then
// `done` runs with the layer (which is still there; `done` removes it).
using PlacedPicture = std::pair<std::string, engine::Vec2>;
engine::Node* showRewardHalo(engine::Node* parent, const std::string& halo, float haloScale,
                             const std::vector<PlacedPicture>& pictures, float fadeIn, float wait, float fadeOut,
                             std::function<void(engine::Node* layer)> done);

// No video to be had: a box 40 points above the centre says so, grows from
// 0.3 to 1 in 0.5 s, stays 1 s and goes. It swallows touches meanwhile.
void showVideoFailNotice(engine::Node* parent);

// The coin of a video reward grows at the centre (to 1.2 in 0.3 s), then
// flies in 0.5 s to the gold counter's corner while shrinking to 0.8; then
// `arrived` runs. It swallows touches meanwhile.
void flyVideoGold(engine::Node* parent, std::function<void()> arrived);
