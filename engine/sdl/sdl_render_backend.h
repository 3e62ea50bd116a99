#pragma once
// The window's renderer: draws the render queue with SDL_RenderGeometry, one
// call per batch (the queue already joins consecutive geometry of one
// atlas), and makes textures for the texture cache.
//
// Design points map to window pixels with the Director's resolution rule
// (Director::fitDesign: fixed height, or fixed width on a narrower screen),
// x right, y flipped (design origin is bottom-left).
//
// Frames are drawn into a picture of the window's size, then copied to the
// window. A frame whose draw list is the same as the last one drawn (the
// same textures, blend modes, clip rectangles, vertices, colours and
// indices, at the same window size) is not drawn again: the window still
// shows it, and a board at rest costs no filling of pixels. A frame that
// differs only in some triangles (a glow that pulses, a piece that rocks)
// redraws only the window rectangle around them, old and new places, with
// everything in it: the same pixels as a whole frame (under OpenGL the
// picture is drawn upside down and copied back turned, so that its edges
// cover the pixels a frame drawn into the window covers). invalidate() makes the
// next frame draw everything (the window was uncovered or resized). Where
// the renderer cannot draw into a picture, every changed frame is drawn whole.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/render.h"
#include "engine/res/texture_cache.h"

namespace engine {

class SdlRenderBackend : public RenderBackend, public TextureUploader {
 public:
  struct FrameStats {
    std::size_t drawCalls = 0;
    std::size_t quads = 0;
    std::size_t triangles = 0;
  };

  explicit SdlRenderBackend(SDL_Renderer* renderer);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  void render(const RenderQueue& queue) override;
  void* createTexture(const void* pixels, int width, int height, int pitch) override;
  void destroyTexture(void* handle) override;

  void setClearColor(SDL_Color c) {
    clear_ = c;
    invalidate();
  }
  // The next frame is drawn even when it equals the last one.
  void invalidate() { stale_ = true; }
  // Frames handed over, and of them those not drawn because nothing changed.
  std::size_t framesOffered() const { return offered_; }
  std::size_t framesSkipped() const { return skipped_; }
  const FrameStats& lastFrame() const { return last_; }
  // True once per rendered frame: whether there is something to present.
  bool takeRendered() {
    bool r = rendered_;
    rendered_ = false;
    return r;
  }
  // The current target as a PNG; false (and error) on failure.
  bool saveScreenshot(const std::string& file, std::string& error);
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  // What identifies a batch on screen: the texture by its unique id and
  // backend object (a texture made anew gets a new id), how it blends, where
  // it is clipped and which indices it draws.
  struct DrawnBatch {
    std::uint32_t textureId = 0;
    const void* handle = nullptr;
    BlendMode blend = BlendMode::Alpha;
    bool clipped = false;
    Rect clip;
    std::uint32_t firstIndex = 0, indexCount = 0;
    bool operator==(const DrawnBatch& o) const;
  };
  enum class Change { None, Part, All };
  // How the queue differs from the last frame drawn; for Part, the window
  // rectangles (pixels) that hold every triangle that changed, before and
  // after (a few; changes scattered wider are one rectangle around them).
  Change changeFrom(const RenderQueue& queue, int outW, int outH, float scale, std::vector<SDL_Rect>& parts) const;
  static void addPart(std::vector<SDL_Rect>& parts, SDL_Rect r);
  // The queue becomes the last frame drawn.
  void remember(const RenderQueue& queue, int outW, int outH);
  // The picture frames are drawn into, of the window's size; null where the
  // renderer cannot draw into one. `fresh`: made just now, holding nothing.
  SDL_Texture* frameTarget(int outW, int outH, bool& fresh);
  static DrawnBatch drawnBatchOf(const RenderBatch& b);
  // `part`: only that rectangle (pixels, as drawn); `upsideDown`: into the
  // picture, rows reversed (see targetUpsideDown_).
  void drawBatches(const RenderQueue& queue, float scale, float height, const SDL_Rect* part, bool upsideDown);

  SDL_Renderer* renderer_;
  SDL_Color clear_{0, 0, 0, 255};
  std::vector<SDL_Vertex> vertices_;
  FrameStats last_;
  bool rendered_ = false;
  bool stale_ = true;
  int drawnW_ = 0, drawnH_ = 0;
  std::vector<Vertex> drawnVertices_;
  std::vector<int> drawnIndices_;
  std::vector<DrawnBatch> drawnBatches_;
  std::size_t offered_ = 0, skipped_ = 0;
  std::vector<SDL_Rect> parts_;
  SDL_Texture* target_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
  bool targetRefused_ = false;
  bool targetCurrent_ = false;     // the picture holds the frame the window shows
  bool targetUpsideDown_ = false;  // frames go into the picture upside down (OpenGL)
};

}  // namespace engine
