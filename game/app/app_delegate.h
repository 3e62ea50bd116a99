#pragma once
// AppDelegate: the game's side of the application's life. The window
// program and the headless driver call it on the main thread.
//
//   launch       the resource search paths, the frame interval of 60 a
//                second, the loading screen built, lives regained while the
//                game was closed credited, the loading screen run
//   background   the player's state written back, then the frame loop stops
//   foreground   lives regained meanwhile credited, the frame loop runs again
//   end          the player's state written back (see write_back.h)
//
// The design canvas (800 x 1280, fixed height) is the engine's own and
// needs no setting here.
//
// developerLevel > 0 is the developer's shortcut: the same launch, but the
// loading screen's registrations are made at once and level N opens
// directly; when it cannot, the launch fails and launchFault() says why.
//
//   AppDelegate app;
//   app.developerLevel = 7;
//   if (!app.applicationDidFinishLaunching()) std::puts(app.launchFault().c_str());
#include <string>

#include "engine/core/application.h"

class AppDelegate : public engine::Application {
 public:
  static constexpr const char* kWindowTitle = "Allotment";

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void applicationWillTerminate() override;

  int developerLevel = 0;
  const std::string& launchFault() const { return fault_; }

 private:
  bool openDeveloperLevel();
  std::string fault_;
};
