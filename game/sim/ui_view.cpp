/*
 * Walks the scene tree in drawing order, carrying each node's world transform and whether its
 * ancestors are shown, and turns what it meets into a snapshot of the screen or a target for a
 * press. The snapshot, the list of pressable names and the search for one button are three
 * callbacks given to the same walk. One check decides what can be pressed, so the list and the
 * search agree. The search also enters hidden subtrees, to be able to say why a button was
 * refused, and on failure adds the list of names that would have worked.
 */
#include "game/sim/ui_view.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/res/label.h"
#include "engine/ui/clipping_node.h"
#include "engine/ui/menu.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

namespace sim {
namespace {

using engine::AffineTransform;
using engine::Node;
using engine::Vec2;

// Calls visit(node, world transform, shown) for the node and its subtree in
// drawing order: children below zero, the node, the others. A subtree that
// is not shown is skipped unless `hidden` asks for it too.
template <class Visit>
void walk(const Node* node, const AffineTransform& parent, bool parentShown, bool hidden, Visit& visit) {
  // Visibility is inherited: below a hidden parent the whole subtree is reported as not shown,
  // whatever its own flags say.
  const bool shown = parentShown && node->isVisible();
  if (!shown && !hidden) return;
  const AffineTransform world = parent * node->getNodeToParentTransform();
  const auto& kids = node->getChildren();
  size_t i = 0;
  // Stops at the first child of order 0 or more, so it counts on the child list being sorted.
  // Orders -1, 0, 5 give the first child, the node, then the other two.
  for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) walk(kids[i], world, shown, hidden, visit);
  visit(node, world, shown);
  for (; i < kids.size(); ++i) walk(kids[i], world, shown, hidden, visit);
}

template <class Visit>
void walkScene(const engine::Scene* scene, bool hidden, Visit visit) {
  if (scene) walk(scene, AffineTransform::identity(), true, hidden, visit);
}

// Mapping the middle of the local box keeps it the middle under rotation or skew. A 100 by 40 box
// scaled by 2 and moved by (10, 10) gives (50, 20), then (110, 50).
Vec2 centreOf(const Node* node, const AffineTransform& world) {
  const engine::Size size = node->getContentSize();
  return world.apply(Vec2(size.width / 2, size.height / 2));
}

// The determinant is the factor by which areas change, so one collapsed axis is enough. A uniform
// scale s gives s * s, which passes the limit once s drops below about a millionth.
bool scaledToNothing(const AffineTransform& t) { return std::fabs(t.a * t.d - t.b * t.c) < 1e-12f; }

// Why a named button cannot be pressed now; empty when it can. A node that
// is neither a widget nor a menu item gets "not a button".
std::string whyNotPressable(const Node* node, const AffineTransform& world, bool shown) {
  const Vec2 centre = centreOf(node, world);
  if (const auto* w = dynamic_cast<const engine::ui::Widget*>(node)) {
    if (!shown) return "hidden";
    if (!w->isTouchEnabled()) return "not touchable";
    if (!w->isEnabled()) return "disabled";
  } else if (const auto* item = dynamic_cast<const engine::ui::MenuItem*>(node)) {
    // Tested before visibility, so an item without a menu is reported as such even while hidden.
    const auto* menu = dynamic_cast<const engine::ui::Menu*>(item->getParent());
    if (!menu) return "not touchable (a menu item outside a menu)";
    if (!shown) return "hidden";
    if (!item->isEnabled() || !menu->isEnabled()) return "disabled";
  } else {
    return "not a button";
  }
  // State was checked first and geometry comes last, so a disabled button off the screen is
  // reported as disabled. A centre exactly on the screen's edge still passes.
  if (!node->isRunning()) return "not running";
  if (scaledToNothing(world)) return "scaled to nothing";
  const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
  if (centre.x < 0 || centre.y < 0 || centre.x > screen.width || centre.y > screen.height) return "off the screen";
  if (!engine::ui::visibleThroughClippers(node, centre)) return "scrolled out of view";
  return "";
}

bool isButton(const Node* node) {
  return dynamic_cast<const engine::ui::Widget*>(node) || dynamic_cast<const engine::ui::MenuItem*>(node);
}

std::string joinNames(const std::vector<std::string>& names) {
  if (names.empty()) return "none";
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

std::string className(const Node* node) {
  if (!node) return "";
  int status = 0;
  const char* mangled = typeid(*node).name();
  // The demangler returns a malloc'd buffer, hence std::free as the deleter. If it fails, the
  // mangled name is used instead. engine::ui::Button ends up as Button.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string out = status == 0 && name ? name.get() : mangled;
  const size_t colons = out.rfind("::");
  if (colons != std::string::npos) out.erase(0, colons + 2);
  return out;
}

std::string nodeName(const Node* node) {
  if (!node) return "";
  return node->getName().empty() ? className(node) : node->getName();
}

UiState readUi(const engine::Scene* scene) {
  UiState ui;
  if (!scene) return ui;
  ui.scene = nodeName(scene);
  walkScene(scene, false, [&](const Node* node, const AffineTransform& world, bool) {
    // The tests below do not exclude each other, so one node can land in the layers, the labels
    // and the widgets at once. Dialogs count as layers at any depth.
    if (node->getParent() == scene || node->isDialog()) ui.layers.push_back({nodeName(node), node->getLocalZOrder()});
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) {
      const Vec2 c = centreOf(node, world);
      ui.labels.push_back({label->getName(), label->getString(), c.x, c.y});
    } else if (const auto* text = dynamic_cast<const engine::ui::TextWidget*>(node)) {
      const Vec2 c = centreOf(node, world);
      ui.labels.push_back({text->getName(), text->getString(), c.x, c.y});
    }
    if (node->getName().empty() || !isButton(node)) return;
    const engine::Size size = node->getContentSize();
    const engine::Rect box = world.apply(engine::Rect(Vec2(), size));
    UiWidget w;
    w.name = node->getName();
    w.x = box.origin.x;
    w.y = box.origin.y;
    w.width = box.size.width;
    w.height = box.size.height;
    if (const auto* widget = dynamic_cast<const engine::ui::Widget*>(node)) {
      w.enabled = widget->isEnabled();
      w.touchable = widget->isTouchEnabled();
    } else {
      // The static cast holds because isButton passed and the node is no widget, which leaves only
      // a menu item.
      const auto* item = static_cast<const engine::ui::MenuItem*>(node);
      const auto* menu = dynamic_cast<const engine::ui::Menu*>(item->getParent());
      w.enabled = item->isEnabled() && menu && menu->isEnabled();
      w.touchable = menu != nullptr;
    }
    ui.widgets.push_back(w);
  });
  return ui;
}

std::vector<std::string> pressableNames(const engine::Scene* scene) {
  std::vector<std::string> names;
  walkScene(scene, false, [&](const Node* node, const AffineTransform& world, bool shown) {
    if (node->getName().empty() || !isButton(node) || !whyNotPressable(node, world, shown).empty()) return;
    // The linear search keeps the first place of a repeated name, so the order stays the drawing
    // order.
    if (std::find(names.begin(), names.end(), node->getName()) == names.end()) names.push_back(node->getName());
  });
  return names;
}

// Writes `aim` only when a button matches and `why` only on failure.
bool aimPress(const engine::Scene* scene, const std::string& name, int index, PressAim* aim, std::string* why) {
  if (name.empty()) {
    *why = "the widget name is empty";
    return false;
  }
  int pressable = 0;
  std::string refusal;  // why the first one of that name that cannot be pressed cannot
  walkScene(scene, true, [&](const Node* node, const AffineTransform& world, bool shown) {
    if (node->getName() != name) return;
    const std::string no = whyNotPressable(node, world, shown);
    if (!no.empty()) {
      if (refusal.empty()) refusal = no;
      return;
    }
    // Counts only the pressable ones. With three nodes of one name, the first disabled, index 1
    // picks the third. The walk goes on after the match, so the count is complete for the message
    // below.
    if (pressable++ != index) return;
    const Vec2 c = centreOf(node, world);
    aim->x = c.x;
    aim->y = c.y;
    // The walk hands out const nodes, but the press has to act on this one, hence the cast.
    aim->button = engine::WeakRef<Node>(const_cast<Node*>(node));
    aim->menu = engine::WeakRef<engine::ui::Menu>(
        dynamic_cast<engine::ui::Menu*>(dynamic_cast<const engine::ui::MenuItem*>(node) ? node->getParent() : nullptr));
  });
  if (index < pressable) return true;
  const std::string quoted = jsonString(name);
  // Costs a second walk, made only when the press has failed.
  const std::string now = "; pressable now: " + joinNames(pressableNames(scene));
  if (pressable > 0)
    *why = "there " + std::string(pressable == 1 ? "is only one " : "are only " + std::to_string(pressable) + " ") +
           quoted + " to press, index " + std::to_string(index) + " is past the last" + now;
  else if (!refusal.empty())
    *why = quoted + " is " + refusal + now;
  else
    *why = "nothing called " + quoted + " is on screen" + now;
  return false;
}

}  // namespace sim
