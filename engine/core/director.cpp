/*
 * Runs the game frame by frame on a virtual clock and carries out the change from one scene to the
 * next. A plain change waits in next_ until setNextScene applies it at the start of a frame. A
 * timed one lives in fade_, driven by two scheduler timers that fire while frame() advances the
 * clock, with renderFrame drawing its overlay. Tasks from other threads come in through posted_,
 * which a mutex guards.
 */
#include "engine/core/director.h"

#include <cmath>

#include "engine/core/action_manager.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"

namespace engine {

// A scene change through a fade over a colour. The midpoint and the end are
// one-shot timers, so the change happens at an exact time.
struct Director::Fade {
  Ref<Scene> incoming;
  Ref<LayerColor> overlay;
  Micros start = 0;
  Micros duration = 0;
  bool switched = false;
};

namespace {
const char* const kFadeMidKey = "director.fade.mid";
const char* const kFadeEndKey = "director.fade.end";
}  // namespace

Director* Director::instance_ = nullptr;

Director* Director::makeInstance() {
  instance_ = new Director();
  return instance_;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>(clock_)),
      actions_(std::make_unique<ActionManager>(clock_)),
      dispatcher_(std::make_unique<EventDispatcher>()) {}

// Defined here because the unique_ptr members need Fade, Scheduler and the other service types
// complete to delete them.
Director::~Director() = default;

// ---- scenes ---------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  if (running_ || next_ || fade_) {
    replaceScene(scene);
    return;
  }
  running_ = Ref<Scene>(scene);
  running_->onEnter();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  if (fade_) {
    // The timers hold the raw Fade pointer, so they go before the Fade does. With them goes the
    // end timer that would have turned touches back on, hence the call below. Before the midpoint,
    // the incoming scene is dropped without ever entering.
    scheduler_->unscheduleAllForTarget(fade_.get());
    fade_.reset();
    dispatcher_->setTouchEnabled(true);
  }
  next_ = Ref<Scene>(scene);
}

void Director::replaceScene(Scene* scene, float seconds, const Color3B& color) {
  if (!scene) return;
  Micros d = secondsToMicros(seconds);
  if (d <= 0 || !running_) {
    replaceScene(scene);
    return;
  }
  if (fade_) scheduler_->unscheduleAllForTarget(fade_.get());
  next_.reset();
  fade_ = std::make_unique<Fade>();
  fade_->incoming = Ref<Scene>(scene);
  fade_->overlay = Ref<LayerColor>(LayerColor::create(Color4B(color, 0)));
  fade_->start = clock_.now();
  fade_->duration = d;
  dispatcher_->setTouchEnabled(false);
  Fade* f = fade_.get();
  // For a one-second fade d is 1000000, so this fires half a second in. The local old keeps the
  // outgoing scene alive through onExit and cleanup once running_ is overwritten.
  scheduler_->scheduleOnce(
      [this, f](float) {
        f->switched = true;
        Ref<Scene> old = running_;
        running_ = f->incoming;
        if (old) {
          old->onExit();
          old->cleanup();
        }
        running_->onEnter();
      },
      f, static_cast<float>(microsToSeconds(d / 2)), false, kFadeMidKey);
  scheduler_->scheduleOnce(
      [this, f](float) {
        if (fade_.get() != f) return;
        dispatcher_->setTouchEnabled(true);
        // The fade's state goes at the frame end (we are inside its timer).
        finishedFade_ = std::move(fade_);
      },
      f, static_cast<float>(microsToSeconds(d)), false, kFadeEndKey);
}

bool Director::isInTransition() const { return fade_ != nullptr; }

void Director::setNextScene() {
  if (!next_) return;
  Ref<Scene> old = running_;
  running_ = next_;
  // Emptied before the call-backs, so a replaceScene made in onExit or onEnter stays pending for
  // the next frame.
  next_.reset();
  if (old) {
    old->onExit();
    old->cleanup();
  }
  running_->onEnter();
}

// ---- resolution -----------------------------------------------------------

void Director::setFrameSize(float widthPixels, float heightPixels) {
  if (widthPixels <= 0.f || heightPixels <= 0.f) {
    log::error("setFrameSize: %gx%g is not a window size", widthPixels, heightPixels);
    return;
  }
  frameSize_ = Size(widthPixels, heightPixels);
}

// Cross-multiplying compares the two aspect ratios without dividing. For 400 x 800, 400 * 1280 =
// 512000 is below 800 * 800 = 640000, so the width is fixed: scale 0.5, visible size 800 x 1600.
Director::Fit Director::fitDesign(float widthPixels, float heightPixels) {
  const Size design(800.f, 1280.f);
  if (widthPixels * design.height < heightPixels * design.width)  // narrower than the canvas
    return Fit{widthPixels / design.width, Size(design.width, design.width * heightPixels / widthPixels)};
  return Fit{heightPixels / design.height, Size(design.height * widthPixels / heightPixels, design.height)};
}

Size Director::getVisibleSize() const { return fitDesign(frameSize_.width, frameSize_.height).visible; }

float Director::getContentScale() const { return fitDesign(frameSize_.width, frameSize_.height).scale; }

