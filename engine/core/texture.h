// Pictures as the scene graph sees them: a Texture (one picture or atlas
// known to the render backend) and a SpriteFrame (a rectangle of a texture
// as drawn by a Sprite).
//
// Both are plain data shared through std::shared_ptr / by value. The
// resources layer creates textures (from files and sprite sheets, or with a
// size only in the headless backend) and installs resolvers here so that
// Sprite::create("name.png") and Sprite::createWithSpriteFrameName("x.png")
// find them. Without a resolver (or for a name it does not know) the
// resolver should hand back a placeholder; the core itself falls back to an
// untextured 64 x 64 placeholder and logs one warning per name.
//
//   auto tex = std::make_shared<engine::Texture>();
//   tex->width = 128; tex->height = 64; tex->name = "pepper1.png";
//   engine::SpriteFrame f = engine::SpriteFrame::whole(tex);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <iosfwd>
#include <string>
#include <utility>

#include "engine/core/geometry.h"

namespace engine {

struct Texture {
  std::string name;  // file or sheet it came from (for logs and tests)
  int width = 0;     // pixels
  int height = 0;
  void* handle = nullptr;  // backend object (an SDL texture); null headless
  std::uint32_t id = 0;    // unique per texture, set by whoever creates it
};

// A frame's name, shared by every copy of the frame: a frame animation shows
// the frames of its animation over and over, and a sprite that takes a frame
// then keeps a reference to the name rather than copying its characters. The
// text never changes in place; assigning a new name makes a new one.
class FrameName {
 public:
  FrameName() = default;
  FrameName(std::string text)  // NOLINT: a name is set from text
      : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
  FrameName(const char* text) : FrameName(std::string(text)) {}  // NOLINT

  const std::string& str() const { return text_ ? *text_ : noName(); }
  operator const std::string&() const { return str(); }  // NOLINT
  const char* c_str() const { return str().c_str(); }
  bool empty() const { return !text_; }

  friend bool operator==(const FrameName& a, const FrameName& b) { return a.text_ == b.text_ || a.str() == b.str(); }
  friend bool operator==(const FrameName& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const std::string& a, const FrameName& b) { return a == b.str(); }
  friend bool operator==(const FrameName& a, const char* b) { return a.str() == b; }
  friend bool operator==(const char* a, const FrameName& b) { return a == b.str(); }
  friend bool operator!=(const FrameName& a, const FrameName& b) { return !(a == b); }
  friend bool operator!=(const FrameName& a, const std::string& b) { return !(a == b); }
  friend bool operator!=(const std::string& a, const FrameName& b) { return !(a == b); }
  friend std::ostream& operator<<(std::ostream& out, const FrameName& n);

 private:
  static const std::string& noName() {
    static const std::string none;
    return none;
  }
  std::shared_ptr<const std::string> text_;
};

struct SpriteFrame {
  std::shared_ptr<Texture> texture;  // may be null: drawn as an untextured quad
  // Rectangle in the atlas, pixels, origin top-left of the texture. For a
  // rotated frame this is the rectangle as stored (width and height swapped
  // against the picture).
  Rect rect;
  bool rotated = false;  // stored 90 degrees clockwise in the atlas
  // Centre of the trimmed rect relative to the centre of the original
  // picture, in points, y up.
  Vec2 offset;
  Size originalSize;  // untrimmed picture size: the sprite's content size
  FrameName name;

  // Size of the trimmed picture as drawn (rect with rotation undone).
  Size trimmedSize() const { return rotated ? Size(rect.size.height, rect.size.width) : rect.size; }
  // The whole texture as one frame (null texture gives an empty frame).
  static SpriteFrame whole(const std::shared_ptr<Texture>& texture);
};

// Hooks the resources layer installs. A resolver returns null / nullopt
// for names it cannot provide.
using TextureResolver = std::function<std::shared_ptr<Texture>(const std::string& file)>;
using SpriteFrameResolver = std::function<std::optional<SpriteFrame>(const std::string& name)>;
void setTextureResolver(TextureResolver resolver);
void setSpriteFrameResolver(SpriteFrameResolver resolver);

// Never null: unknown names give a shared 64 x 64 placeholder texture named
// "missing:<file>", with one warning logged per name.
std::shared_ptr<Texture> resolveTexture(const std::string& file);
// Unknown names give a frame on the placeholder texture (one warning).
SpriteFrame resolveSpriteFrame(const std::string& name);
// True when the resolver knows the frame (no placeholder, no log).
bool hasSpriteFrame(const std::string& name);

// Counts every change to what a picture name may resolve to: a picture loaded
// or dropped, sheet frames added or removed, a resolver installed, the search
// paths changed. A frame found for a name is still what the name gives while
// the count stays the same, so it may be kept until then.
std::uint64_t pictureGeneration();
// For the resources layer: something of the above has just changed.
void picturesChanged();

}  // namespace engine
