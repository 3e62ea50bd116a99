#include "engine/ui/timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/log.h"

namespace engine::ui {

namespace {
constexpr double kFramesPerSecond = 60.0;
const char* const kTickKey = "engine.ui.timeline.tick";
const char* const kEndKey = "engine.ui.timeline.end";

// clamp(lround(v), 0, 255) without the library call, the same for every
// float: below zero (or not a number) lround gives 0 or less, from 255 on 255
// or more, and in between v + 0.5 is exact in double, so truncating it rounds
// halves up like lround does for positive values.
std::uint8_t opacityOf(float v) {
  if (!(v > 0.f)) return 0;
  if (v >= 255.f) return 255;
  return static_cast<std::uint8_t>(static_cast<long>(static_cast<double>(v) + 0.5));
}
}  // namespace

Timeline::~Timeline() {
  // What is owed is written: a bound node may outlive its layout.
  for (Binding& b : bindings_) {
    Node* node = b.node.get();
    if (node && b.owed) {
      if (node->looksOwedBy() == this) node->oweLooks(nullptr);
      b.owed = false;
      applyTo(node, b, owedFrame_);
    }
  }
}

void Timeline::bind(Node* node, const std::vector<Track>& tracks) {
  if (!node || tracks.empty()) return;
  Binding b{WeakRef<Node>(node), tracks, std::vector<std::size_t>(tracks.size(), 0)};
  b.mayOwe = std::none_of(tracks.begin(), tracks.end(), [](const Track& t) { return t.prop == TrackProp::Visible; });
  bindings_.push_back(std::move(b));
  allOwed_ = false;
}

bool Timeline::hasAnimation(const std::string& name) const {
  return std::any_of(animations_.begin(), animations_.end(), [&](const LayoutAnimation& a) { return a.name == name; });
}

bool Timeline::playAnimation(const std::string& name, bool loop, std::function<void()> onEnd) {
  for (const LayoutAnimation& a : animations_)
    if (a.name == name) {
      play(a.from, a.to, loop, std::move(onEnd));
      return true;
    }
  log::warn("layout timeline: no animation named '%s'", name.c_str());
  return false;
}

double Timeline::frameNow() const {
  Micros elapsed = time_.now() - startMicros_;
  return std::min<double>(to_, from_ + microsToSeconds(elapsed) * kFramesPerSecond);
}

void Timeline::play(int from, int to, bool loop, std::function<void()> onEnd) {
  if (to < from || from < 0) {
    log::warn("layout timeline: frames %d to %d are not a range", from, to);
    return;
  }
  stop();
  onThisEnd_ = std::move(onEnd);
  from_ = from;
  to_ = to;
  loop_ = loop;
  playing_ = true;
  ++generation_;
  startMicros_ = time_.now();
  apply(from);
  host_->schedule([this](float) { tick(); }, 0.f, kTickKey);
  unsigned generation = generation_;
  host_->scheduleOnce(
      [this, generation](float) {
        if (generation == generation_ && playing_) reachEnd();
      },
      float((to - from) / kFramesPerSecond), kEndKey);
}

void Timeline::gotoFrameAndPause(int frame) {
  stop();
  apply(std::max(0, frame));
}

void Timeline::stop() {
  if (!playing_) return;
  playing_ = false;
  ++generation_;
  host_->unschedule(kTickKey);
  host_->unschedule(kEndKey);
}

void Timeline::tick() {
  if (!playing_) return;
  const double frame = frameNow();
  Director* director = Director::getInstance();
  if (director->getRenderBackend() || !director->getActionManager()->skipsUnseenSteps()) {
    apply(frame);
    return;
  }
  frame_ = frame;
  owedFrame_ = frame;
  // No node was looked at since the last frame end, so none has started an
  // action (Node::runAction looks first) and each is still owed to this
  // timeline: they are now owed this frame's values.
  if (allOwed_) return;
  bool allOwed = true;
  for (Binding& b : bindings_) {
    Node* node = b.node.get();
    if (!node) continue;
    // Owed only to a node no action steps (their steps may read what the
    // timeline writes) and that owes nothing to anyone else.
    const OwedLooks* owner = node->looksOwedBy();
    if (b.mayOwe && !node->hasRunningActions() && (!owner || owner == this)) {
      b.owed = true;
      node->oweLooks(this);
    } else {
      allOwed = false;
      applyTo(node, b, frame);
    }
  }
  allOwed_ = allOwed;
}

void Timeline::settleLooks(Node* node) {
  allOwed_ = false;
  for (Binding& b : bindings_) {
    if (!b.owed || b.node.get() != node) continue;
    b.owed = false;
    applyTo(node, b, owedFrame_);
  }
}

void Timeline::reachEnd() {
  apply(to_);
  if (loop_) {
    // Round again from now; the call-back below may still stop or replace it.
    startMicros_ = time_.now();
    unsigned generation = generation_;
    host_->scheduleOnce(
        [this, generation](float) {
          if (generation == generation_ && playing_) reachEnd();
        },
        float((to_ - from_) / kFramesPerSecond), kEndKey);
    if (to_ == from_) {
      // A one-frame loop would fire at the same instant for ever: hold it instead.
      host_->unschedule(kEndKey);
      host_->unschedule(kTickKey);
      playing_ = false;
    }
  } else {
    playing_ = false;
    host_->unschedule(kTickKey);
  }
  std::function<void()> callback = onThisEnd_ ? onThisEnd_ : onLastFrame_;
  if (callback) callback();
}

void Timeline::apply(double frame) {
  frame_ = frame;
  allOwed_ = false;
  for (Binding& b : bindings_) {
    if (Node* node = b.node.get()) applyTo(node, b, frame);
  }
}

void Timeline::applyTo(Node* node, Binding& b, double frame) {
  for (std::size_t i = 0; i < b.tracks.size(); ++i) {
    const Track& t = b.tracks[i];
    float a = 0, v = 0;
    sampleTrack(t, frame, a, v, b.segments[i]);
    switch (t.prop) {
      case TrackProp::Position: node->setPosition(a, v); break;
      case TrackProp::Scale: node->setScale(a, v); break;
      case TrackProp::Rotation: node->setRotation(a); break;
      case TrackProp::Opacity: node->setOpacity(opacityOf(a)); break;
      case TrackProp::Visible: node->setVisible(a >= 0.5f); break;
    }
  }
}

}  // namespace engine::ui
