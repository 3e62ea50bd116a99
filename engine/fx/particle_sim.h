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
#include <limits>
#include <memory>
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
  // Settings shared by many emitters of one file (never changed while shared).
  explicit ParticleSim(std::shared_ptr<const ParticleSettings> settings);

  // Advances by `seconds` (rounded to whole microseconds); the emitter now
  // stands at (emitterX, emitterY).
  void update(double seconds, float emitterX, float emitterY, const Random& random);
  // The same with numbers from a private stream, each next01() * 2 - 1. The
  // stream can be set back, so a particle born here is made (its looks drawn)
  // only when someone looks at the particles: until then it is its life
  // span and the place it came from in the stream.
  void update(double seconds, float emitterX, float emitterY, RandomStream& stream);
  // The same by whole microseconds, as the frame clock counts.
  void advance(long long micros, float emitterX, float emitterY, RandomStream& stream);
  // Advances by `micros` when that step holds no birth and the last
  // particle outlives it (most frames of an effect): what advance() would
  // do then, without its other cases. False, and nothing done, otherwise.
  bool quietStep(long long micros) {
    const long long at = elapsedMicros_ + micros;
    if (micros <= 0 || (emitting_ && at >= birthAtMicros_)) return false;
    const float dt = stepSeconds(micros);
    if (!timeLeft_.empty()) {
      const float last = lastLeft_ - dt;
      if (last <= 0 || pendingSteps_.size() + 1 >= kMaxPendingSteps) return false;
      lastLeft_ = last;
      firstLeft_ -= dt;
      pendingSteps_.push_back(dt);
    }
    elapsedMicros_ = at;
    if (durationMicros_ >= 0 && at >= durationMicros_) emitting_ = false;
    return true;
  }
  // Whether advancing by `micros` would give birth (or lose a birth to the
  // cap), that is whether it needs to know where the emitter stands.
  bool birthDueWithin(long long micros) const {
    return emitting_ && elapsedMicros_ + (micros > 0 ? micros : 0) >= birthAtMicros_;
  }
  // Stops emission for good; living particles play out.
  void stopEmission() { emitting_ = false; }
  // Starts again from the beginning: no particles, emission on, clock at 0.
  void reset();

  bool emitting() const { return emitting_; }
  // Emission is over and the last particle has died.
  bool finished() const { return !emitting_ && timeLeft_.empty(); }
  int liveCount() const {
    countLiving();
    return live_;
  }
  double elapsed() const { return double(elapsedMicros_) / 1e6; }
  const std::vector<Particle>& particles() const {
    catchUp();
    return particles_;
  }
  const ParticleSettings& settings() const { return *settings_; }

 private:
  // A particle born but not made yet: what it takes to make it as it was
  // made at birth.
  struct Birth {
    std::uint64_t randomState = 0;  // the stream before the particle's first draw
    float age = 0;                  // seconds of its birth frame already lived
    float emitterX = 0, emitterY = 0;
  };

  void start();
  // A step's length in seconds as a float: frames mostly have the same
  // length, so the division is done once per length.
  float stepSeconds(long long micros) {
    if (micros != stepMicros_) {
      stepMicros_ = micros;
      stepSeconds_ = float(double(micros) / 1e6);
    }
    return stepSeconds_;
  }
  // No particles at all, none owed a step.
  void forgetParticles();
  template <class Draw>
  void updateWith(long long stepMicros, float emitterX, float emitterY, Draw& random, RandomStream* stream);
  // Ages the living by one step; the survivors owe its motion.
  void age(float dt);
  // Takes the steps not yet counted off the lives of every entry.
  void takeOffAges() const;
  // live_ made exact: nothing to do unless a particle may have died since
  // the last count.
  void countLiving() const {
    if (!(firstLeft_ > 0)) takeOffAges();
  }
  // The next birth is due by `now` (seconds) and emission has not ended.
  bool nextBirthDue(double now) const;
  // The first whole microsecond of emitter time by which nextBirthDue() holds.
  long long firstMicrosOfNextBirth() const;
  // Whether the next birth is due at `micros` (nextBirth_ <= micros / 1e6),
  // with `at` = nextBirth_ * 1e6.
  bool dueBy(long long micros, double at) const;
  void countBirth();  // born_ and nextBirth_ one on
  // Steps kept back past the bound: forgotten where every particle had them, or applied.
  void boundSteps();
  // A particle at its birth, `age` seconds old (all of its draws taken).
  template <class Draw>
  static Particle make(const ParticleSettings& s, float age, float emitterX, float emitterY, Draw& random);
  // Draws make() takes after the life span, for a positive life span or not.
  static std::uint64_t drawsAfterLife(const ParticleSettings& s, bool lives);
  template <class Draw>
  void spawn(float age, float emitterX, float emitterY, Draw& random);
  void spawnLater(float age, float emitterX, float emitterY, RandomStream& stream);
  void addEntry(float timeLeft);
  static bool step(Particle& p, float dt, const ParticleSettings& s);
  static void move(Particle& p, float dt, const ParticleSettings& s);
  // Makes the particles still waiting as births.
  void makeBorn() const;
  // Applies the motion steps the particles have not had yet (dropping the
  // dead and making the unborn first).
  void catchUp() const;
  // Takes the dead out of particles_ and births_, keeping the order of the living.
  void dropDead() const;
  // Forgets the steps every living particle has had already; false when
  // too many are still owed (a very long life), and catchUp() must run.
  bool trimSteps() const;

  std::shared_ptr<const ParticleSettings> settings_;
  // Whether a particle lives depends on its age alone, and nothing but
  // drawing looks at where it is or how it looks: so the living are aged at
  // every step but made and moved only when someone looks (or after a
  // bounded number of steps), through the very same draws and steps in the
  // same order. Without a window, particles are never made or moved at all.
  //
  // The living and the not yet dropped dead are entries, in birth order: the
  // first particles_.size() of them are made, the rest wait in births_.
  mutable std::vector<Particle> particles_;
  mutable std::vector<Birth> births_;
  mutable std::vector<float> pendingSteps_;         // steps not yet applied, oldest first
  mutable std::vector<std::uint32_t> pendingFrom_;  // per entry: its first step not yet applied
  // Seconds left per entry, packed so that aging touches nothing else;
  // entries <= 0 are the dead, kept until dropDead(). The steps are counted
  // off only when something needs the count (the cap, liveCount(), a look):
  // the last particle to die is the one with the most time left (taking a
  // step off keeps the order), so the end needs lastLeft_ alone, and a step
  // costs the same however many particles live. Each entry still takes off
  // exactly the steps after its birth, one by one and in order.
  mutable std::vector<float> timeLeft_;
  // The entries before the first mark owe the steps of pendingSteps_ from
  // agedFrom_ on; the entries from a mark's first one on (up to the next
  // mark) owe them from the mark's step on.
  struct AgeMark {
    std::uint32_t firstEntry = 0;
    std::uint32_t fromStep = 0;
  };
  mutable std::vector<AgeMark> ageMarks_;
  mutable std::uint32_t agedFrom_ = 0;
  float lastLeft_ = 0;    // the most time left of any entry, every step counted off
  // The least time left of the living as of the last count and the born
  // since, every step counted off (+infinity for none): the first to die is
  // that one, so while it is positive nobody has died and live_ is exact.
  mutable float firstLeft_ = std::numeric_limits<float>::infinity();
  mutable int live_ = 0;  // as of the last step counted off
  float rate_ = 0;                 // settings_->rate()
  long long durationMicros_ = -1;  // emission time in whole microseconds, -1 for ever
  // What the draws after a particle's life span take the stream through,
  // for a positive life span and for none.
  RandomStream::Leap looksDraws_, stillbornDraws_;
  double nextBirth_ = 0;  // seconds: born_ / rate_
  // firstMicrosOfNextBirth(), kept with nextBirth_, so that a frame without
  // a birth finds that out by one comparison. Never when emission gives no
  // more (no rate, or the next birth falls at or after the end of emission).
  static constexpr long long kNoBirth = std::numeric_limits<long long>::max();
  // Steps kept back at most (four seconds of frames), which bounds the memory
  // and the work of one look. The steps every living particle has had are
  // forgotten then; only when more than half of them are still owed (a
  // particle living over two seconds unseen) are the particles moved anyway.
  static constexpr std::size_t kMaxPendingSteps = 240;
  long long birthAtMicros_ = 0;
  long long stepMicros_ = 0;  // the last step length asked of stepSeconds(), and its seconds
  float stepSeconds_ = 0;
  long long elapsedMicros_ = 0;  // whole microseconds, so that sums of frames are exact
  long long born_ = 0;           // particles whose birth time has passed (made or skipped at the cap)
  bool emitting_ = true;
};

}  // namespace engine
