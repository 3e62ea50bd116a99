#pragma once
// A screen test drawn through the window's own renderer: a hidden window with
// SDL's software renderer on the dummy video driver, read back pixel by
// pixel. Pictures complete at the frame after their request, as the window
// does for its screenshots, so a loaded machine cannot leave a placeholder in
// the shot.
//
//   class MyShot : public WindowScreenTest {
//     void SetUp() override { openWindow(450, 975); }
//   };
#include <SDL.h>

#include <memory>

#include "engine/sdl/sdl_render_backend.h"
#include "tests/screen/screen_fixture.h"

class WindowScreenTest : public ScreenTest {
 protected:
  // The window, renderer and picture uploader, then the screen test's own
  // set-up, then the Director drawing into the window at that size.
  void openWindow(int width, int height);
  void TearDown() override;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::SdlRenderBackend> backend_;
};
