// Loading layout files ("csb/...", docs/layout-format.md) into nodes and
// widgets, and finding nodes in them by name.
//
// The file's root node becomes a LayoutRoot that carries the layout's
// timeline. Node types map to: node -> Node, sprite -> engine::Sprite,
// image -> ImageView, button -> Button, text -> Text, bmtext -> BitmapText,
// loadingbar -> LoadingBar, scrollview -> ScrollView (children in its inner
// container), panel -> Panel, nineslice -> NineSliceSprite.
//
// A missing or broken file gives a LayoutRoot holding only an unnamed magenta
// box (a visible placeholder, no timeline) and one error line in the log,
// never a crash or a null pointer; lookups on it find nothing.
//
//   auto* root = engine::ui::loadLayout("csb/StartLayer.csb");
//   root->setAnchorPoint({0.5f, 0.5f});
//   root->setPosition(visible.width / 2, visible.height / 2);
//   layer->addChild(root, 1);
//   root->timeline().play(0, 20, false);
//   auto* panel = engine::ui::findNode(root, "start_bg");
//   auto* play = engine::ui::findNode<engine::ui::Button>(panel, "btn");
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/ui/layout_file.h"
#include "engine/ui/timeline.h"

namespace engine::ui {

class LayoutRoot : public Node {
 public:
  static LayoutRoot* create();
  Timeline& timeline() { return timeline_; }
  // False when the file was missing or broken.
  bool isLoaded() const { return loaded_; }
  void onEnter() override;
  void onExit() override;

 protected:
  LayoutRoot() : timeline_(this) {}

 private:
  friend LayoutRoot* buildLayout(const LayoutFile& file);
  Timeline timeline_;
  bool loaded_ = false;
};

// Reads the file through the search paths and builds it.
LayoutRoot* loadLayout(const std::string& file);
// Builds already-read layout data.
LayoutRoot* buildLayout(const LayoutFile& file);

// The first node named `name` below `root`, depth first in drawing order (a
// child and everything below it before the next child), or null. `root` itself is
// not matched. Scroll views are searched through their inner containers.
Node* findNode(const Node* root, const std::string& name);
template <class T>
T* findNode(const Node* root, const std::string& name) {
  return dynamic_cast<T*>(findNode(root, name));
}

}  // namespace engine::ui
