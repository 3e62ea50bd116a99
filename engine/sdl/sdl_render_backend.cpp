#include "engine/sdl/sdl_render_backend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/texture.h"

namespace engine {

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
  // OpenGL keeps a picture's rows bottom-up against the window's: SDL draws
  // into it through the other way up, and a triangle edge that passes
  // exactly through pixel centres then covers the row on its other side (a
  // sprite's border one row off where drawn straight into the window).
  // Drawn upside down into the picture and copied back the right way up, it
  // covers exactly the window's pixels.
  SDL_RendererInfo info{};
  targetUpsideDown_ =
      SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::strncmp(info.name, "opengl", 6) == 0;
}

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

SdlRenderBackend::DrawnBatch SdlRenderBackend::drawnBatchOf(const RenderBatch& b) {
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
  return d;
}

namespace {

// Window pixels a clip rectangle lets through (the queue cuts upright
// quads to the same pixels).
SDL_Rect pixelsOf(const Rect& c, float scale, float height) {
  const ClipPixels p = clipPixels(c, scale, height);
  return SDL_Rect{p.x, p.y, p.w, p.h};
}

// Grows the pixel box [x0, x1) x [y0, y1) by a triangle's vertices.
void addTriangle(const std::vector<Vertex>& v, const int* k, float scale, float height, float box[4]) {
  for (int i = 0; i < 3; ++i) {
    const Vertex& p = v[static_cast<std::size_t>(k[i])];
    const float x = p.x * scale, y = height - p.y * scale;
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
  }
}

// Pixels of margin around a changed triangle: smoothing reads a pixel
// beyond the edge, and the rasteriser rounds corners to the grid.
constexpr int kChangeMargin = 2;
// A change over more of the window than this redraws it whole.
constexpr float kMostOfTheWindow = 0.6f;
// Changed rectangles this close (pixels) are redrawn as one.
constexpr int kJoinDistance = 16;
// More separate rectangles than this are redrawn as the one around them.
constexpr std::size_t kMostParts = 6;

}  // namespace

SdlRenderBackend::~SdlRenderBackend() {
  if (target_) SDL_DestroyTexture(target_);
}

SdlRenderBackend::Change SdlRenderBackend::changeFrom(const RenderQueue& queue, int outW, int outH, float scale,
                                                      std::vector<SDL_Rect>& parts) const {
  parts.clear();
  const auto& batches = queue.batches();
  const auto& vertices = queue.vertices();
  const auto& indices = queue.indices();
  if (stale_ || outW != drawnW_ || outH != drawnH_ || batches.size() != drawnBatches_.size() ||
      indices != drawnIndices_ || vertices.size() != drawnVertices_.size())
    return Change::All;
  for (std::size_t i = 0; i < batches.size(); ++i)
    if (!(drawnBatchOf(batches[i]) == drawnBatches_[i])) return Change::All;
  const float height = float(outH);
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int* k = indices.data() + t;
    bool same = true;
    for (int i = 0; i < 3 && same; ++i) {
      const auto at = static_cast<std::size_t>(k[i]);
      same = sameVertex(vertices[at], drawnVertices_[at]);
    }
    if (same) continue;
    float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
    addTriangle(vertices, k, scale, height, box);
    addTriangle(drawnVertices_, k, scale, height, box);
    const int x0 = std::max(0, static_cast<int>(std::floor(box[0])) - kChangeMargin);
    const int y0 = std::max(0, static_cast<int>(std::floor(box[1])) - kChangeMargin);
    const int x1 = std::min(outW, static_cast<int>(std::ceil(box[2])) + kChangeMargin);
    const int y1 = std::min(outH, static_cast<int>(std::ceil(box[3])) + kChangeMargin);
    if (x1 > x0 && y1 > y0) addPart(parts, SDL_Rect{x0, y0, x1 - x0, y1 - y0});  // else off the window
  }
  if (parts.empty()) return Change::None;
  float area = 0.f;
  for (const SDL_Rect& r : parts) area += float(r.w) * float(r.h);
  if (area > kMostOfTheWindow * float(outW) * float(outH)) return Change::All;
  return Change::Part;
}

