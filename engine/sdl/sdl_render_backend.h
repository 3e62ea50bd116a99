#pragma once
// The window's renderer: draws the render queue with SDL_RenderGeometry, one
// call per batch (the queue already joins consecutive geometry of one
// atlas), and makes textures for the texture cache.
//
// Design points map to window pixels with the Director's resolution rule
// (Director::fitDesign: fixed height, or fixed width on a narrower screen),
// x right, y flipped (design origin is bottom-left).
#include <SDL.h>

#include <cstddef>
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

  void render(const RenderQueue& queue) override;
  void* createTexture(const void* pixels, int width, int height, int pitch) override;
  void destroyTexture(void* handle) override;

  void setClearColor(SDL_Color c) { clear_ = c; }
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
  SDL_Renderer* renderer_;
  SDL_Color clear_{0, 0, 0, 255};
  std::vector<SDL_Vertex> vertices_;
  FrameStats last_;
  bool rendered_ = false;
};

}  // namespace engine
