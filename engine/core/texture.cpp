/*
 * Turns picture names into textures and sprite frames by asking two replaceable resolver
 * functions, falling back to a placeholder when none is installed or it finds nothing. Installing
 * a resolver also advances a generation count, which tells holders of earlier results to look them
 * up again.
 */
#include "engine/core/texture.h"

#include <atomic>
#include <ostream>
#include <set>

#include "engine/core/log.h"

namespace engine {

namespace {
TextureResolver g_textures;
SpriteFrameResolver g_frames;
std::atomic<std::uint64_t> g_pictureGeneration{0};

std::shared_ptr<Texture> placeholder(const std::string& name) {
  static std::set<std::string> warned;
  if (warned.insert(name).second) log::warn("missing picture '%s': showing a placeholder", name.c_str());
  auto t = std::make_shared<Texture>();
  t->name = "missing:" + name;
  t->width = 64;
  t->height = 64;
  return t;
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const FrameName& n) { return out << n.str(); }

SpriteFrame SpriteFrame::whole(const std::shared_ptr<Texture>& texture) {
  SpriteFrame f;
  f.texture = texture;
  if (texture) {
    f.rect = Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    f.originalSize = f.rect.size;
    f.name = texture->name;
  }
  return f;
}

void setTextureResolver(TextureResolver resolver) {
  g_textures = std::move(resolver);
  // Counted after the swap, so a lookup prompted by the new count already reaches the new
  // resolver.
  picturesChanged();
}
void setSpriteFrameResolver(SpriteFrameResolver resolver) {
  g_frames = std::move(resolver);
  picturesChanged();
}

// Relaxed order keeps the count itself atomic but publishes no other data to the reading thread.
std::uint64_t pictureGeneration() { return g_pictureGeneration.load(std::memory_order_relaxed); }
void picturesChanged() { g_pictureGeneration.fetch_add(1, std::memory_order_relaxed); }

std::shared_ptr<Texture> resolveTexture(const std::string& file) {
  if (g_textures) {
    if (auto t = g_textures(file)) return t;
  }
  return placeholder(file);
}

SpriteFrame resolveSpriteFrame(const std::string& name) {
  if (g_frames) {
    if (auto f = g_frames(name)) return *f;
  }
  SpriteFrame f = SpriteFrame::whole(placeholder(name));
  // whole() named the frame "missing:a.png" for "a.png"; the frame gets the requested name back,
  // while its texture keeps the prefix.
  f.name = name;
  return f;
}

// Runs the full lookup and discards the frame, so resolving afterwards calls the resolver again.
bool hasSpriteFrame(const std::string& name) { return g_frames && g_frames(name).has_value(); }

}  // namespace engine
