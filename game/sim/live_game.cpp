#include "game/sim/live_game.h"

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/wall_clock.h"
#include "engine/res/file_utils.h"
#include "engine/res/texture_cache.h"
#include "engine/store/settings_store.h"
#include "engine/ui/menu.h"
#include "engine/vm/host_vm.h"
#include "game/app/audio_system.h"
#include "game/app/interface_target.h"
#include "game/board/check_point_scene.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/bridge/ndk_helper.h"
#include "game/progress/settings.h"
#include "game/progress/write_back.h"
#include "game/rules/rule_events.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace sim {
namespace {

engine::Director* director() { return engine::Director::getInstance(); }

const std::string kOutOfMoveName = "OutOfMove";
const std::string kGuidesKey = "guides";

}  // namespace

LiveGame::LiveGame(TraceWriter& trace) : trace_(trace) {}

LiveGame::~LiveGame() {
  if (!open_) return;
  engine::Audio::instance().setObserver(nullptr);
  engine::Node::setDialogObserver(nullptr);
  engine::vm::setCallObserver(nullptr);
  setRuleObserver(nullptr);
  setBoardObserver(nullptr, false);
  watchSettings(nullptr);
  DesktopHost::uninstall();
  director()->reset();
  engine::clearVirtualLocalClock();
  engine::clearFixedRandomSeed();
  engine::SettingsStore::instance().close();
  if (!tempSave_.empty())
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((tempSave_ + suffix).c_str());
}

void LiveGame::releaseEvents(int64_t sceneTime) {
  noteScene(sceneTime);
  trace_.releaseLines();
  noteLock();
}

void LiveGame::noteLock() {
  // The lock is a plain flag the board sets in many places: it is read at the
  // end of every frame and after every input, and told when it changed.
  if (!traceDetail_ || !KernelGame::MyKernelGame) return;
  const bool locked = !KernelGame::ControlTouch;
  if (locked == lockSeen_) return;
  lockSeen_ = locked;
  trace_.lock(nowUs(), locked);
}

void LiveGame::noteScene(int64_t t) {
  const engine::Scene* now = director()->getRunningScene();
  if (now == scene_) return;
  scene_ = now;
  if (now) trace_.scene(t, nodeName(now));
}

bool LiveGame::open(const LiveSetup& setup, std::string* why, int* status) {
  open_ = true;
  trace_.holdLines();                               // what the level plays as it opens comes after its scene
  engine::log::setLevel(engine::log::Level::Warn);  // stdout stays the trace's; stderr stays quiet
  director()->reset();

  auto& files = engine::FileUtils::instance();
  std::vector<std::string> roots = setup.content;
  roots.push_back(engine::FileUtils::defaultContentRoot());
  files.setContentRoots(roots);
  files.setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
  engine::TextureCache::installResolvers();  // pictures have their real sizes (hit tests, layouts)

  auto& store = engine::SettingsStore::instance();
  if (setup.save.empty()) {
    tempSave_ = store.openTemporary();
  } else if (!store.open(setup.save)) {
    *why = "cannot use the settings store \"" + setup.save + "\"";
    *status = 2;
    trace_.dropHeldLines();
    return false;
  }

  engine::setFixedRandomSeed(static_cast<long>(setup.seed));
  // The local clock runs on with the run's time, also while the game is away.
  engine::setVirtualLocalClock(setup.clock, [this] { return nowUs(); });

  engine::Audio::instance().setObserver([this](const engine::AudioEvent& e) {
    switch (e.kind) {
      case engine::AudioEvent::Kind::Sound: trace_.sound(nowUs(), e.file); break;
      case engine::AudioEvent::Kind::Music: trace_.musicPlay(nowUs(), e.file, e.loop); break;
      case engine::AudioEvent::Kind::StopMusic: trace_.musicStop(nowUs()); break;
      default: break;  // preloads are not played
    }
  });

  // Dialogs and banners are traced as they open and close.
  engine::Node::setDialogObserver([this](engine::Node* dialog, bool open) {
    noteOutOfMoves(dialog, open);
    trace_.dialog(nowUs(), nodeName(dialog), open);
  });

  // What the board refused (and, with detail, its finer moments) too.
  setBoardObserver([this](const BoardEvent& e) { trace_.boardEvent(nowUs(), e); }, setup.traceDetail);
  traceDetail_ = setup.traceDetail;

  // Every write to the settings store and every flush, when asked for.
  if (setup.traceSaves)
    watchSettings([this](const SettingsEvent& e) {
      if (e.flush)
        trace_.settingsFlushed(nowUs(), e.written);
      else
        trace_.settingSaved(nowUs(), e.key, e.value);
    });

  // What the level rules do is traced as it happens.
  setRuleObserver([this](const RuleEvent& e) { trace_.rule(nowUs(), e.name, e.fields); });

  // Every message the game sends is traced. The answers are the script's
  // `host` lines, and also the desktop host's when it was asked to stand in;
  // its answers run on the virtual clock, so a run still depends on nothing
  // but its inputs.
  if (setup.host)
    DesktopHost::install(*setup.host);
  else
    engine::vm::setStandInHost(nullptr);
  engine::vm::setMessageHandler(&HandleHostMessage);
  engine::vm::setCallObserver(
      [this](const std::string&, const std::string& argument) { trace_.host(nowUs(), argument); });

  CheckPointScene::reloadLevels();
  level_ = setup.level;
  fromLaunch_ = setup.start;
  KernelGame::setBoughtBoosters(setup.boosters.bomb, setup.boosters.potions, setup.boosters.cross);
  const std::string fault = launch();
  if (!fault.empty()) {
    *why = fault;
    *status = 3;
    trace_.dropHeldLines();
    return false;
  }
  releaseEvents(nowUs());
  return true;
}

