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
#include <string>

#include "engine/sdl/sdl_render_backend.h"
#include "tests/screen/screen_fixture.h"

class WindowScreenTest : public ScreenTest {
 protected:
  // The window, renderer and picture uploader, then the screen test's own
  // set-up, then the Director drawing into the window at that size.
  void openWindow(int width, int height);
  void TearDown() override;

  // Draws the screen into build/screenshots/<name> and reads it back (RGBA);
  // null, with a failure, when it cannot. The caller frees it. `shot_` holds
  // the file's path for messages.
  SDL_Surface* shoot(const std::string& name);
  // How many pixels show the missing-picture checkerboard's magenta.
  static int placeholdersIn(SDL_Surface* img);

  std::string shot_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::SdlRenderBackend> backend_;
};
