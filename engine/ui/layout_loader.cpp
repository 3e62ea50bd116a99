/*
 * Turns a layout's text into a live node tree. loadLayout reads and parses the file, then
 * buildLayout makes the LayoutRoot and buildNode works down the data, with makeNode choosing the
 * class and its own settings before the common ones go on. The whole tree shares one Timeline, the
 * root's, to which each node's tracks are bound once its children are built. A file that can't be
 * read or parsed ends in a placeholder root.
 */
#include "engine/ui/layout_loader.h"
#include "engine/ui/make.h"

#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "engine/res/file_utils.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/nine_slice_sprite.h"
#include "engine/ui/picture.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace engine::ui {

LayoutRoot* LayoutRoot::create() { return finishCreate(new LayoutRoot()); }

void LayoutRoot::onEnter() {
  Node::onEnter();
  timeline_.hostEntered();
}

void LayoutRoot::onExit() {
  timeline_.hostExited();
  Node::onExit();
}

namespace {

// The casts wrap rather than clamp, so channels must already lie in 0 to 255: 256 would come out
// as 0.
Color3B rgb(const Rgb& c) { return Color3B(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)); }

Node* makeNode(const LayoutNode& d) {
  switch (d.type) {
    case LayoutNodeType::Node: return Node::create();
    case LayoutNodeType::Sprite:
      return d.picture.empty() ? Sprite::create() : Sprite::createWithSpriteFrame(loadPicture(d.picture));
    case LayoutNodeType::Image: {
      auto* v = ImageView::create();
      if (!d.picture.empty()) v->setPicture(loadPicture(d.picture));
      if (d.insets) v->setCapInsets(*d.insets);
      // Images flip vertically here, sprites by a negative y scale in buildNode; the other types
      // take no notice of flipY.
      v->setFlippedY(d.flipY);
      return v;
    }
    case LayoutNodeType::Button: {
      auto* b = Button::create();
      // A button without a normal picture falls back to the general picture field.
      SpriteFrame normal = loadPicture(d.normal.empty() ? d.picture : d.normal);
      SpriteFrame pressed, disabled;
      if (!d.pressed.empty()) pressed = loadPicture(d.pressed);
      if (!d.disabled.empty()) disabled = loadPicture(d.disabled);
      // A null pointer marks a look the layout doesn't name. The others point to locals, so they
      // hold only for this call.
      b->setPictures(&normal, d.pressed.empty() ? nullptr : &pressed, d.disabled.empty() ? nullptr : &disabled);
      b->setEnabled(d.enabled);
      b->setBright(d.bright);
      if (!d.title.empty()) {
        if (!d.font.empty()) b->setTitleFontName(d.font);
        b->setTitleFontSize(d.fontSize);
        b->setTitleText(d.title);
      }
      return b;
    }
    case LayoutNodeType::Text: {
      auto* t = Text::create(d.text, d.font, d.fontSize);
      // The colour goes into the text colour, fully opaque; buildNode skips setColor for Text so
      // the same tint isn't applied twice.
      t->setTextColor(Color4B(rgb(d.colour), 255));
      t->setTextHorizontalAlignment(d.align == 0   ? TextHAlign::Left
                                    : d.align == 2 ? TextHAlign::Right
                                                   : TextHAlign::Center);
      return t;
    }
    case LayoutNodeType::BmText: return BitmapText::create(d.text, d.font);
    case LayoutNodeType::LoadingBar: {
      auto* bar = LoadingBar::create();
      if (!d.picture.empty()) bar->setPicture(loadPicture(d.picture));
      bar->setPercent(d.percent);
      bar->setDirection(d.rightToLeft ? LoadingBar::Direction::RightToLeft : LoadingBar::Direction::LeftToRight);
      return bar;
    }
    case LayoutNodeType::ScrollView: {
      auto* s = ScrollView::create();
      s->setDirection(d.direction == 2   ? ScrollView::Direction::Horizontal
                      : d.direction == 3 ? ScrollView::Direction::Both
                                         : ScrollView::Direction::Vertical);
      s->setInertiaScrollEnabled(d.inertia);
      s->setBounceEnabled(d.bounce);
      // An unset clip means clipping here but no clipping for a panel.
      s->setClippingEnabled(d.clip.value_or(true));
      return s;
    }
    case LayoutNodeType::Panel: {
      auto* p = Panel::create();
      if (d.bgColour) p->setBackGroundColor(rgb(*d.bgColour));
      p->setBackGroundColorOpacity(uint8_t(d.bgOpacity));
      if (!d.picture.empty()) p->setBackGroundPicture(loadPicture(d.picture));
      p->setClippingEnabled(d.clip.value_or(false));
      return p;
    }
    case LayoutNodeType::NineSlice: {
      SpriteFrame frame = loadPicture(d.picture);
      return NineSliceSprite::createWithSpriteFrame(frame, d.insets ? *d.insets : defaultInsets(frame));
    }
  }
  return Node::create();
}

