#pragma once
// The pieces the play-field guides are built from: the dim layer, the speech
// bubble with its character, the go button, the swinging arrow, and the
// guide's process-lifetime state. Every node made here is handed to its owner
// (the play field or a guide layer), which keeps it.
//
// Stable names, for the driver's `press`:
//   "guide_go"       the go button of a bubble
//   "guide_layer"    the dim layer of the current step (a tap on it advances
//                    the steps that say so)
#include <functional>
#include <string>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {
class Layer;
class LayerColor;
class Node;
class Sprite;
}  // namespace engine

namespace guide {

constexpr int kLayerTag = 5555;
constexpr int kFrameTag = 5556;
constexpr int kCornerTags[4] = {5557, 5558, 5559, 5560};
constexpr int kArrowTag = 5554;
constexpr int kThiefDimTag = 5553;
constexpr int kDemoTag = 5551;
constexpr int kLevel13ArrowTag = 89764;
constexpr int kPawTag = 999999;

enum class Role { None, Left, Right };  // "show_role1.png" on the left edge, "show_role3.png" on the right

// A full-screen black layer of opacity 150. With `onTap` it takes every
// touch and a tap calls it (click sound first; an empty function swallows the
// tap); without, touches pass through to the board, whose gate lets only the
// lifted cells play.
engine::Layer* dimLayer(std::function<void()> onTap, bool takesTouches);
// The shade of a dim layer: its child of this name.
constexpr const char* kShadeName = "guide_shade";
// A guide's shade of colour, drawn from the heads-up sheet's white frame when
// that sheet is loaded: the same pixels, and it joins the batch of the
// heads-up pictures drawn before and above it.
engine::LayerColor* shade(const engine::Color4B& colour);
// Any shade of the play screen drawn from that white frame (when the sheet is there).
void fromWhiteFrame(engine::LayerColor* shade);
// Takes the bubbles, buttons and arrows of a step off its dim layer, leaving the shade.
void clearStep(engine::Node* layer);
// The bubble "showBox2.png" with its text (w9_BG.ttf, green) at its centre +
// textOffset and the character on the side given.
engine::Sprite* bubble(const std::string& text, Role role, int fontSize = 30, engine::Vec2 textOffset = {0, 0});
// The go button at (w/2 + 300, 0.2 h), scale 0.7, named "guide_go"; a press
// plays the click sound and calls `onGo`.
engine::Node* goButton(std::function<void()> onGo);
// The arrow "HelpLayer/help_arrow.png" at `at`, turned `degrees`, swinging by
// `swing` in `out` seconds and back in `back`, for ever.
engine::Sprite* arrow(engine::Vec2 at, float degrees, engine::Vec2 swing, float out, float back);
// The mascot "HelpLayer/help_mao.png" at scale 0.8.
engine::Sprite* mascot(engine::Vec2 at);

// What a guide keeps on one play field.
struct FieldState {
  std::function<void()> tap;  // what a tap on the current dim layer does (empty: nothing)
  int step = 0;               // guide steps shown on this play field so far
  // The last node put on the field as kLayerTag (a step's dim layer or a
  // prop guide's bubble) and as kThiefDimTag: no other node of the field
  // has those tags, so whether the guide is up needs no walk of the field's
  // children (the board's pieces and effects, some 250 in a busy turn).
  engine::WeakRef<engine::Node> layer;
  engine::WeakRef<engine::Node> thiefDim;
};

// Process-lifetime values: never saved, never reset while the program runs.
struct RunState {
  bool pending[4][10] = {};  // levels 18, 21, 22, 23 by tip group; only level 18's first is set at start
  int targetGuideStep = 0;   // the step reached in the level-7 target guide
  RunState() { pending[0][1] = true; }
};
RunState& run();
// Index of a booster-guide level in RunState::pending (18 -> 0 ... 23 -> 3), else -1.
int pendingIndex(int level);

}  // namespace guide