std::string LiveGame::launch() {
  app_.developerLevel = fromLaunch_ ? 0 : level_;
  if (app_.applicationDidFinishLaunching()) return "";
  return app_.launchFault().empty() ? "the game did not start" : app_.launchFault();
}

int64_t LiveGame::nowUs() const { return director()->nowMicros() + awayUs_; }

void LiveGame::advanceUs(int64_t dt) {
  if (!director()->isAnimating()) {
    // In the background the game's clock stands still while the run's goes on.
    awayUs_ += dt;
    return;
  }
  // A scene change happens first in a frame: at the frame's start time.
  const int64_t start = nowUs();
  trace_.holdLines();
  director()->frame(static_cast<double>(dt) / 1e6);
  releaseEvents(start);
}

GamePort::BackgroundSaves LiveGame::background() {
  BackgroundSaves result;
  SettingsWatcher traced;  // the trace's own watcher (--trace-saves) hears them too
  SettingsWatcher before = watchSettings([&result, &traced](const SettingsEvent& e) {
    if (!e.flush) result.saved.emplace_back(e.key, e.value);
    if (e.flush && !e.written) result.written = false;
    if (traced) traced(e);
  });
  traced = before;
  app_.applicationDidEnterBackground();
  watchSettings(std::move(before));
  return result;
}

void LiveGame::foreground() { app_.applicationWillEnterForeground(); }

bool LiveGame::restart(std::string* why) {
  // The process dies: nothing is saved, what was not flushed is gone.
  auto& store = engine::SettingsStore::instance();
  const std::string path = store.path();
  store.close();
  if (!store.open(path)) {
    *why = "cannot reopen the settings store \"" + path + "\"";
    return false;
  }
  // A new process: every saved singleton loads again, the frame loop runs,
  // and the game starts anew as it started the first time.
  director()->startAnimation();
  progressReloadAfterRestart();
  const std::string fault = launch();
  if (!fault.empty()) *why = fault;
  return fault.empty();
}

void LiveGame::touch(TouchPhase phase, double x, double y) {
  auto* d = director()->getEventDispatcher();
  engine::Vec2 p(static_cast<float>(x), static_cast<float>(y));
  switch (phase) {
    case TouchPhase::Began: d->injectTouchBegan(0, p); break;
    case TouchPhase::Moved: d->injectTouchMoved(0, p); break;
    case TouchPhase::Ended: d->injectTouchEnded(0, p); break;
    case TouchPhase::Cancelled: d->injectTouchCancelled(0, p); break;
  }
  noteLock();
}

UiState LiveGame::ui() const { return readUi(director()->getRunningScene()); }

bool LiveGame::aimPress(const std::string& name, int index, double* x, double* y, std::string* why) {
  aim_ = PressAim();
  if (director()->isReplacingScene()) {
    *why = "the scene is being replaced; let time pass first";
    return false;
  }
  if (!sim::aimPress(director()->getRunningScene(), name, index, &aim_, why)) return false;
  *x = aim_.x;
  *y = aim_.y;
  return true;
}

namespace {

// What a taker of a touch is called in a refusal: the dialog it belongs to,
// else the node itself.
std::string takerName(const engine::Node* taker) {
  if (!taker) return "a listener of the whole screen";
  for (const engine::Node* n = taker; n; n = n->getParent())
    if (n->isDialog()) return nodeName(n);
  return nodeName(taker);
}

}  // namespace

bool LiveGame::pressTaken(std::string* why) {
  const std::vector<engine::Node*> takers = director()->getEventDispatcher()->touchTakers(0);
  engine::Node* button = aim_.button.get();
  const std::string name = button ? jsonString(button->getName()) : std::string("the button");
  if (button) {
    if (engine::ui::Menu* menu = aim_.menu.get()) {
      // A menu takes the touch for its items: the item must be the one it selected.
      if (std::find(takers.begin(), takers.end(), menu) != takers.end() && menu->selectedItem() == button) return true;
    } else if (std::find(takers.begin(), takers.end(), button) != takers.end()) {
      return true;
    }
  }
  if (!button)
    *why = "the button went away as the touch went down";
  else if (takers.empty())
    *why = name + " did not take the touch at (" + formatPoints(aim_.x) + ", " + formatPoints(aim_.y) + ")";
  else
    *why = name + " is covered by " + takerName(takers.front()) + ", which took the touch";
  return false;
}

