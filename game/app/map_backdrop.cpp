#include "game/app/map_backdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sprite.h"
#include "engine/res/texture_cache.h"
#include "engine/ui/make.h"
#include "engine/ui/scroll_view.h"

using namespace engine;

namespace {
// A piece this close to the view is loaded in the background before it shows.
constexpr float kPrefetch = MapBackdrop::kPieceHeight / 4;
}  // namespace

MapBackdrop* MapBackdrop::create(ui::ScrollView* scroll) {
  auto* backdrop = new MapBackdrop();
  backdrop->scroll_ = scroll;
  return ui::finishCreate(backdrop);
}

bool MapBackdrop::init() {
  if (!Node::init()) return false;
  setName("map_backdrop");
  // The loading screen preloads the bottom pieces; far ones are let go like any other.
  for (int i = 0; i < kPieces; ++i) cached_[i] = TextureCache::instance().getTextureForKey(pictureOf(i + 1)) != nullptr;
  scheduleUpdate();
  return true;
}

std::string MapBackdrop::pictureOf(int piece) { return "imgs/map_" + std::to_string(piece) + ".png"; }

int MapBackdrop::piecesShown() const {
  return static_cast<int>(std::count_if(std::begin(pieces_), std::end(pieces_), [](Sprite* s) { return s; }));
}

void MapBackdrop::update(float) { follow(); }

void MapBackdrop::follow() {
  const float bottom = -scroll_->getInnerContainer()->getPositionY();
  const float top = bottom + scroll_->getContentSize().height;
  for (int i = 0; i < kPieces; ++i) {
    const float lo = i * kPieceHeight, hi = lo + kPieceHeight;
    const bool inView = hi > bottom && lo < top;
    const bool near = hi > bottom - kPrefetch && lo < top + kPrefetch;
    if (pieces_[i]) pieces_[i]->setVisible(inView);  // only what is on screen is drawn
    if (inView && !pieces_[i]) {
      place(i);
    } else if (near && !pieces_[i] && !cached_[i]) {
      cached_[i] = true;
      TextureCache::instance().addImageAsync(pictureOf(i + 1), nullptr);
    } else if (!near && cached_[i]) {
      drop(i);
    }
  }
}

// Synchronous when the picture is not loaded yet: a piece in view must show.
void MapBackdrop::place(int i) {
  Sprite* piece = Sprite::create(pictureOf(i + 1));
  piece->setAnchorPoint(Vec2(0, 0));
  piece->setPosition(0, i * kPieceHeight);
  addChild(piece);
  pieces_[i] = piece;
  cached_[i] = true;
}

void MapBackdrop::drop(int i) {
  if (pieces_[i]) pieces_[i]->removeFromParent();
  pieces_[i] = nullptr;
  cached_[i] = false;
  TextureCache::instance().removeTextureForKey(pictureOf(i + 1));
}
