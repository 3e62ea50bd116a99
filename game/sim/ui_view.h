// What is on screen, as the driver's `ui` event shows it and its `press`
// finds a button: a walk of the running scene in drawing order.
//
// Pressable: a widget (engine/ui/widget.h) that is touch-enabled, enabled,
// shown and running, or an enabled menu item on a shown, enabled, running
// menu; either with a name, a box that is not scaled to nothing, and a
// centre on the screen and not cut away by a scroll view. That is every
// button a finger could press, before asking whether something above it
// takes the touch first (the dispatcher answers that, see LiveGame).
//
//   sim::UiState now = sim::readUi(scene);
//   sim::PressAim aim;
//   std::string why;
//   if (sim::aimPress(scene, "btn", 0, &aim, &why)) tapAt(aim.x, aim.y);
#pragma once

#include "game/sim/trace.h"

#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class Menu;
}
}  // namespace engine

namespace sim {

// A node's name in the trace: its node name, else its class without namespaces.
std::string nodeName(const engine::Node* node);
// Its class without namespaces ("GameScene", "LayerColor").
std::string className(const engine::Node* node);

UiState readUi(const engine::Scene* scene);

// Where a press goes: the centre of the button, the button, and the menu
// that takes the touch for it when it is a menu item.
struct PressAim {
  double x = 0, y = 0;
  engine::WeakRef<engine::Node> button;
  engine::WeakRef<engine::ui::Menu> menu;  // menu items only
};

// Finds the `index`-th pressable button called `name` in drawing order.
// False with a reason (the names pressable now among it) when there is none.
bool aimPress(const engine::Scene* scene, const std::string& name, int index, PressAim* aim, std::string* why);

// The names of every button pressable now, in drawing order, each once.
std::vector<std::string> pressableNames(const engine::Scene* scene);

}  // namespace sim
