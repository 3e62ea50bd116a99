// The particle simulation behind ParticleSystem (particle_system.h): emitter
// settings (docs/particle-format.md) and the particles they make, with no node
// and no drawing, so timing can be checked on its own.
//
// Particles are born at exact times (k / emissionRate seconds after the start)
// and a particle born inside a frame starts that frame already aged. A
// particle born at microsecond b with a life of L whole microseconds dies at
// the first frame end at or after b + L. So live counts and the end of an
// effect do not depend on how time is cut into frames, and an emitter knows
// its end as soon as its last particle is born. Random draws come from the
// caller's source in a fixed order per particle.
#pragma once

#include <algorithm>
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
  ParticleSim(const ParticleSim&) = default;
  ParticleSim(ParticleSim&&) = default;
  ParticleSim& operator=(const ParticleSim&) = default;
  ParticleSim& operator=(ParticleSim&&) = default;
  // Hands its buffers on to the next emitter made.
  ~ParticleSim();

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
    if (micros <= 0 || at >= quietUntil_) return false;
    if (!entries_.empty()) {
      if (pendingSteps_.size() + 1 >= kMaxPendingSteps) return false;
      pendingSteps_.push_back(micros);
    }
    elapsedMicros_ = at;
    return true;
  }
  // quietStep() for the steps from `from` to ends[0], from ends[0] to
  // ends[1], and so on (clock times), as far as it takes them: how many.
  template <class Time>
  int quietStepsTo(Time from, const Time* ends, int n) {
    int taken = 0;
    long long at = elapsedMicros_;
    const bool kept = !entries_.empty();  // the steps are kept for the particles' motion
    if (kept) {
      const std::size_t held = std::min(pendingSteps_.size(), kMaxPendingSteps - 1);
      n = int(std::min<std::size_t>(std::size_t(n), kMaxPendingSteps - 1 - held));
    }
    for (; taken < n; ++taken) {
      const long long micros = (long long)(ends[taken] - from);
      if (micros <= 0 || at + micros >= quietUntil_) break;
      if (kept) pendingSteps_.push_back(micros);
      at += micros;
      from = ends[taken];
    }
    elapsedMicros_ = at;
    return taken;
  }
  // Whether advancing by `micros` would give birth (or lose a birth to the
  // cap), that is whether it needs to know where the emitter stands.
  bool birthDueWithin(long long micros) const {
    return emitting_ && elapsedMicros_ + (micros > 0 ? micros : 0) >= birthAtMicros_;
  }
  // Before the first step, when its end does not depend on how time is cut
  // (emission for ever, or finite with every birth under the cap): the
  // emitter microsecond from which a step's end finishes it, had it taken
  // steps from the start with numbers from `stream` (each step's end at or
  // after it, and nothing before, would find it finished); the largest
  // number when it never finishes. False otherwise.
  bool finishFromStart(const RandomStream& stream, long long& finish) const;
  // Stops emission for good; living particles play out.
  void stopEmission() {
    emitting_ = false;
    findQuietUntil();
  }
  // Starts again from the beginning: no particles, emission on, clock at 0.
  void reset();

  bool emitting() const { return emitting_; }
  // Emission is over and the last particle has died.
  bool finished() const { return !emitting_ && entries_.empty(); }
  int liveCount() const {
    dropDead(elapsedMicros_);
    return int(entries_.size());
  }
  // The clock time (emitter microseconds) at which the last particle born so
  // far dies; meaningless while none lives.
  long long lastDeathMicros() const { return lastDeath_; }
  double elapsed() const { return double(elapsedMicros_) / 1e6; }
  long long elapsedMicros() const { return elapsedMicros_; }
  // The first emitter microsecond at which a step does more than count
  // itself (a birth, the end of emission, the last death); the largest
  // number when nothing more happens. Steps that end before it change
  // nothing that can be asked but the clock.
  long long quietUntilMicros() const { return quietUntil_; }
  // The first emitter microsecond at which a step can finish the emitter:
  // the end of emission, or after it the last death; the largest number
  // when it never finishes. Steps that end before it change nothing that
  // can be asked but the clock, the births and the deaths.
  long long finishUntilMicros() const {
    if (!emitting_) return quietUntil_;
    return durationMicros_ >= 0 ? durationMicros_ : std::numeric_limits<long long>::max();
  }
  const std::vector<Particle>& particles() const {
    catchUp();
    return particles_;
  }
  const ParticleSettings& settings() const { return *settings_; }

 private:
  // A particle living, or dead and not yet dropped: when it dies and which
  // birth it was (births are counted from the start, lost ones included).
  struct Entry {
    long long deathMicros = 0;  // dead at every frame end from this microsecond on
    long long birth = 0;
  };
  // The births of one frame not made yet: consecutive in the stream and in
  // birth count, stillborn ones included. What it takes to make them as
  // they were made at birth.
  struct Batch {
    std::uint64_t randomState = 0;  // the stream before the first birth's draws
    long long firstBirth = 0;
    long long atMicros = 0;      // the end of the frame they were born in
    std::uint32_t count = 0;     // births drawn
    std::uint32_t fromStep = 0;  // their first step of pendingSteps_ not yet applied
    float emitterX = 0, emitterY = 0;
  };

  void start();
  // Its buffers, from the spares of emitters gone, taken at its first step:
  // an emitter that is never stepped (its end worked out, nobody looking)
  // needs none.
  void takeBuffers();
  // quietUntil_ worked out again.
  void findQuietUntil() {
    long long until = std::numeric_limits<long long>::max();
    if (emitting_) {
      until = birthAtMicros_;
      if (durationMicros_ >= 0) until = std::min(until, durationMicros_);
    }
    if (!entries_.empty()) until = std::min(until, lastDeath_);
    quietUntil_ = until;
  }
  // No particles at all, none owed a step.
  void forgetParticles();
  template <class Draw>
  void updateWith(long long stepMicros, float emitterX, float emitterY, Draw& random, RandomStream* stream);
  // (The inline ones here are the birth loop's, defined and used in
  // particle_sim.cpp alone.)
  // The first whole microsecond of emitter time by which the next birth is
  // due (nextBirth_ <= micros / 1e6) and emission has not ended; kNoBirth
  // when emission gives no more.
  inline long long firstMicrosOfNextBirth() const;
  // The same for a birth due `nextBirth` seconds after the start.
  inline long long firstMicrosOfBirth(double nextBirth) const;
  // The same when `at` (nextBirth * 1e6) is not well inside a microsecond,
  // nor on one, or far away.
  long long firstMicrosOfBirthNearAnEdge(double nextBirth, double at) const;
  inline void countBirth();  // born_ and nextBirth_ one on
  // When birth `born` falls (births before it are due by then).
  inline long long birthAfter(long long born) const;
  // The births of a finite emission, worked out once for its settings.
  template <class Timing>
  void planBirths(Timing& timing) const;
  // Steps kept back past the bound: forgotten where every particle had them, or applied.
  void boundSteps();
  // A particle at its birth, `age` seconds old (all of its draws taken);
  // `life` is set to its life span.
  template <class Draw>
  static Particle make(const ParticleSettings& s, float age, float emitterX, float emitterY, Draw& random,
                       float& life);
  // Draws make() takes after the life span, for a positive life span or not.
  static std::uint64_t drawsAfterLife(const ParticleSettings& s, bool lives);
  // A life span in whole microseconds.
  static long long lifeMicros(float life) { return (long long)(double(life) * 1e6 + 0.5); }
  template <class Draw>
  void spawn(long long birth, long long bornAt, long long nowMicros, float emitterX, float emitterY, Draw& random);
  // As spawn(), drawing only the life span: the rest of the particle's draws
  // are skipped, to be drawn again from the same place if someone looks.
  inline void spawnLater(long long birth, long long bornAt, long long nowMicros, float emitterX, float emitterY,
                  RandomStream& stream);
  inline void addEntry(long long deathMicros, long long birth);
  // The births due by `nowMicros` that fit under the cap, as one block:
  // what spawnLater() does for each, with the stream, the counts and the
  // earliest and latest deaths kept in registers. The births left (the cap
  // reached) are for the loop of updateWith().
  void spawnBlock(long long nowMicros, float emitterX, float emitterY, RandomStream& stream);
  static void move(Particle& p, float dt, const ParticleSettings& s);
  // Makes the particles still waiting as births.
  void makeBorn() const;
  // Applies the motion steps the particles have not had yet (dropping the
  // dead and making the unborn first).
  void catchUp() const;
  // Takes the particles dead at `at` out, keeping the order of the living,
  // and forgets the births that only they were waiting on.
  void dropDead(long long at) const {
    if (firstDeath_ <= at) dropDeadNow(at);
  }
  void dropDeadNow(long long at) const;
  // Forgets the steps every living particle has had already; false when
  // too many are still owed (a very long life), and catchUp() must run.
  bool trimSteps() const;

  struct Spares;

  std::shared_ptr<const ParticleSettings> settings_;
  // Whether a particle lives depends on its birth and life span alone, and
  // nothing but drawing looks at where it is or how it looks: so a particle
  // is kept as its time of death, and made and moved only when someone looks
  // (or after a bounded number of steps), through the very same draws and
  // steps in the same order. Without a window, particles are never made or
  // moved at all.
  //
  // The entries are in birth order: the first particles_.size() of them are
  // made (madeFrom_ holds their first step not yet applied), the rest wait
  // in batches_.
  mutable std::vector<Entry> entries_;
  mutable std::vector<Particle> particles_;
  mutable std::vector<std::uint32_t> madeFrom_;
  mutable std::vector<Batch> batches_;
  // Steps not yet applied, oldest first, in microseconds (each is made a
  // float of seconds only when the particles are moved).
  mutable std::vector<long long> pendingSteps_;
  long long lastDeath_ = 0;  // the latest death of any entry
  // The earliest death among the entries (none: the largest time): while
  // the clock is before it, every entry lives.
  mutable long long firstDeath_ = std::numeric_limits<long long>::max();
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
  // Microseconds between births when the rate is a whole number dividing a
  // million (every shipped rate but two): birth k then falls on k times it
  // exactly, as firstMicrosOfNextBirth() finds it. 0 otherwise.
  long long periodMicros_ = 0;
  // Births below this microsecond may be timed by periodMicros_: short of
  // the end of emission (where the rounding of the product decides) and of
  // the times firstMicrosOfNextBirth() answers without its slow search.
  long long periodUntil_ = 0;
  // The first emitter microsecond at which a step has more to do than
  // counting itself (and being kept for the particles' motion): the next
  // birth, the end of emission, the last death. Never later than that;
  // earlier only sends a step the long way.
  long long quietUntil_ = 0;
  long long elapsedMicros_ = 0;  // whole microseconds, so that sums of frames are exact
  long long born_ = 0;           // particles whose birth time has passed (made or skipped at the cap)
  bool emitting_ = true;
};

}  // namespace engine
