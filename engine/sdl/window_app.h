#pragma once
// The window program: opens the SDL window and renderer, connects them to
// the Director, the texture cache, input and audio, runs the game's
// Application and the frame loop until the window is closed.
//
//   int main(int argc, char** argv) {
//     engine::WindowOptions options;
//     std::string error;
//     if (!engine::parseWindowArgs(argc, argv, options, error)) { fprintf(stderr, "%s\n", error.c_str()); return 2; }
//     AppDelegate app;
//     return engine::runWindow(app, options);
//   }
//
// Command line: --content DIR (repeatable; each goes in front of the content
// roots), --window WxH (window size in pixels), --save FILE (the settings
// store; default: settings.db in the user's data folder), --screenshot FILE
// with --after SECONDS (default 1): run the game for that much virtual time
// at 60 frames a second as fast as possible, draw one frame, save it as PNG
// and exit. Other arguments are left for the game in WindowOptions::rest.
//
// The default window fits the screen's height with the 800 x 1280 canvas's
// aspect; it is resizable, and the visible design width follows the
// window's aspect (fixed height). The mouse is the single touch (id 0),
// Escape and Backspace are the back key, minimising or losing focus sends
// the application to the background, closing the window ends it. Frames are
// vsync'd where the driver can, and held to 60 a second otherwise. The game
// runs every frame; a frame that would draw exactly what the window shows
// is not drawn or presented (the window at rest costs next to nothing), and
// uncovering or resizing the window draws the next frame in any case.
// Works under xvfb-run and with SDL_VIDEODRIVER=offscreen or dummy.
#include <string>
#include <vector>

#include "engine/core/application.h"

namespace engine {

struct WindowOptions {
  std::string title = "Allotment";
  int width = 0, height = 0;  // 0: fit the screen
  std::vector<std::string> contentDirs;
  std::string saveFile;    // "" : the user's data folder
  std::string screenshot;  // "" : interactive
  double screenshotAfter = 1.0;
  std::vector<std::string> rest;  // arguments the engine does not know
};

bool parseWindowArgs(int argc, char** argv, WindowOptions& options, std::string& error);

// Returns the exit code: 0 after a normal end, 1 when the window or the
// game's launch failed or the screenshot could not be written.
int runWindow(Application& app, const WindowOptions& options);

// The window size for a screen of usable height screenH: as tall as fits
// with a margin, at most 1280, never smaller than 320, 800:1280 aspect.
void defaultWindowSize(int screenW, int screenH, int& width, int& height);

}  // namespace engine
