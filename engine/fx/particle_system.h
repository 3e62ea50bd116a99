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
// only if the system is ever drawn.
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
#include "engine/core/texture.h"
#include "engine/fx/particle_sim.h"

namespace engine {

class ParticleSystem : public Node {
 public:
  static ParticleSystem* create(const std::string& file);
  static ParticleSystem* createWithSettings(const ParticleSettings& settings);
  bool init() override;

  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  // Ends emission; living particles play out (and auto-remove follows).
  void stopSystem() { sim_.stopEmission(); }
  // From the beginning: no particles, emission on.
  void resetSystem() { sim_.reset(); }
  bool isActive() const { return sim_.emitting(); }
  bool isFinished() const { return sim_.finished(); }
  int getParticleCount() const { return sim_.liveCount(); }
  const ParticleSim& simulation() const { return sim_; }

  void onEnter() override;
  void update(float dt) override;
  void draw(RenderQueue& queue, const AffineTransform& world, const DrawState& state) override;

 protected:
  explicit ParticleSystem(ParticleSim sim) : sim_(std::move(sim)) {}

 private:
  ParticleSim sim_;
  RandomStream random_;
  std::shared_ptr<const SpriteFrame> picture_;  // none: plain squares
  bool autoRemove_ = false;
  long long lastMicros_ = 0;  // clock time the simulation has reached
};

}  // namespace engine