void SdlRenderBackend::addPart(std::vector<SDL_Rect>& parts, SDL_Rect r) {
  // Joins every rectangle it touches, until it touches none.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      SDL_Rect grown{parts[i].x - kJoinDistance, parts[i].y - kJoinDistance, parts[i].w + 2 * kJoinDistance,
                     parts[i].h + 2 * kJoinDistance};
      if (!SDL_HasIntersection(&grown, &r)) continue;
      SDL_UnionRect(&parts[i], &r, &r);
      parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
      joined = true;
      break;
    }
  }
  parts.push_back(r);
  if (parts.size() > kMostParts) {  // too scattered: one rectangle around them all
    SDL_Rect all = parts[0];
    for (const SDL_Rect& p : parts) SDL_UnionRect(&all, &p, &all);
    parts.assign(1, all);
  }
}

void SdlRenderBackend::remember(const RenderQueue& queue, int outW, int outH) {
  stale_ = false;
  drawnW_ = outW;
  drawnH_ = outH;
  drawnBatches_.clear();
  for (const RenderBatch& b : queue.batches()) drawnBatches_.push_back(drawnBatchOf(b));
  drawnIndices_ = queue.indices();
  drawnVertices_ = queue.vertices();
}

SDL_Texture* SdlRenderBackend::frameTarget(int outW, int outH, bool& fresh) {
  if (targetRefused_ || outW <= 0 || outH <= 0) return nullptr;
  if (target_ && targetW_ == outW && targetH_ == outH) return target_;
  fresh = true;
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW, outH);
  if (!target_) {
    targetRefused_ = true;  // draw every changed frame whole, straight into the window
    log::info("renderer: cannot draw into a picture (%s): changed frames are drawn whole", SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
  targetW_ = outW;
  targetH_ = outH;
  return target_;
}

void SdlRenderBackend::render(const RenderQueue& queue) {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  ++offered_;
  const float scale = outW > 0 && outH > 0 ? Director::fitDesign(float(outW), float(outH)).scale : 1.f;
  const float height = float(outH);
  Change change = changeFrom(queue, outW, outH, scale, parts_);
  if (change == Change::None) {
    ++skipped_;  // the window still shows it: nothing to draw or present
    return;
  }
  remember(queue, outW, outH);
  // A frame drawn whole goes straight into the window: copying it through the
  // picture would only add a full-window copy. Only changed parts are drawn
  // into the picture, which must then hold the whole frame first.
  SDL_Texture* target = nullptr;
  if (change != Change::All) {
    bool fresh = false;
    target = frameTarget(outW, outH, fresh);
    if (!target || fresh || !targetCurrent_) change = Change::All;  // the picture holds no whole frame yet
  }
  targetCurrent_ = target != nullptr;
  if (target) SDL_SetRenderTarget(renderer_, target);

  SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
  const bool upsideDown = target && targetUpsideDown_;
  if (change == Change::All) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    drawBatches(queue, scale, height, nullptr, upsideDown);
  } else {
    // Each changed rectangle afresh, with everything that lies in it.
    FrameStats total;
    for (SDL_Rect part : parts_) {
      if (upsideDown) part.y = outH - part.y - part.h;
      SDL_RenderSetClipRect(renderer_, &part);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
      SDL_RenderFillRect(renderer_, &part);
      drawBatches(queue, scale, height, &part, upsideDown);
      total.drawCalls += last_.drawCalls;
      total.quads += last_.quads;
      total.triangles += last_.triangles;
    }
    last_ = total;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (target) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopyEx(renderer_, target, nullptr, nullptr, 0.0, nullptr, upsideDown ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  }
  rendered_ = true;
}

void SdlRenderBackend::drawBatches(const RenderQueue& queue, float scale, float height, const SDL_Rect* part,
                                   bool upsideDown) {
  const auto& in = queue.vertices();
  vertices_.resize(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const Vertex& v = in[i];
    SDL_Vertex& o = vertices_[i];
    o.position.x = v.x * scale;
    o.position.y = upsideDown ? v.y * scale : height - v.y * scale;
    o.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
    o.tex_coord.x = v.u;
    o.tex_coord.y = v.v;
  }

  FrameStats stats;
  const int* indices = queue.indices().data();
  for (const RenderBatch& b : queue.batches()) {
    if (b.indexCount == 0) continue;
    SDL_Rect r{};
    if (b.clip) {
      r = pixelsOf(*b.clip, scale, height);
      if (upsideDown) r.y = int(height) - r.y - r.h;
      if (part && !SDL_IntersectRect(&r, part, &r)) continue;
      if (r.w <= 0 || r.h <= 0) continue;  // clipped away entirely
      SDL_RenderSetClipRect(renderer_, &r);
    } else {
      SDL_RenderSetClipRect(renderer_, part);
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
  last_ = stats;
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
