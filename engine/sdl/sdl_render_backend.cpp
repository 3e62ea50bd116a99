#include "engine/sdl/sdl_render_backend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/texture.h"

namespace engine {

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {}

void* SdlRenderBackend::createTexture(const void* pixels, int width, int height, int pitch) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) return nullptr;
  if (SDL_UpdateTexture(t, nullptr, pixels, pitch) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

void SdlRenderBackend::destroyTexture(void* handle) { SDL_DestroyTexture(static_cast<SDL_Texture*>(handle)); }

bool SdlRenderBackend::DrawnBatch::operator==(const DrawnBatch& o) const {
  return textureId == o.textureId && handle == o.handle && blend == o.blend && clipped == o.clipped &&
         (!clipped || clip == o.clip) && firstIndex == o.firstIndex && indexCount == o.indexCount;
}

namespace {
bool sameVertex(const Vertex& a, const Vertex& b) {
  return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
}
}  // namespace

bool SdlRenderBackend::sameAsLastFrame(const RenderQueue& queue, int outW, int outH) {
  const auto& batches = queue.batches();
  std::vector<DrawnBatch> now;
  now.reserve(batches.size());
  for (const RenderBatch& b : batches) {
    DrawnBatch d;
    if (b.texture) {
      d.textureId = b.texture->id;
      d.handle = b.texture->handle;
    }
    d.blend = b.blend;
    d.clipped = b.clip.has_value();
    if (b.clip) d.clip = *b.clip;
    d.firstIndex = b.firstIndex;
    d.indexCount = b.indexCount;
    now.push_back(d);
  }
  const auto& vertices = queue.vertices();
  const auto& indices = queue.indices();
  bool same = !stale_ && outW == drawnW_ && outH == drawnH_ && now == drawnBatches_ && indices == drawnIndices_ &&
              vertices.size() == drawnVertices_.size() &&
              std::equal(vertices.begin(), vertices.end(), drawnVertices_.begin(), sameVertex);
  if (same) return true;
  stale_ = false;
  drawnW_ = outW;
  drawnH_ = outH;
  drawnBatches_.swap(now);
  drawnIndices_ = indices;
  drawnVertices_ = vertices;
  return false;
}

void SdlRenderBackend::render(const RenderQueue& queue) {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  ++offered_;
  if (sameAsLastFrame(queue, outW, outH)) {
    ++skipped_;  // the window still shows it: nothing to draw or present
    return;
  }
  const float scale = outW > 0 && outH > 0 ? Director::fitDesign(float(outW), float(outH)).scale : 1.f;
  const float height = float(outH);

  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
  SDL_RenderClear(renderer_);

  const auto& in = queue.vertices();
  vertices_.resize(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const Vertex& v = in[i];
    SDL_Vertex& o = vertices_[i];
    o.position.x = v.x * scale;
    o.position.y = height - v.y * scale;
    o.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
    o.tex_coord.x = v.u;
    o.tex_coord.y = v.v;
  }

  FrameStats stats;
  const int* indices = queue.indices().data();
  for (const RenderBatch& b : queue.batches()) {
    if (b.indexCount == 0) continue;
    if (b.clip) {
      const Rect& c = *b.clip;
      SDL_Rect r{static_cast<int>(std::floor(c.getMinX() * scale)),
                 static_cast<int>(std::floor(height - c.getMaxY() * scale)),
                 static_cast<int>(std::ceil(c.size.width * scale)), static_cast<int>(std::ceil(c.size.height * scale))};
      if (r.w <= 0 || r.h <= 0) continue;  // clipped away entirely
      SDL_RenderSetClipRect(renderer_, &r);
    } else {
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    SDL_BlendMode mode = b.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* tex = b.texture ? static_cast<SDL_Texture*>(b.texture->handle) : nullptr;
    if (tex)
      SDL_SetTextureBlendMode(tex, mode);
    else
      SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices + b.firstIndex,
                           static_cast<int>(b.indexCount)) != 0) {
      // The renderer checks every vertex of the array, so one bad vertex
      // drops every batch of the frame: say so once, not sixty times a second.
      static bool logged = false;
      if (!logged) log::error("renderer: a batch was not drawn (%s)", SDL_GetError());
      logged = true;
    }
    ++stats.drawCalls;
    stats.quads += b.quadCount;
    stats.triangles += b.indexCount / 3;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  last_ = stats;
  rendered_ = true;
}

bool SdlRenderBackend::saveScreenshot(const std::string& file, std::string& error) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
  if (!ok) error = std::string("cannot read the window: ") + SDL_GetError();
  if (ok && IMG_SavePNG(s, file.c_str()) != 0) {
    error = std::string("cannot write ") + file + ": " + IMG_GetError();
    ok = false;
  }
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
