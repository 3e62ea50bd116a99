// The particle simulation behind ParticleSystem (particle_system.h): emitter
// settings (docs/particle-format.md) and the particles they make, with no node
// and no drawing, so timing can be checked on its own.
//
// Particles are born at exact times (k / emissionRate seconds after the start)
// and a particle born inside a frame starts that frame already aged, so live
// counts do not depend on how time is cut into frames. Random draws come from
// the caller's source in a fixed order per particle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace engine {

struct ParticleColour {
  float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleSettings {
  enum class Mode { Gravity, Radius };
  Mode mode = Mode::Gravity;
  int maxParticles = 100;
  float duration = -1;      // seconds of emission, -1 for ever
  float emissionRate = -1;  // per second; -1: maxParticles / life
  float life = 1, lifeVariance = 0;
  float angle = 90, angleVariance = 0;
  float positionVarianceX = 0, positionVarianceY = 0;
  float startSize = 10, startSizeVariance = 0, endSize = -1, endSizeVariance = 0;
  float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
  ParticleColour startColour{1, 1, 1, 1}, startColourVariance{0, 0, 0, 0};
  ParticleColour endColour{1, 1, 1, 0}, endColourVariance{0, 0, 0, 0};
  // gravity mode
  float speed = 100, speedVariance = 0;
  float gravityX = 0, gravityY = 0;
  float radialAccel = 0, radialAccelVariance = 0;
  float tangentialAccel = 0, tangentialAccelVariance = 0;
  // radius mode
  float startRadius = 0, startRadiusVariance = 0, endRadius = -1, endRadiusVariance = 0;
  float spinPerSecond = 0, spinPerSecondVariance = 0;
  bool grouped = false;   // particles follow the emitter when it moves
  bool additive = false;  // additive blending when drawn
  std::string texture;    // picture file; empty: a round white dot

  // The rate actually used: emissionRate, or maxParticles / life when unset.
  float rate() const;
};

struct Particle {
  float originX = 0, originY = 0;  // emitter position at birth (free particles stay around it)
  float x = 0, y = 0;              // offset from the origin
  float vx = 0, vy = 0;            // gravity mode
  float radialAccel = 0, tangentialAccel = 0;
  float angle = 0, degreesPerSecond = 0, radius = 0, radiusPerSecond = 0;  // radius mode
  ParticleColour colour, colourPerSecond;
  float size = 0, sizePerSecond = 0;
  float rotation = 0, rotationPerSecond = 0;
  float timeLeft = 0;  // at birth; the simulation keeps the running count apart
};

class ParticleSim {
 public:
  // A source of uniform numbers in [-1, 1].
  using Random = std::function<float()>;

  explicit ParticleSim(ParticleSettings settings);

  // Advances by `seconds` (rounded to whole microseconds); the emitter now
  // stands at (emitterX, emitterY).
  void update(double seconds, float emitterX, float emitterY, const Random& random);
  // The same with numbers from a private stream, each next01() * 2 - 1.
  void update(double seconds, float emitterX, float emitterY, RandomStream& stream);
  // Stops emission for good; living particles play out.
  void stopEmission() { emitting_ = false; }
  // Starts again from the beginning: no particles, emission on, clock at 0.
  void reset();

  bool emitting() const { return emitting_; }
  // Emission is over and the last particle has died.
  bool finished() const { return !emitting_ && live_ == 0; }
  int liveCount() const { return live_; }
  double elapsed() const { return double(elapsedMicros_) / 1e6; }
  const std::vector<Particle>& particles() const {
    catchUp();
    return particles_;
  }
  const ParticleSettings& settings() const { return settings_; }

 private:
  template <class Draw>
  void updateWith(double seconds, float emitterX, float emitterY, Draw& random);
  template <class Draw>
  void spawn(float age, float emitterX, float emitterY, Draw& random);
  static bool step(Particle& p, float dt, const ParticleSettings& s);
  static void move(Particle& p, float dt, const ParticleSettings& s);
  // Applies the motion steps the particles have not had yet (dropping the dead first).
  void catchUp() const;
  // Takes the dead out of particles_, keeping the order of the living.
  void dropDead() const;

  ParticleSettings settings_;
  // Whether a particle lives depends on its age alone, and nothing but
  // drawing looks at where it is: so the living are aged at every step but
  // moved only when someone looks (or after a bounded number of steps),
  // through the very same steps in the same order. Without a window,
  // particles that die unseen are never moved at all.
  mutable std::vector<Particle> particles_;
  mutable std::vector<float> pendingSteps_;         // steps not yet applied, oldest first
  mutable std::vector<std::uint32_t> pendingFrom_;  // per particle: its first step not yet applied
  // Seconds left per entry of particles_, packed so that aging touches
  // nothing else; entries <= 0 are the dead, kept until dropDead().
  mutable std::vector<float> timeLeft_;
  int live_ = 0;
  long long elapsedMicros_ = 0;  // whole microseconds, so that sums of frames are exact
  long long born_ = 0;           // particles whose birth time has passed (made or skipped at the cap)
  bool emitting_ = true;
};

}  // namespace engine
