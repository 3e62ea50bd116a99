// The backend of tests, the headless driver and the bot: draws nothing,
// counts what it was given.
//
//   engine::HeadlessBackend backend;
//   Director::getInstance()->setRenderBackend(&backend);
//   Director::getInstance()->frame(1.0 / 60);
//   backend.lastFrame().quads;  // quads drawn in that frame
#pragma once

#include <cstddef>

#include "engine/core/render.h"

namespace engine {

class HeadlessBackend : public RenderBackend {
 public:
  struct FrameStats {
    std::size_t quads = 0;
    std::size_t triangles = 0;
    std::size_t batches = 0;
  };

  void render(const RenderQueue& queue) override;

  const FrameStats& lastFrame() const { return last_; }
  std::size_t framesRendered() const { return frames_; }
  std::size_t totalQuads() const { return totalQuads_; }

 private:
  FrameStats last_;
  std::size_t frames_ = 0;
  std::size_t totalQuads_ = 0;
};

}  // namespace engine
