#pragma once
// The game's side of the program's life: what the window program (and the
// headless driver) calls when the application starts, goes to the
// background, comes back and ends. Plain C++, no window types: the game's
// delegate derives from it.
//
//   class AppDelegate : public engine::Application {
//     bool applicationDidFinishLaunching() override { ...; return true; }
//     void applicationDidEnterBackground() override { save(); Director::getInstance()->stopAnimation(); }
//     void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
//     void applicationWillTerminate() override { save(); }
//   };
//
// The window program calls these on the main thread: launch once after the
// window and renderer exist; background when the window is minimised or
// loses focus, foreground when it is restored or regains focus (each only on
// a change, so they alternate); terminate once when the window is closed or
// the game asked to end (Director::end()). Music and sounds are paused while
// in the background by the audio service itself. What the game does with
// the frame loop (stopAnimation / startAnimation) is its own choice.
#include <functional>
#include <string>

namespace engine {

// The title of the program's window; does nothing without a window (the
// headless driver, tests).
void setWindowTitle(const std::string& title);
// What shows the title: set by the window while it is open, empty otherwise.
void setWindowTitleShower(std::function<void(const std::string&)> show);

class Application {
 public:
  virtual ~Application() = default;
  // False ends the program at once (exit code 1).
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() {}
  virtual void applicationWillEnterForeground() {}
  virtual void applicationWillTerminate() {}
};

}  // namespace engine
