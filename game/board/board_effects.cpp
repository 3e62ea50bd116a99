// Picture, frame-animation and particle helpers of the board.
#include "game/board/board_effects.h"

#include <cstdio>

#include "engine/core/actions.h"
#include "engine/core/animation.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/layer.h"
#include "engine/fx/particle_system.h"
#include "game/board/kernel_game.h"
#include "game/board/picture_frames.h"
#include "game/board/play_tags.h"

using namespace engine;

// `pattern` must take exactly one int: "a%d.png" with 3 gives "a3.png". A result over 127
// characters is cut off there.
std::string nameWith(const char* pattern, int n) {
  char buf[128];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

Sprite* boardSprite(const std::string& name) { return Sprite::createWithSpriteFrame(pictureFrame(name)); }

Sprite* boardSprite(const char* pattern, int n) {
  return Sprite::createWithSpriteFrame(numberedPictureFrame(pattern, n));
}

void setBoardPicture(Sprite* sprite, const std::string& name) {
  if (sprite) sprite->setSpriteFrame(pictureFrame(name));
}

void setBoardPicture(Sprite* sprite, const char* pattern, int n) {
  if (sprite) sprite->setSpriteFrame(numberedPictureFrame(pattern, n));
}

void playParticle(Node* parent, const std::string& file, Vec2 pos, float scale, int z) {
  if (!parent) return;
  ParticleSystem* fx = ParticleSystem::create(file);
  if (!fx) return;
  // Nothing keeps a pointer to the effect, so it has to take itself off the parent when it ends.
  fx->setAutoRemoveOnFinish(true);
  fx->setPosition(pos);
  fx->setScale(scale);
  fx->setFixedInPlace(true);  // left to play out where it was put
  parent->addChild(fx, z);
}

// The square is centred on the piece and in its parent's coordinates: a piece at (100, 200) gives
// x 61 to 139 and y 161 to 239.
Rect cellSquareAround(const Node* piece) {
  const Vec2 p = piece->getPosition();
  return Rect(p.x - 39, p.y - 39, 78, 78);
}

// The mark is a child of the piece, so it moves and disappears with it; the tag lets it be found
// again.
void addPropTargetMark(Node* piece) {
  auto* mark = boardSprite("xuanzhong.png");
  const Size s = piece->getContentSize();
  mark->setPosition(Vec2(s.width / 2, s.height / 2));
  piece->addChild(mark, 40, playTags::kTipMark);
  const Size m = mark->getContentSize();
  playParticle(mark, "particle/xiaochuxingxing2.plist", Vec2(m.width / 2, m.height / 2), 1.f, 0);
}

FiniteTimeAction* frameAnimate(const char* pattern, int first, int last, float delay) {
  return Animate::create(frameList(pattern, first, last, delay));
}

Action* frameAnimation(const char* pattern, int first, int last, float delay, bool forever) {
  // The cast is unchecked and holds only while frameAnimate() returns an Animate, which is an
  // ActionInterval.
  auto* once = static_cast<ActionInterval*>(frameAnimate(pattern, first, last, delay));
  if (forever) return RepeatForever::create(once);
  return once;
}

// The sprite already shows the first frame when it is added, and removes itself after the last.
void playFramesOnce(Node* parent, const char* pattern, int first, int last, float delay, Vec2 pos, int z) {
  if (!parent) return;
  Sprite* s = boardSprite(pattern, first);
  s->setPosition(pos);
  parent->addChild(s, z);
  s->runAction(Sequence::create(frameAnimate(pattern, first, last, delay), RemoveSelf::create()));
}

Node* makeTouchBlocker() {
  LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch; only a claimed touch is swallowed, which keeps it from the
  // listeners behind this layer.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
  return layer;
}

Node* makeBoardMapNode(const TmxMap& map) {
  Node* node = Node::create();
  node->setContentSize(
      Size(static_cast<float>(map.width * map.tileWidth), static_cast<float>(map.height * map.tileHeight)));
  int z = 0;
  for (const TmxLayer& layer : map.layers) {
    // A hidden layer is skipped before `z` is raised, so visible layers get consecutive drawing
    // orders from 0.
    if (!layer.visible) continue;
    for (int row = 0; row < layer.height; ++row)
      for (int col = 0; col < layer.width; ++col) {
        uint32_t gid = layer.tileAt(col, row);
        const TmxTileset* ts = map.tilesetFor(gid);
        if (!ts || ts->image.empty() || ts->tileWidth <= 0 || ts->tileHeight <= 0) continue;
        int id = static_cast<int>(gid) - ts->firstGid;
        // At least one column, as `id` is divided by it below.
        int columns = ts->columns > 0 ? ts->columns : 1;
        // With firstGid 1, 4 columns, 64-pixel tiles, margin 0 and spacing 2, gid 10 has id 9:
        // column 1, row 2, so x 66 and y 132.
        float x = static_cast<float>(ts->margin + (id % columns) * (ts->tileWidth + ts->spacing));
        float y = static_cast<float>(ts->margin + (id / columns) * (ts->tileHeight + ts->spacing));
        Sprite* tile = Sprite::create(ts->image);
        tile->setTextureRect(Rect(x, y, static_cast<float>(ts->tileWidth), static_cast<float>(ts->tileHeight)));
        // Map rows count from the top but y grows upwards, so the row is flipped; the half puts
        // the sprite on the cell's centre. With 10 rows of 80, row 0 lies at y 760 and row 9 at
        // 40.
        tile->setPosition(Vec2((col + 0.5f) * map.tileWidth, (map.height - row - 0.5f) * map.tileHeight));
        node->addChild(tile, z);
      }
    ++z;
  }
  return node;
}
