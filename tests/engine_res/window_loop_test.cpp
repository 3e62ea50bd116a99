// The window program's loop on the dummy video driver: the mouse arrives as
// the single touch in design points, Escape as the back key, focus loss and
// return as background and foreground (once each per change), and closing
// the window as the application's end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/sdl/window_app.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// SDL copies the event into its queue, so the local may go at once; the loop later reads it like a
// real one.
void pushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  // Motion and button events use different members of the SDL_Event union, so the coordinates must
  // go into the one that matches the type. The motion also says that the left button is held,
  // which makes it a drag.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// Scripts a whole session: launching sets up the listeners and queues all the input, which the
// loop works through after launch has returned. Listeners and life-cycle calls write to one log,
// so the order between them is tested too.
class RecordingApp : public Application {
 public:
  bool applicationDidFinishLaunching() override {
    log.push_back("launch");
    engine::setWindowTitle("My Game");
    auto* scene = Scene::create();
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](Touch* t, Event*) {
      log.push_back("began " + point(t->getLocation()));
      // Claims the touch; without this the listener would get no moves and no end for it.
      return true;
    };
    touch->onTouchMoved = [this](Touch* t, Event*) { log.push_back("moved " + point(t->getLocation())); };
    touch->onTouchEnded = [this](Touch* t, Event*) { log.push_back("ended " + point(t->getLocation())); };
    touch->onTouchCancelled = [this](Touch*, Event*) { log.push_back("cancelled"); };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode k, Event*) {
      if (k == KeyCode::Back) log.push_back("back");
    };
    auto* input = Director::getInstance()->getEventDispatcher();
    // Both listeners are tied to the scene, so they take part once it is the running one.
    input->addEventListenerWithSceneGraphPriority(touch, scene);
    input->addEventListenerWithSceneGraphPriority(keys, scene);
    Director::getInstance()->runWithScene(scene);

    // A 400 x 640 window: a pixel is two design points, y counted from the top.
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 160);
    // The design canvas is 1280 high here, so (110, 170) becomes x = 220 and y = 1280 - 340 = 940.
    pushMouse(SDL_MOUSEMOTION, 110, 170);
    pushMouse(SDL_MOUSEBUTTONUP, 120, 180);
    pushKey(SDLK_ESCAPE);
    // Backspace serves as the back key too, which is why "back" is expected twice in a row.
    pushKey(SDLK_BACKSPACE);
    // The bottom left corner, so design point 0,0. No button-up follows, which leaves the touch
    // open for the focus loss to cancel.
    pushMouse(SDL_MOUSEBUTTONDOWN, 0, 640);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // cancels the touch in progress
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);   // already in the background
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // already in the foreground
    // Ends the loop; it must come last, or runWindow would wait for more events and not return.
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    return true;
  }
  void applicationDidEnterBackground() override { log.push_back("background"); }
  void applicationWillEnterForeground() override { log.push_back("foreground"); }
  void applicationWillTerminate() override { log.push_back("terminate"); }

  // Rounds before printing, so that small floating-point errors from the scaling cannot change the
  // logged text.
  static std::string point(const Vec2& p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y)));
  }
  std::vector<std::string> log;
};

}  // namespace

TEST(WindowLoop, InputAndLifeCycleReachTheGame) {
  // SDL reads these when its subsystems start, so they are set before runWindow. They let the test
  // run without a display or a sound device.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
  engine::log::setSilenced(true);
  Director::getInstance()->reset();
  fs::path save = fs::temp_directory_path() / ("allotment-loop-" + std::to_string(::getpid()) + ".db");

  RecordingApp app;
  WindowOptions options;
  options.width = 400;
  options.height = 640;
  // A file of this process in the temporary folder, so the run cannot touch a real save.
  options.saveFile = save.string();
  EXPECT_EQ(runWindow(app, options), 0);

  // The cancel comes before "background", so a game sees its touch closed before it is paused. The
  // minimise and focus-gained events leave no entry of their own.
  const std::vector<std::string> expected = {
      "launch",    "began 200,960", "moved 220,940", "ended 240,920", "back",      "back",
      "began 0,0", "cancelled",     "background",    "foreground",    "terminate",
  };
  EXPECT_EQ(app.log, expected);
  Director::getInstance()->reset();
  engine::log::setSilenced(false);
  fs::remove(save);
}
