// The Director: the one object that runs the game - the running scene, the
// exact virtual clock, the frame loop, the scheduler, the action manager,
// the event dispatcher, the design resolution and the render backend.
//
// Ownership: the Director holds the running scene (and the next one while
// replacing). The scheduler, action manager and dispatcher belong to it.
// The render backend is not owned (whoever creates it keeps it alive).
//
// Resolution: the design canvas is 800 x 1280. A window (frame) of w x h
// pixels at least as wide as 800:1280 keeps the height fixed: the visible
// size is (1280 * w / h, 1280) design points. A narrower one (most phones
// today, 9:19.5 and the like) keeps the width fixed instead, so the board and
// its panels are never cut off at the sides: the visible size is
// (800, 800 * h / w). The visible origin is (0, 0); getWinSize() is the
// visible size. Default frame: 800 x 1280. fitDesign() is the one rule; the
// renderer and the window's mouse mapping use it too.
//
// A scene is laid out in the visible size of the moment it was made. When the
// window changes size under it, the scene is drawn centred in the new visible
// area (getSceneOffset) until the next scene is laid out afresh.
//
// One frame, frame(dt), in this order:
//   1. objects created outside call-backs and never taken are deleted
//      (ref.h), then a pending scene change (replaceScene) takes place;
//   2. main-thread tasks posted from other threads run, in post order (the
//      picture loader's completions arrive here);
//   3. the clock advances to the frame end: every timer and action due
//      moment up to it, in (time, scheduling order) - see clock.h;
//   4. every running action is brought up to the frame end;
//   5. per-frame updates (Node::update), then interval-0 timers;
//   6. with a render backend: the running scene is visited into the render
//      queue and handed to the backend;
//   7. the pool is drained again.
// Frame ends are computed from the sum of all dt given, in double seconds,
// rounded to microseconds, so 600 frames of 1/60 s end at exactly 10 s.
// Because of step 3, one frame of 10 s fires the same call-backs at the
// same times in the same order as 600 frames of 1/60 s; only the per-frame
// updates (step 5) run once per frame.
//
// advance(seconds) runs frames of the frame interval (default 1/60 s) until
// `seconds` have passed, the last one shorter if needed: advance(10) is
// exactly 600 frames. It is what the headless driver's "wait" does.
//
// While the loop is stopped (stopAnimation, the application in the
// background), frame() and advance() do nothing at all: virtual time
// stands still.
//
//   auto* d = engine::Director::getInstance();
//   d->runWithScene(scene);
//   d->advance(2.0);                 // two virtual seconds, 120 frames
//   d->nowSeconds();                 // 2.0
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/render.h"

namespace engine {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;

class Director {
 public:
  // Made on first use and never destroyed (nodes may be released during
  // static destruction). Asked for from everywhere, so the check is inline.
  static Director* getInstance() { return instance_ ? instance_ : makeInstance(); }

  // ---- scenes ---------------------------------------------------------
  // First scene: becomes running at once (enters now). With a scene already
  // running it acts as replaceScene.
  void runWithScene(Scene* scene);
  // Replaces the running scene at the start of the next frame: the old one
  // exits (and is cleaned up and released), the new one enters. A second
  // call before then wins. Null is ignored.
  void replaceScene(Scene* scene);
  // Through a fade of `seconds` over `color`: the old scene fades out in the
  // first half, the new one enters at the midpoint and fades in during the
  // second half. Touches are ignored during the fade. seconds <= 0 is the
  // same as replaceScene(scene).
  void replaceScene(Scene* scene, float seconds, const Color3B& color = Color3B::BLACK);
  // The scene the player sees and plays: during a fade the old one until the
  // midpoint, then the new one. Null before the first runWithScene.
  Scene* getRunningScene() const { return running_.get(); }
  bool isInTransition() const;
  // A replacement is pending (it takes place at the next frame's start) or a
  // fade is under way: the running scene is on its way out.
  bool isReplacingScene() const { return next_ || fade_; }

  // ---- resolution -----------------------------------------------------
  void setFrameSize(float widthPixels, float heightPixels);
  Size getFrameSize() const { return frameSize_; }
  Size getDesignSize() const { return Size(800.f, 1280.f); }
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const { return Vec2(0.f, 0.f); }
  Size getWinSize() const { return getVisibleSize(); }
  // Window pixels per design point: frame height / 1280, or frame width /
  // 800 in a window narrower than the canvas.
  float getContentScale() const;
  // Where the running scene's (0, 0) stands in the visible area: half the
  // difference between the visible size and the scene's own size.
  Vec2 getSceneOffset() const;

  // The resolution rule for a frame of w x h pixels (both > 0).
  struct Fit {
    float scale;   // pixels per design point
    Size visible;  // design points across and up
  };
  static Fit fitDesign(float widthPixels, float heightPixels);

  // ---- loop -----------------------------------------------------------
  void setAnimationInterval(double seconds);  // <= 0 ignored
  double getAnimationInterval() const { return interval_; }
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }

  // One frame of `dt` seconds (negative counts as 0). Re-entrant calls (from
  // inside a call-back) are refused with an error log.
  void frame(double dt);
  // Frames of the animation interval until `seconds` have passed.
  void advance(double seconds);
  std::uint64_t getTotalFrames() const { return frames_; }
  // Length of the last frame in seconds (0 before the first).
  float getDeltaTime() const { return lastDelta_; }

  // The virtual clock: the time of the call-back running now, or of the
  // last frame end.
  Micros nowMicros() const { return clock_.now(); }
  double nowSeconds() const { return microsToSeconds(clock_.now()); }
  Clock& getClock() { return clock_; }

  // The quit request of the game (the host's EXIT): the program's loop
  // checks it and ends.
  void end() { quitRequested_ = true; }
  bool isQuitRequested() const { return quitRequested_; }

  // Thread safe. The task runs on the main thread at step 2 of the next
  // frame (never inside the caller), tasks in the order posted.
  void postToMainThread(std::function<void()> task);

  // ---- services -------------------------------------------------------
  Scheduler* getScheduler() const { return scheduler_.get(); }
  ActionManager* getActionManager() const { return actions_.get(); }
  EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }
  void setRenderBackend(RenderBackend* backend) { backend_ = backend; }
  RenderBackend* getRenderBackend() const { return backend_; }
  // The queue of the last rendered frame.
  const RenderQueue& getRenderQueue() const { return queue_; }

  // Back to the state at program start: no scene, time 0, nothing
  // scheduled, no listeners, posted tasks dropped, pool drained, loop
  // running, frame 800 x 1280, interval 1/60. For tests and the headless
  // driver between runs. Not from inside a call-back.
  void reset();

 private:
  Director();
  ~Director();
  static Director* makeInstance();
  static Director* instance_;
  void setNextScene();
  void renderFrame();
  void runPosted();

  Clock clock_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actions_;
  std::unique_ptr<EventDispatcher> dispatcher_;
  RenderBackend* backend_ = nullptr;
  RenderQueue queue_;

  Ref<Scene> running_;
  Ref<Scene> next_;
  struct Fade;
  std::unique_ptr<Fade> fade_;
  std::unique_ptr<Fade> finishedFade_;  // deleted at the frame end

  Size frameSize_{800.f, 1280.f};
  double interval_ = 1.0 / 60.0;
  bool animating_ = true;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  std::uint64_t frames_ = 0;
  float lastDelta_ = 0.f;
  double requestedSeconds_ = 0.0;  // sum of frame lengths asked for

  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  // Set with a task posted, under the lock: a frame with nothing posted
  // (nearly all of them) takes no lock.
  std::atomic<bool> anyPosted_{false};
};

}  // namespace engine