void LiveGame::keyBack() {
  director()->getEventDispatcher()->injectBackKey();
  noteLock();
}

void LiveGame::hostMessage(const std::string& json) {
  engine::vm::deliverFromHost(json);
  noteLock();
}

bool LiveGame::cellCentre(int row, int col, double* x, double* y, std::string* why) const {
  KernelGame* field = KernelGame::MyKernelGame;
  if (!field) {
    *why = "there is no board";
    return false;
  }
  if (!KernelGame::inGrid(row, col)) {
    *why = "cell (" + std::to_string(row) + ", " + std::to_string(col) + ") is outside the " +
           std::to_string(KernelGame::Row_InMap) + " x " + std::to_string(KernelGame::Col_InMap) + " board";
    return false;
  }
  engine::Vec2 p = field->convertToWorldSpace(field->getPoint(row, col));
  *x = p.x;
  *y = p.y;
  return true;
}

BoardState LiveGame::board() const {
  BoardState b;
  b.level = KernelGame::curr_Level;
  b.rows = KernelGame::Row_InMap;
  b.cols = KernelGame::Col_InMap;
  b.cells.reserve(static_cast<size_t>(b.rows * b.cols));
  for (int r = 0; r < b.rows; ++r) {
    for (int c = 0; c < b.cols; ++c) {
      CellState cell;
      int i = KernelGame::cellIndex(r, c);
      if (const PepperBox* p = KernelGame::PepperBox_Arr[i]) {
        cell.hasPiece = true;
        cell.type = p->typeCode;
        cell.grade = p->grade;
      }
      if (const ObstacleBox* o = KernelGame::ObstacleBox_Arr[i]) {
        cell.hasObstacle = true;
        cell.obstacle = o->code;
      }
      b.cells.push_back(cell);
    }
  }
  b.moves = KernelGame::Game_Moves;
  b.score = KernelGame::Game_Score;
  b.stars = KernelGame::GetStarNumber;
  b.collectLevel = KernelGame::Target_Type == 1;
  for (const auto& slot : KernelGame::MycollectTag) b.collect.push_back({slot[0], slot[1]});
  b.shapes = KernelGame::FormTargetTag;
  b.shapesDone = KernelGame::CompletePos;
  b.locked = !KernelGame::ControlTouch;
  b.running = KernelGame::MyKernelGame ? KernelGame::MyKernelGame->levelRunning : false;
  return b;
}

void LiveGame::noteOutOfMoves(engine::Node* dialog, bool open) {
  if (dialog->getName() != kOutOfMoveName) return;
  auto& shown = outOfMoves_;
  shown.erase(std::remove_if(shown.begin(), shown.end(),
                             [dialog](const engine::WeakRef<engine::Node>& d) { return !d || d.get() == dialog; }),
              shown.end());
  if (open) shown.emplace_back(dialog);
}

bool LiveGame::outOfMovesShown(const KernelGame* field) const {
  // A running field's children are running too, so each entered through
  // the dialog observer; a field off the stage is asked directly.
  if (!field->isRunning()) return field->getChildByName(kOutOfMoveName) != nullptr;
  for (const engine::WeakRef<engine::Node>& d : outOfMoves_)
    if (const engine::Node* n = d.get())
      if (n->getParent() == field && n->getName() == kOutOfMoveName) return true;
  return false;
}

bool LiveGame::settled() const {
  const KernelGame* field = KernelGame::MyKernelGame;
  if (!field || !field->levelRunning) return true;
  // Out of moves the board stays locked while the dialog waits for the player.
  // (The usual answer first: none shown, and the field on the stage.)
  if ((!outOfMoves_.empty() || !field->isRunning()) && outOfMovesShown(field)) return true;
  // So does a guide's bubble, until the player taps it or its go button.
  if (field->guideWaitsForPlayer()) return true;
  // A level with a guide is not at rest until its guide has begun.
  if ((field->tipNumber > 0 || KernelGame::curr_Level == 18) && field->isScheduled(kGuidesKey)) return false;
  // The input lock, and the reshuffle's and the thief's touch-blocking
  // overlays: a swap made while one is up is dropped.
  if (!field->acceptsInput()) return false;
  // The reshuffle puts a touch-swallowing layer over the board (z-order 100
  // on the screen that holds the play field) for 0.9 s: the board takes no
  // touch until it is gone.
  // The level's target banner takes every touch while it is up, too.
  if (const engine::Node* screen = field->getParent())
    for (const engine::Node* child : screen->getChildren())
      if (child != field && (child->getLocalZOrder() == 100 || dynamic_cast<const InterFaceTarget*>(child)))
        return false;
  return true;
}

}  // namespace sim
