// The Allotment window program: the game in a window, played with the mouse.
// It starts as a player meets it: the loading screen, then level 1 on the
// very first run and the level map after that. --level N is a developer's
// shortcut straight into level N.
//
//   allotment [--content DIR]... [--window WxH] [--save FILE]
//             [--screenshot FILE [--after SECONDS]]
//             [--level N] [--record FILE]
//             [--host-reward|--host-video|--host-purchase yes|no|never]
//
// --record FILE writes what the run consumed (seed, local clock, every touch
// and back key with its virtual time, every host message, going to the
// background and back) in the headless driver's replay format, so that
// `allotment-sim --replay FILE` plays the same game again.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/wall_clock.h"
#include "engine/res/file_utils.h"
#include "engine/sdl/window_app.h"
#include "engine/vm/host_vm.h"
#include "game/app/app_delegate.h"
#include "game/board/check_point_scene.h"
#include "game/bridge/desktop_host.h"
#include "game/bridge/ndk_helper.h"
#include "game/sim/replay.h"

using namespace engine;

namespace {

struct GameOptions {
  int level = 0;  // 0: from launch
  std::string record;
  bool help = false;
};

const char* kUsage =
    "usage: allotment [--content DIR]... [--window WxH] [--save FILE]\n"
    "                 [--screenshot FILE [--after SECONDS]] [--level N] [--record FILE]\n"
    "                 [--host-reward|--host-video|--host-purchase yes|no|never]\n"
    "\n"
    "Starts the game as a player meets it: the loading screen, then level 1 on the\n"
    "first run and the level map after that. The mouse is the finger; Escape or\n"
    "Backspace is the back key.\n"
    "\n"
    "  --content DIR        a content folder searched before the shipped one (repeatable)\n"
    "  --window WxH         the window's size in pixels (default: 90 % of the screen's height)\n"
    "  --save FILE          the settings file (default: the player's own folder); a file\n"
    "                       that cannot be used is an error\n"
    "  --screenshot FILE    run, save one frame as PNG and exit\n"
    "  --after SECONDS      how much game time passes before the screenshot (default 1)\n"
    "  --level N            developer's shortcut: opens level N (1-120) directly, past the\n"
    "                       loading screen, the map and the start dialog\n"
    "  --record FILE        write the run as a replay for allotment-sim --replay FILE\n"
    "  --host-reward, --host-video, --host-purchase yes|no|never\n"
    "                       how the desktop stand-in for the host answers\n"
    "  --help               this text\n";

// Reads the game's own options out of what the window left; false with a message.
bool parseGameArgs(const std::vector<std::string>& args, GameOptions& out, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out.help = true;
      continue;
    }
    if ((a == "--level" || a == "--record") && i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    if (a == "--level") {
      const std::string& v = args[++i];
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || n < 1 || n > CheckPointScene::kLevelCount) {
        error = "--level takes a level number from 1 to " + std::to_string(CheckPointScene::kLevelCount) + ", not \"" +
                v + "\"";
        return false;
      }
      out.level = static_cast<int>(n);
    } else if (a == "--record") {
      out.record = args[++i];
    } else {
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  return true;
}

std::int64_t nowMicros() { return Director::getInstance()->nowMicros(); }

// The game's delegate with the window program's own additions: the host
// bridge's handler and the recording of a run.
class AllotmentApp : public AppDelegate {
 public:
  explicit AllotmentApp(const GameOptions& options) : options_(options) { developerLevel = options.level; }

  bool applicationDidFinishLaunching() override {
    vm::setMessageHandler(&HandleHostMessage);
    if (!options_.record.empty() && !startRecording()) return false;
    if (!AppDelegate::applicationDidFinishLaunching()) {
      std::fprintf(stderr, "allotment: %s\n", launchFault().c_str());
      return false;
    }
    return true;
  }

  void applicationDidEnterBackground() override {
    if (recording_) record_.background(nowMicros());
    AppDelegate::applicationDidEnterBackground();
  }

  void applicationWillEnterForeground() override {
    AppDelegate::applicationWillEnterForeground();
    if (recording_) record_.foreground(nowMicros());
  }

  void applicationWillTerminate() override {
    AppDelegate::applicationWillTerminate();
    if (recording_) {
      record_.end(nowMicros());
      Director::getInstance()->getEventDispatcher()->setInputObserver(nullptr);
      vm::setDeliveryObserver(nullptr);
      recording_ = false;
    }
  }

 private:
  // The run becomes reproducible: a fixed seed and a local clock that
  // moves with the game's time, both written first; then every input.
  bool startRecording() {
    std::string why;
    if (!record_.open(options_.record, &why)) {
      std::fprintf(stderr, "allotment: %s\n", why.c_str());
      return false;
    }
    recording_ = true;
    sim::ReplayStart start;
    start.seed = static_cast<std::uint64_t>(std::time(nullptr)) & 0xffffffffu;
    const std::int64_t clock = toLocalSeconds(localNow());
    start.clock = sim::LocalTime::fromSeconds(clock);
    start.start = options_.level == 0;
    start.level = options_.level;
    setFixedRandomSeed(static_cast<long>(start.seed));
    setVirtualLocalClock(clock, &nowMicros);
    record_.start(start);

    Director::getInstance()->getEventDispatcher()->setInputObserver([this](const EventDispatcher::InputRecord& input) {
      if (input.isKey) {
        if (input.key == KeyCode::Back && !input.pressed) record_.keyBack(nowMicros());
        return;
      }
      if (input.id != 0) return;  // the mouse is the one touch
      // A touch the window cancels (it lost the focus mid-press) replays as
      // cancelled, never as a lift that would press what was under it.
      const sim::TouchPhase phase = input.phase == TouchPhase::Began   ? sim::TouchPhase::Began
                                    : input.phase == TouchPhase::Moved ? sim::TouchPhase::Moved
                                    : input.phase == TouchPhase::Ended ? sim::TouchPhase::Ended
                                                                       : sim::TouchPhase::Cancelled;
      record_.touch(nowMicros(), phase, input.point.x, input.point.y);
    });
    vm::setDeliveryObserver([this](const std::string& text) { record_.host(nowMicros(), text); });
    return true;
  }

  GameOptions options_;
  sim::ReplayWriter record_;
  bool recording_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  DesktopHostOptions hostOptions;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::string error;
    const int used = parseDesktopHostArgument(argc, argv, i, hostOptions, error);
    if (used < 0) {
      std::fprintf(stderr, "allotment: %s\n", error.c_str());
      return 2;
    }
    if (used > 0) {
      i += used - 1;
      continue;
    }
    rest.push_back(argv[i]);
  }

  WindowOptions options;
  std::string error;
  if (!parseWindowArgs(static_cast<int>(rest.size()), rest.data(), options, error)) {
    std::fprintf(stderr, "allotment: %s\n", error.c_str());
    return 2;
  }
  GameOptions game;
  if (!parseGameArgs(options.rest, game, error)) {
    std::fprintf(stderr, "allotment: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (game.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  for (const std::string& dir : options.contentDirs) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
      std::fprintf(stderr, "allotment: --content: \"%s\" is not a readable folder\n", dir.c_str());
      return 2;
    }
  }
  DesktopHost::install(hostOptions);
  AllotmentApp app(game);
  return runWindow(app, options);
}
