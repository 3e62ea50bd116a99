/*
 * Plays movements by turning running time into a tick position and that into a frame index.
 * start() notes the running time of tick 0 and sets a one-shot timer that ends or repeats the
 * movement, while update() only refreshes frame_ and then rests until the next change. Starting,
 * looping, changing speed and entering or leaving the scene clear that rest, because the moment it
 * was worked out for no longer holds. draw() takes its picture from movement_ and frame_ alone.
 */
#include "engine/fx/armature.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/ui/make.h"
#include "engine/ui/picture.h"

namespace engine {

namespace {
// One key for the end timer, so that a new one can take the place of the old and stop() can remove
// it.
const char* const kEndKey = "engine.fx.armature.end";
constexpr float kPlaceholderSide = 64;

}  // namespace

// ---- ArmatureLibrary ---------------------------------------------------

ArmatureLibrary& ArmatureLibrary::instance() {
  static ArmatureLibrary library;
  return library;
}

void ArmatureLibrary::add(const ArmatureData& data) { data_[data.name] = std::make_shared<const ArmatureData>(data); }

std::shared_ptr<const ArmatureData> ArmatureLibrary::find(const std::string& name) const {
  auto it = data_.find(name);
  return it == data_.end() ? nullptr : it->second;
}

// ---- Armature ----------------------------------------------------------

Armature* Armature::create(const std::string& name) {
  auto data = ArmatureLibrary::instance().find(name);
  // Only logged: the node is still made, with a null data_, which is why the methods below test
  // data_ before using it.
  if (!data) log::error("armature '%s' is not registered", name.c_str());
  return ui::finishCreate(new Armature(std::move(data)));
}

bool Armature::init() {
  if (!Node::init()) return false;
  setAnchorPoint(data_ ? Vec2(data_->anchorX, data_->anchorY) : Vec2(0.5f, 0.5f));
  Size size(kPlaceholderSide, kPlaceholderSide);
  if (data_ && data_->hasSize) {
    size = Size(data_->width, data_->height);
  } else if (data_) {
    // Without a size of its own the armature takes that of its very first picture. The indexing
    // needs at least one movement with one frame, which parseArmature() ensures; data given
    // straight to add() must keep to it as well.
    size = ui::pictureSize(ui::loadPicture("frame:" + data_->movements[0].frames[0].picture));
  }
  setContentSize(size);
  if (data_) frame_ = 0, movement_ = -1;
  // As Node::scheduleUpdate(), with a place to rest.
  getScheduler()->scheduleUpdate(&Node::runUpdate, this, 0, !isRunning(), this, &rest_);
  return true;
}

void Armature::onEnter() {
  Node::onEnter();
  time_.entered();
  wake();  // the time off the scene moved its frames' moments
}

void Armature::onExit() {
  time_.exited();
  wake();
  Node::onExit();
}

std::string Armature::getCurrentMovementName() const {
  if (!data_ || movement_ < 0) return std::string();
  return data_->movements[movement_].name;
}

double Armature::getMovementDuration(int index) const {
  if (!data_ || speed_ <= 0) return 0;
  // For example, 30 ticks at 60 fps last 0.5 seconds, and 0.25 at speed 2.
  return microsToSeconds(data_->durationMicros(index)) / speed_;
}

void Armature::playWithIndex(int index, int loop) {
  if (!data_ || index < 0 || index >= int(data_->movements.size())) {
    if (!warned_) log::warn("armature %s: no movement %d", data_ ? data_->name.c_str() : "(unknown)", index);
    // Shared with play(), so an armature logs one such warning in its life, even when asked every
    // frame. What was playing goes on undisturbed.
    warned_ = true;
    return;
  }
  start(index, loop);
}

void Armature::play(const std::string& movement, int loop) {
  int index = data_ ? data_->indexOf(movement) : -1;
  if (index < 0) {
    if (!warned_)
      log::warn("armature %s: no movement '%s'", data_ ? data_->name.c_str() : "(unknown)", movement.c_str());
    warned_ = true;
    return;
  }
  start(index, loop);
}

void Armature::start(int index, int loop) {
  movement_ = index;
  loop_ = loop < 0 ? data_->movements[index].loop : loop > 0;
  playing_ = true;
  // Makes an end timer set for the earlier movement stale; see scheduleEnd().
  ++generation_;
  startMicros_ = time_.now();
  heldTicks_ = 0;
  // Sets the first frame now, so that a draw before the next update does not use an index from the
  // previous movement, which may have had more frames.
  showTicks(0);
  wake();
  scheduleEnd();
  // Last, because the call-back may start another movement, stop this one or remove the armature.
  emit(MovementEvent::Start);
}

void Armature::stop() {
  if (!playing_) return;
  // Must come before playing_ is cleared: after that ticksNow() only returns heldTicks_.
  heldTicks_ = ticksNow();
  playing_ = false;
  ++generation_;
  unschedule(kEndKey);
}

double Armature::ticksNow() const {
  if (!playing_ || movement_ < 0) return heldTicks_;
  if (speed_ <= 0) return heldTicks_;
  double seconds = microsToSeconds(time_.now() - startMicros_);
  // Capped at the movement's length, so a late end timer cannot carry the position past the end.
  // At 60 fps and speed 1, 0.25 seconds give 15 ticks.
  return std::min<double>(data_->movements[movement_].totalTicks, seconds * speed_ * data_->fps);
}

// Due when the movement's last tick has passed, at the current speed.
void Armature::scheduleEnd() {
  unschedule(kEndKey);
  // A held movement has no end to wait for; setSpeedScale() calls this again when the speed
  // changes.
  if (!playing_ || speed_ <= 0) return;
  Micros total = Micros(std::llround(data_->durationMicros(movement_) / double(speed_)));
  // Measured from tick 0, so only the remainder is waited for: 0.4 seconds into a movement of 1
  // second, 0.6 are left.
  Micros due = startMicros_ + total - time_.now();
  unsigned generation = generation_;
  // The timer carries the generation it was made in. start() and stop() raise the counter, so a
  // call that belongs to an earlier playing does nothing.
  scheduleOnce(
      [this, generation](float) {
        if (generation == generation_ && playing_) reachEnd();
      },
      float(microsToSeconds(std::max<Micros>(0, due))), kEndKey);
}

void Armature::reachEnd() {
  const ArmatureMovement& m = data_->movements[movement_];
  if (loop_) {
    startMicros_ = time_.now();
    showTicks(0);
    wake();
    scheduleEnd();
    // The new round is fully set up before the call-back runs, so it may stop or replace the
    // movement.
    emit(MovementEvent::LoopComplete);
    return;
  }
  playing_ = false;
  heldTicks_ = m.totalTicks;
  frame_ = int(m.frames.size()) - 1;
  emit(MovementEvent::Complete);
}

void Armature::setSpeedScale(float speed) {
  // A negative speed counts as 0, which holds the animation.
  speed = std::max(0.f, speed);
  if (playing_) {
    // Taken before speed_ changes, because the ticks so far were run at the old speed.
    double ticks = ticksNow();
    if (speed_ <= 0) ticks = heldTicks_;
    speed_ = speed;
    heldTicks_ = ticks;
    // Moves the start so that the position stays put at the new speed. At tick 30 of a 60 fps
    // movement, speed 2 puts the start 30 / 120 = 0.25 seconds back, from which ticksNow() again
    // gets 30.
    if (speed > 0) startMicros_ = time_.now() - Micros(std::llround(ticks / (data_->fps * speed) * 1e6));
    wake();
    scheduleEnd();
  } else {
    speed_ = speed;
  }
}

void Armature::showTicks(double ticks) {
  if (!data_ || movement_ < 0) return;
  const ArmatureMovement& m = data_->movements[movement_];
  int passed = 0;
  // The last frame is the answer when no frame end lies beyond `ticks`, as at the very end. With
  // frames of 3 and 2 ticks, 2.9 shows frame 0, and both 3 and 5 show frame 1.
  frame_ = int(m.frames.size()) - 1;
  for (size_t i = 0; i < m.frames.size(); ++i) {
    passed += m.frames[i].ticks;
    if (ticks < passed) {
      frame_ = int(i);
      break;
    }
  }
}

void Armature::update(float) {
  if (!playing_) {
    rest_.setUntil(kNever);  // nothing moves until it plays again
    return;
  }
  showTicks(ticksNow());
  restUntilNextFrame();
}

void Armature::restUntilNextFrame() {
  const ArmatureMovement& m = data_->movements[movement_];
  if (speed_ <= 0 || frame_ + 1 >= int(m.frames.size())) {
    rest_.setUntil(kNever);  // held, or on the last frame: it stays until the movement changes
    return;
  }
  // The frame on show changes once the ticks reach the end of it.
  int ticksToEnd = 0;
  for (int i = 0; i <= frame_; ++i) ticksToEnd += m.frames[size_t(i)].ticks;
  const double fromStart = ticksToEnd / (double(speed_) * data_->fps) * 1e6;
  // startMicros_ is in running time but the rest is set on the director's clock, so only the
  // distance to the change is worked out here and added to the director's time below.
  const double ahead = double(startMicros_) + fromStart - double(time_.now());
  // A few microseconds early, so that rounding never lets a frame end past
  // the change go by: a frame end before `until` shows the same frame.
  constexpr double kMargin = 4;
  // Keeps the huge distance that a tiny speed gives from being converted to Micros.
  constexpr double kFar = 1e15;  // about 30 years
  const Micros now = Director::getInstance()->nowMicros();
  rest_.setUntil(ahead - kMargin >= kFar ? kNever : now + Micros(std::floor(std::max(0.0, ahead - kMargin))));
}

void Armature::emit(MovementEvent event) {
  if (!callback_) return;
  Ref<Armature> keep(this);  // the call-back may remove the armature
  // A copy, so that the call-back may set another one without destroying the function that is
  // running.
  MovementCallback cb = callback_;
  cb(this, event, getCurrentMovementName());
}

void Armature::draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) {
  const Size& box = getContentSize();
  if (!data_ || movement_ < 0) {
    if (data_) return;  // nothing played yet: nothing to show
    // Unknown armature: a plain box so the gap is visible.
    ui::drawBox(queue, world, state, Rect(Vec2(), box));
    return;
  }
  const ArmatureFrame& f = data_->movements[movement_].frames[frame_];
  SpriteFrame picture = ui::loadPicture("frame:" + f.picture);
  Size size = ui::pictureSize(picture);
  // The picture's centre sits at the box centre plus the frame's offset,
  // turned and scaled about that point.
  AffineTransform place = AffineTransform::translation(box.width / 2 + f.x, box.height / 2 + f.y) *
                          AffineTransform::rotation(-f.rotation * 3.14159265f / 180.f) *
                          AffineTransform::scaling(f.scale, f.scale) *
                          AffineTransform::translation(-size.width / 2, -size.height / 2);
  DrawState s = state;
  // The two opacities multiply: 200 with a frame's 128 gives 25600 / 255, cut to 100.
  s.opacity = std::uint8_t(state.opacity * f.opacity / 255);
  ui::drawPicturePart(queue, world * place, s, picture, Rect(Vec2(), size), Rect(Vec2(), size), BlendMode::Alpha,
                      isFlippedX());
}

}  // namespace engine
