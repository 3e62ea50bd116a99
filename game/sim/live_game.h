// The real game behind the driver: the engine run headless (no window, no
// sound device), the content roots and settings store of the command line,
// the seeded random source and virtual local clock, and level N opened the
// way the game opens it.
//
//   sim::TraceWriter trace(std::cout);
//   sim::LiveGame game(trace);
//   sim::LiveSetup setup;
//   setup.level = 3;
//   std::string why;
//   int status = 0;
//   if (!game.open(setup, &why, &status)) { ... status is 3 for a refused level ... }
//   sim::Runner runner(game, trace, std::cerr);
//
// One LiveGame at a time: the engine and the board are process-wide.
#pragma once

#include "game/sim/game_port.h"
#include "game/sim/options.h"
#include "game/sim/ui_view.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/app/app_delegate.h"
#include "game/bridge/desktop_host.h"

class KernelGame;

namespace engine {
class Node;
class Scene;
}

namespace sim {

struct LiveSetup {
  std::vector<std::string> content;  // searched first, in this order, before the shipped content
  std::string save;                  // empty: a fresh temporary store, removed afterwards
  uint64_t seed = 1;
  int64_t clock = 0;  // local seconds at virtual time 0 (engine/core/wall_clock.h)
  int level = 1;
  bool start = false;                      // from launch (the loading screen) instead of level N
  Boosters boosters;                       // handed to the first play field, as the level start does
  std::optional<DesktopHostOptions> host;  // the desktop host stands in; absent: the script is the host
  bool traceSaves = false;                 // `save` and `flush` events
  bool traceDetail = false;                // `hint`, `lock`, `match`, `refill` and the cells of `shape`
};

class LiveGame final : public GamePort {
 public:
  explicit LiveGame(TraceWriter& trace);
  ~LiveGame() override;
  LiveGame(const LiveGame&) = delete;
  LiveGame& operator=(const LiveGame&) = delete;

  // Starts the engine and opens the level. False with a message and the
  // exit status (3: the level was refused; 1: the engine could not start).
  bool open(const LiveSetup& setup, std::string* why, int* status);

  int64_t nowUs() const override;
  void advanceUs(int64_t dt) override;
  void touch(TouchPhase phase, double x, double y) override;
  void keyBack() override;
  void hostMessage(const std::string& json) override;
  bool cellCentre(int row, int col, double* x, double* y, std::string* why) const override;
  BoardState board() const override;
  bool settled() const override;
  BackgroundSaves background() override;
  void foreground() override;
  bool restart(std::string* why) override;
  UiState ui() const override;
  bool aimPress(const std::string& name, int index, double* x, double* y, std::string* why) override;
  bool pressTaken(std::string* why) override;

 private:
  // Events the game sends out while the clock runs are held until the frame
  // is over, so that a scene change (which happens first in a frame) comes
  // before them in the trace.
  void releaseEvents(int64_t sceneTime);
  void noteScene(int64_t t);
  void noteLock();
  // The out-of-moves dialogs on the stage, as the dialog observer saw them
  // enter and leave: settled() asks at every frame, and a look-up by name
  // among the play field's children costs more than the rest of the question.
  void noteOutOfMoves(engine::Node* dialog, bool open);
  bool outOfMovesShown(const KernelGame* field) const;
  // The application's start, from launch or (the developer's shortcut)
  // straight into level_; the fault when the level cannot open.
  std::string launch();

  TraceWriter& trace_;
  bool open_ = false;
  const engine::Scene* scene_ = nullptr;
  std::string tempSave_;
  int level_ = 1;
  bool fromLaunch_ = false;
  AppDelegate app_;
  int64_t awayUs_ = 0;  // time spent in the background, when the game's clock stood still
  PressAim aim_;        // the button the press under way aims at
  bool traceDetail_ = false;
  bool lockSeen_ = false;  // the board's input lock as the trace last told it
  std::vector<engine::WeakRef<engine::Node>> outOfMoves_;
};

}  // namespace sim