// A scene laid out at 800 x 1280 in a visible area of 1600 x 1280 gets (400, 0); a scene wider
// than the area gets a negative x. Rounding keeps the offset at whole design points.
Vec2 Director::getSceneOffset() const {
  if (!running_) return Vec2(0.f, 0.f);
  Size visible = getVisibleSize();
  Size laidOut = running_->getContentSize();
  if (laidOut.width <= 0.f || laidOut.height <= 0.f) return Vec2(0.f, 0.f);
  return Vec2(std::round((visible.width - laidOut.width) / 2.f), std::round((visible.height - laidOut.height) / 2.f));
}

// ---- loop -----------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
  if (seconds > 0.0) interval_ = seconds;
}

void Director::postToMainThread(std::function<void()> task) {
  if (!task) return;
  std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.push_back(std::move(task));
  anyPosted_.store(true, std::memory_order_release);
}

void Director::runPosted() {
  if (!anyPosted_.load(std::memory_order_acquire)) return;
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    // Swapped out under the lock and run without it, so a task may post another without deadlock;
    // that one waits for the next frame.
    tasks.swap(posted_);
    anyPosted_.store(false, std::memory_order_relaxed);
  }
  for (auto& t : tasks) {
    {
      CallBackScope scope;
      t();
    }
    releaseHandedOver();
  }
}

void Director::renderFrame() {
  queue_.clear();
  AffineTransform identity;
  DrawState root;
  Vec2 offset = getSceneOffset();
  if (running_) running_->visit(queue_, AffineTransform::translation(offset.x, offset.y), root);
  if (fade_ && fade_->overlay) {
    double p = static_cast<double>(clock_.now() - fade_->start) / static_cast<double>(fade_->duration);
    // Opacity rises to full at the midpoint and falls again: p = 0.25 and p = 0.75 both give a =
    // 0.5, opacity 128.
    double a = p < 0.5 ? p * 2.0 : (1.0 - p) * 2.0;
    a = a < 0.0 ? 0.0 : (a > 1.0 ? 1.0 : a);
    fade_->overlay->setContentSize(getVisibleSize());
    fade_->overlay->setOpacity(static_cast<std::uint8_t>(std::lround(a * 255.0)));
    fade_->overlay->visit(queue_, identity, root);
  }
  backend_->render(queue_);
}

void Director::frame(double dt) {
  if (!animating_) return;
  if (inFrame_ || clock_.isAdvancing()) {
    log::error("Director::frame called from inside a frame: ignored");
    return;
  }
  inFrame_ = true;
  // Written as a negation so that NaN becomes 0 too.
  if (!(dt > 0.0)) dt = 0.0;
  Micros frameStart = clock_.now();
  requestedSeconds_ += dt;
  // Rounding the running sum keeps errors from adding up: 600 frames of 1/60 s each rounded to
  // 16667 microseconds would end 200 microseconds late.
  Micros target = secondsToMicros(requestedSeconds_);
  if (target < frameStart) target = frameStart;

  drainPool();  // what set-up code created and nobody took
  if (next_) setNextScene();
  if (anyPosted_.load(std::memory_order_acquire)) runPosted();
  releaseHandedOver();
  clock_.advanceTo(target);
  // The end timer has returned by now, so the Fade it captured can go.
  if (finishedFade_) finishedFade_.reset();
  actions_->updateAll(backend_ != nullptr);
  lastDelta_ = static_cast<float>(microsToSeconds(target - frameStart));
  scheduler_->runFrameEnd(lastDelta_);
  releaseHandedOver();
  if (backend_) renderFrame();
  ++frames_;
  releaseHandedOver();
  drainPool();
  inFrame_ = false;
}

void Director::advance(double seconds) {
  if (!animating_ || !(seconds > 0.0)) return;
  // Whole frames of the interval, then the remainder (if any) as one frame.
  double whole = std::floor(seconds / interval_ + 1e-9);
  // The small margin counts a quotient such as 119.9999999999 as 120 frames; the rest is then
  // about zero and runs no extra frame.
  auto n = static_cast<std::uint64_t>(whole);
  for (std::uint64_t i = 0; i < n && animating_; ++i) frame(interval_);
  double rest = seconds - whole * interval_;
  if (rest > 1e-9 && animating_) frame(rest);
}

void Director::reset() {
  if (fade_) {
    scheduler_->unscheduleAllForTarget(fade_.get());
    fade_.reset();
  }
  finishedFade_.reset();
  next_.reset();
  if (running_) {
    // running_ is cleared before the call-backs, so getRunningScene answers null during onExit and
    // cleanup, which run while the services still hold their state.
    Ref<Scene> old = running_;
    running_.reset();
    if (old->isRunning()) old->onExit();
    old->cleanup();
  }
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.clear();
    anyPosted_.store(false, std::memory_order_relaxed);
  }
  drainPool();
  actions_->removeAllActions();
  scheduler_->unscheduleAll();
  dispatcher_->removeAllEventListeners();
  dispatcher_->setTouchEnabled(true);
  clock_.reset();
  // Zeroed with the clock; a leftover sum would make the next frame jump ahead by the old total.
  requestedSeconds_ = 0.0;
  frames_ = 0;
  lastDelta_ = 0.f;
  frameSize_ = Size(800.f, 1280.f);
  interval_ = 1.0 / 60.0;
  animating_ = true;
  inFrame_ = false;
  quitRequested_ = false;
  queue_.clear();
  backend_ = nullptr;
}

}  // namespace engine
