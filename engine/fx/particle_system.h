// A particle effect node made from an emitter file (docs/particle-format.md).
// Emission starts when the node enters the scene and runs on the frame
// clock; with auto-remove on, the node takes itself out of its parent once
// emission is over and the last particle has died. Each emitter takes its
// seed from the effects' sequence when it is created and then draws from a
// private stream (engine/core/random.h): a seed gives one exact run, and the
// game's own draws depend neither on how time is cut into frames nor on which
// effects are shown. Without a window only the particles' life spans are
// kept: counts, the end of the effect and auto-removal fall on the same
// frames, and a particle is made and moved (exactly as it would have been)
// only if the system is ever drawn. Between those moments an unseen system
// is not even updated: the frame end passes it by (scheduler.h).
//
// A missing or broken file logs one line and gives a short burst of plain
// white squares, so the effect is visibly missing but still finishes.
//
//   auto* fx = engine::ParticleSystem::create("particle/bianshen.plist");
//   fx->setAutoRemoveOnFinish(true);
//   fx->setPosition(40, 30);
//   fx->setScale(1.5f);
//   piece->addChild(fx, -1);
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/core/texture.h"
#include "engine/fx/particle_sim.h"

namespace engine {

class ParticleSystem : public Node {
 public:
  static ParticleSystem* create(const std::string& file);
  static ParticleSystem* createWithSettings(const ParticleSettings& settings);
  ~ParticleSystem() override;
  bool init() override;

  void setAutoRemoveOnFinish(bool on) {
    autoRemove_ = on;
    rest_.setUntil(0);  // a finished effect leaves at the next frame end
  }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  // A promise that from now on nobody moves, turns or scales the emitter
  // (an effect left to play out where it was put): its particles are then
  // born where it stands now, whenever they are worked out. So while nobody
  // draws it, it rests through its births as well, until it can finish,
  // and takes the births of the frames it rested through when it wakes.
  // Taking the promise back makes those births first, where it stands.
  void setFixedInPlace(bool on) {
    if (fixed_ && !on) {
      lookAt();
      rest_.setUntil(0);
    }
    fixed_ = on;
  }
  bool isFixedInPlace() const { return fixed_; }
  // Ends emission; living particles play out (and auto-remove follows).
  void stopSystem() {
    lookAt();
    sim_.stopEmission();
    rest_.setUntil(0);
  }
  // From the beginning: no particles, emission on.
  void resetSystem() {
    lookAt();
    sim_.reset();
    rest_.setUntil(0);
  }
  bool isActive() const {
    lookAt();
    return sim_.emitting();
  }
  bool isFinished() const {
    lookAt();
    return sim_.finished();
  }
  int getParticleCount() const {
    lookAt();
    return sim_.liveCount();
  }
  const ParticleSim& simulation() const {
    lookAt();
    return sim_;
  }

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) override;

 protected:
  explicit ParticleSystem(ParticleSim sim) : sim_(std::move(sim)) { setEffect(true); }
  // The simulation made in place.
  explicit ParticleSystem(std::shared_ptr<const ParticleSettings> settings) : sim_(std::move(settings)) {
    setEffect(true);
  }

 private:
  // The simulation advanced to the clock time `now`.
  void stepTo(Micros now) const;
  // The simulation advanced by one frame of `step` microseconds.
  void takeStep(Micros step) const;
  // The frames passed by while resting, made up for (see below).
  void makeUpRest() const { rest_.catchUp(); }
  // The steps to the clock times ends[0], ends[1], ... taken.
  void makeUpFrames(const Micros* ends, int n) const;
  static void framesPassed(const void* self, const Micros* ends, int n) {
    static_cast<const ParticleSystem*>(self)->makeUpFrames(ends, n);
  }
  // The simulation as it stands now, made up for everything left out.
  void lookAt() const {
    makeUpRest();
    if (planned_) playPlannedSteps();
  }
  // Whether a step's end finds the emitter finished.
  bool finished() const { return planned_ ? planCount_ > 0 && planElapsed_ >= planFinish_ : sim_.finished(); }
  // A step to the clock time `now` kept for later (see below).
  void planStep(Micros now) const;
  // The same for the steps to ends[0], ends[1], ... as far as there is
  // room: how many.
  int planSteps(const Micros* ends, int n) const;
  void growPlannedRoom(std::size_t needed) const;
  // The kept steps taken, one by one as if it had run.
  void playPlannedSteps() const;
  // With no one drawing, rests until the simulation's next happening (for
  // an emitter fixed in place, until it can finish).
  void restIfUnseen();

  // Looks and counts made up for on demand, as the simulation does.
  mutable ParticleSim sim_;
  mutable RandomStream random_;
  std::shared_ptr<const SpriteFrame> picture_;  // none: plain squares
  bool autoRemove_ = false;
  bool fixed_ = false;
  mutable Micros lastMicros_ = 0;  // clock time the simulation has reached
  // Without a window, most frames of an effect change nothing anyone can
  // ask (no birth, no end, no last death): the frame end passes the
  // emitter by and keeps the frame's time (scheduler.h), and the emitter
  // takes those steps, one by one as if it had run, when it next runs or
  // is asked or drawn. Its update keeps its place, so it leaves on the
  // same frame and at the same point of the frame end.
  mutable Scheduler::UpdateRest rest_{&ParticleSystem::framesPassed};
  // An unseen emitter fixed in place whose end does not depend on how time
  // is cut (emission for ever, or finite with no birth lost at the cap)
  // knows that end when it enters the scene: it only keeps the lengths of its steps, its
  // simulation still at the start, and rests until the end. Anyone looking
  // (drawing it, asking it anything) makes it take the kept steps first,
  // as it would have taken them; so do too many steps kept.
  mutable bool planned_ = false;
  long long planFinish_ = 0;              // ParticleSim::finishFromStart()
  mutable long long planElapsed_ = 0;     // microseconds of the kept steps
  // The clock time each kept step ended at, in order: planCount_ of them in
  // room for planRoom_. The first started at planStart_.
  mutable std::unique_ptr<Micros[]> planEnds_;
  mutable std::size_t planCount_ = 0, planRoom_ = 0;
  Micros planStart_ = 0;
};

}  // namespace engine