Node* buildNode(const LayoutNode& d, Timeline& timeline) {
  Node* n = makeNode(d);
  n->setName(d.name);
  n->setTag(d.tag);
  bool corner =
      d.type == LayoutNodeType::Node || d.type == LayoutNodeType::Panel || d.type == LayoutNodeType::ScrollView;
  // Containers are placed by their (0, 0) corner, the rest by their centre: at position (100, 50)
  // with no anchor given, a button is centred on that point while a panel has its corner there.
  Pair anchor = d.anchor.value_or(corner ? Pair{0, 0} : Pair{0.5f, 0.5f});
  n->setAnchorPoint({anchor.x, anchor.y});
  if (d.size) n->setContentSize({d.size->x, d.size->y});
  n->setPosition(d.pos.x, d.pos.y);
  n->setScale(d.scale.x, d.type == LayoutNodeType::Sprite && d.flipY ? -d.scale.y : d.scale.y);
  n->setRotation(d.rotation);
  n->setVisible(d.visible);
  n->setOpacity(uint8_t(d.opacity));
  if (d.flipX) n->setFlippedX(true);
  if (d.type != LayoutNodeType::Text) n->setColor(rgb(d.colour));
  if (auto* w = dynamic_cast<Widget*>(n); w && d.touch) w->setTouchEnabled(*d.touch);
  auto* scroll = dynamic_cast<ScrollView*>(n);
  if (scroll && d.inner) scroll->setInnerContainerSize({d.inner->x, d.inner->y});
  for (const LayoutNode& c : d.children) {
    Node* child = buildNode(c, timeline);
    // The call goes through the ScrollView pointer so that children land in the inner container.
    if (scroll)
      scroll->addChild(child, c.z);
    else
      n->addChild(child, c.z);
  }
  // Comes after the sizes and children are set, so the view starts at the top of its final
  // content.
  if (scroll) scroll->jumpToTop();
  timeline.bind(n, d.tracks);
  return n;
}

}  // namespace

// The file root becomes a LayoutRoot whatever its type says, so its picture, colour, flip and
// touch settings are not used, and its z is left to whoever adds the root.
LayoutRoot* buildLayout(const LayoutFile& file) {
  LayoutRoot* root = LayoutRoot::create();
  const LayoutNode& d = file.root;
  // The root takes the file root's own settings; its children are built below it.
  root->setName(d.name);
  root->setTag(d.tag);
  root->setAnchorPoint({d.anchor.value_or(Pair{0, 0}).x, d.anchor.value_or(Pair{0, 0}).y});
  if (d.size) root->setContentSize({d.size->x, d.size->y});
  root->setPosition(d.pos.x, d.pos.y);
  root->setScale(d.scale.x, d.scale.y);
  root->setRotation(d.rotation);
  root->setVisible(d.visible);
  root->setOpacity(uint8_t(d.opacity));
  for (const LayoutNode& c : d.children) root->addChild(buildNode(c, root->timeline_), c.z);
  root->timeline_.bind(root, d.tracks);
  root->timeline_.setAnimations(file.animations);
  root->timeline_.setLastFrameOfFile(file.frames);
  // Set nowhere else, so a placeholder root keeps isLoaded() false.
  root->loaded_ = true;
  return root;
}

namespace {
// What a missing or broken layout shows: an unnamed magenta box where the
// layout would stand, so the gap is plain to see and lookups still find nothing.
LayoutRoot* placeholderLayout() {
  LayoutRoot* root = LayoutRoot::create();
  auto* box = Panel::create();
  box->setBackGroundColor(Color3B(255, 0, 255));
  box->setBackGroundColorOpacity(160);
  box->setContentSize({200, 120});
  // Centred on the root's origin, the box reaches 100 units to either side and 60 up and down.
  box->setAnchorPoint({0.5f, 0.5f});
  root->addChild(box);
  return root;
}
}  // namespace

LayoutRoot* loadLayout(const std::string& file) {
  auto text = FileUtils::instance().readFile(file);
  if (!text.ok()) {
    log::error("layout %s: %s", file.c_str(), text.error().text().c_str());
    return placeholderLayout();
  }
  LayoutFile data;
  std::string error;
  if (!parseLayout(text.value(), data, error)) {
    log::error("layout %s: %s", file.c_str(), error.c_str());
    return placeholderLayout();
  }
  return buildLayout(data);
}

// A null root gives null, so a failed lookup can be passed straight into the next one. With
// children A and x, where A also holds an x, the one inside A is returned, because A's subtree is
// searched before its sibling.
Node* findNode(const Node* root, const std::string& name) {
  if (!root) return nullptr;
  for (Node* child : root->getChildren()) {
    if (child->getName() == name) return child;
    if (Node* below = findNode(child, name)) return below;
  }
  return nullptr;
}

}  // namespace engine::ui
