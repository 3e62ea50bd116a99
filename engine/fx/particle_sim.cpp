#include "engine/fx/particle_sim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.f;
}  // namespace

float ParticleSettings::rate() const {
  if (emissionRate >= 0) return emissionRate;
  return life > 0 ? float(maxParticles) / life : 0.f;
}

namespace {
long long wholeMicros(double seconds) { return seconds > 0 ? std::llround(seconds * 1e6) : 0; }

// Leaps over a few draws, worked out once: every emitter needs two.
RandomStream::Leap leapOver(std::uint64_t draws) {
  static const auto table = [] {
    std::array<RandomStream::Leap, 32> t;
    for (std::uint64_t n = 0; n < t.size(); ++n) t[n] = RandomStream::leapOf(n);
    return t;
  }();
  return draws < table.size() ? table[draws] : RandomStream::leapOf(draws);
}
}  // namespace

ParticleSim::ParticleSim(ParticleSettings settings) {
  settings.maxParticles = std::max(0, settings.maxParticles);
  settings_ = std::make_shared<const ParticleSettings>(std::move(settings));
  start();
}

ParticleSim::ParticleSim(std::shared_ptr<const ParticleSettings> settings) : settings_(std::move(settings)) {
  if (settings_->maxParticles < 0) {
    ParticleSettings own = *settings_;
    own.maxParticles = 0;
    settings_ = std::make_shared<const ParticleSettings>(std::move(own));
  }
  start();
}

namespace {
// The buffers of emitters gone, for the next ones made: effects come and go
// by the dozen in a turn, and each would otherwise allocate and free its
// buffers. The scene runs on one thread; a few sets are kept at most.
template <class T>
struct SpareBuffers {
  std::vector<std::vector<T>> spare;
  void take(std::vector<T>& into, std::size_t room) {
    if (into.capacity() == 0 && !spare.empty()) {
      into.swap(spare.back());
      spare.pop_back();
    }
    into.reserve(room);
  }
  void give(std::vector<T>& from) {
    if (from.capacity() == 0 || from.capacity() > 256 || spare.size() >= 32) return;
    from.clear();
    spare.push_back(std::move(from));
  }
};
}  // namespace

struct ParticleSim::Spares {
  SpareBuffers<Entry> entries;
  SpareBuffers<Batch> batches;
  SpareBuffers<long long> steps;
  // Never destroyed: emitters may outlive it at exit.
  static Spares& get() {
    static Spares* spares = new Spares();
    return *spares;
  }
};

ParticleSim::~ParticleSim() {
  if (entries_.capacity() == 0 && batches_.capacity() == 0 && pendingSteps_.capacity() == 0) return;  // moved from
  Spares& spares = Spares::get();
  spares.entries.give(entries_);
  spares.batches.give(batches_);
  spares.steps.give(pendingSteps_);
}

namespace {
// What an emitter's timing takes from its settings.
struct Timing {
  float rate = 0;
  long long durationMicros = -1, periodMicros = 0, periodUntil = 0;
  RandomStream::Leap looks, stillborn;
  // A finite emission whose births all fit under the cap: when each birth
  // falls, and, when every life span drawn is positive (so that each birth
  // takes the same draws), where the stream stands before each birth's
  // draws, counted from the start, and a life span no draw exceeds.
  bool underCap = false, sameDraws = false;
  std::vector<long long> births;
  std::vector<RandomStream::Leap> drawsBefore;
  long long longestLife = 0;
};

// Timing worked out once for each of the last few settings seen, which are
// held here so that no other settings can take their place in memory:
// effects of one file are made by the dozen and share its settings.
struct TimingCache {
  static constexpr int kRoom = 8;
  std::shared_ptr<const ParticleSettings> settings[kRoom];
  Timing timing[kRoom];
  int next = 0;  // the slot filled next, round the room
  const Timing* find(const ParticleSettings* s) const {
    for (int i = 0; i < kRoom; ++i)
      if (settings[i].get() == s) return &timing[i];
    return nullptr;
  }
  static TimingCache& get() {
    static auto* cache = new TimingCache();  // never destroyed: emitters may outlive it at exit
    return *cache;
  }
};

// `second` after `first`.
RandomStream::Leap then(const RandomStream::Leap& first, const RandomStream::Leap& second) {
  constexpr std::uint64_t kMask = (std::uint64_t{1} << 48) - 1;
  return {(second.multiplier * first.multiplier) & kMask,
          (second.multiplier * first.increment + second.increment) & kMask};
}
}  // namespace

void ParticleSim::start() {
  TimingCache& cache = TimingCache::get();
  const Timing* found = cache.find(settings_.get());
  if (!found) {
    const ParticleSettings& s = *settings_;
    const int slot = cache.next;
    cache.next = (slot + 1) % TimingCache::kRoom;
    cache.settings[slot] = settings_;
    Timing& t = cache.timing[slot];
    t = Timing();
    t.rate = s.rate();
    t.durationMicros = s.duration >= 0 ? std::llround(double(s.duration) * 1e6) : -1;
    if (t.rate >= 1 && t.rate <= 1e6f && float(long(t.rate)) == t.rate && 1000000 % long(t.rate) == 0) {
      t.periodMicros = 1000000 / long(t.rate);
      t.periodUntil = t.durationMicros >= 0 ? std::min(t.durationMicros - 1, 100000000LL) : 100000000LL;
    }
    t.looks = leapOver(drawsAfterLife(s, true));
    t.stillborn = leapOver(drawsAfterLife(s, false));
    rate_ = t.rate;
    durationMicros_ = t.durationMicros;
    periodMicros_ = t.periodMicros;
    periodUntil_ = t.periodUntil;
    if (t.durationMicros >= 0) planBirths(t);
    found = &t;
  }
  const Timing& t = *found;
  rate_ = t.rate;
  durationMicros_ = t.durationMicros;
  periodMicros_ = t.periodMicros;
  periodUntil_ = t.periodUntil;
  looksDraws_ = t.looks;
  stillbornDraws_ = t.stillborn;
  birthAtMicros_ = firstMicrosOfNextBirth();
  findQuietUntil();
}

void ParticleSim::takeBuffers() {
  // An effect lives a second or so: room for that many particles and frames at once.
  Spares& spares = Spares::get();
  spares.entries.take(entries_, std::size_t(std::min(settings_->maxParticles, 64)));
  spares.steps.take(pendingSteps_, 64);
  spares.batches.take(batches_, 16);
}

void ParticleSim::forgetParticles() {
  entries_.clear();
  particles_.clear();
  madeFrom_.clear();
  batches_.clear();
  pendingSteps_.clear();
  lastDeath_ = 0;
  firstDeath_ = std::numeric_limits<long long>::max();
}

void ParticleSim::reset() {
  forgetParticles();
  elapsedMicros_ = 0;
  born_ = 0;
  nextBirth_ = 0;
  birthAtMicros_ = firstMicrosOfNextBirth();
  emitting_ = true;
  findQuietUntil();
}

void ParticleSim::update(double seconds, float emitterX, float emitterY, const Random& random) {
  updateWith(wholeMicros(seconds), emitterX, emitterY, random, nullptr);
}

void ParticleSim::update(double seconds, float emitterX, float emitterY, RandomStream& stream) {
  advance(wholeMicros(seconds), emitterX, emitterY, stream);
}

void ParticleSim::advance(long long micros, float emitterX, float emitterY, RandomStream& stream) {
  auto draw = [&stream] { return float(stream.next01() * 2.0 - 1.0); };
  updateWith(std::max(0LL, micros), emitterX, emitterY, draw, &stream);
}

namespace {
// nextBirth <= micros / 1e6 as the division rounds it. `at` is nextBirth *
// 1e6 as the product rounds it; both roundings are off by far less than the
// margin, so away from the edge the product answers alone and the division
// is left for births within a nanosecond of a microsecond.
inline bool dueBy(double nextBirth, long long micros, double at) {
  const double e = double(micros);
  const double margin = 1e-9 * (e + 1);
  if (at <= e - margin) return true;
  if (at >= e + margin) return false;
  return nextBirth <= e / 1e6;
}
}  // namespace

long long ParticleSim::firstMicrosOfNextBirth() const { return firstMicrosOfBirth(nextBirth_); }

long long ParticleSim::firstMicrosOfBirth(double nextBirth) const {
  if (!(rate_ > 0)) return kNoBirth;
  const double at = nextBirth * 1e6;
  if (durationMicros_ >= 0 && at >= double(durationMicros_)) return kNoBirth;
  if (at > 0 && at < 1e8) {
    // Well inside a microsecond (twice the margin of dueBy() from either
    // end), the next whole microsecond is the answer; on one (a rate that
    // divides a million), that one or the next, as the division rounds.
    const long long e = (long long)at;
    const double inside = at - double(e), margin = 2e-9 * (double(e) + 2);
    if (inside > margin && inside < 1 - margin) return e + 1;
    if (inside == 0) return nextBirth <= double(e) / 1e6 ? e : e + 1;
  }
  return firstMicrosOfBirthNearAnEdge(nextBirth, at);
}

long long ParticleSim::firstMicrosOfBirthNearAnEdge(double nextBirth, double at) const {
  if (!(at < 9e18)) return kNoBirth;  // hundreds of thousands of years away
  // Whether the birth is due at E microseconds only grows with E.
  long long e = at > 0 ? (long long)at : 0;
  if (double(e) < at) ++e;
  if (e > 0 && dueBy(nextBirth, e - 1, at)) {
    do --e;
    while (e > 0 && dueBy(nextBirth, e - 1, at));
    return e;
  }
  while (!dueBy(nextBirth, e, at)) ++e;
  return e;
}

void ParticleSim::countBirth() {
  ++born_;
  nextBirth_ = double(born_) / rate_;
  birthAtMicros_ = firstMicrosOfNextBirth();
}

void ParticleSim::boundSteps() {
  if (!trimSteps()) catchUp();
}

template <class Draw>
void ParticleSim::updateWith(long long stepMicros, float emitterX, float emitterY, Draw& random, RandomStream* stream) {
  if (pendingSteps_.capacity() == 0) takeBuffers();
  const long long nowMicros = elapsedMicros_ + stepMicros;
  elapsedMicros_ = nowMicros;
  // Deaths first, so that they free room for this step's births; the
  // survivors owe the step's motion.
  if (!entries_.empty()) {
    if (nowMicros >= lastDeath_) {
      forgetParticles();
    } else {
      pendingSteps_.push_back(stepMicros);
      if (pendingSteps_.size() >= kMaxPendingSteps) boundSteps();
    }
  }
  if (emitting_ && nowMicros >= birthAtMicros_) {
    if (stream) spawnBlock(nowMicros, emitterX, emitterY, *stream);
  }
  if (emitting_ && nowMicros >= birthAtMicros_) {
    const double now = double(nowMicros) / 1e6;
    const std::size_t cap = std::size_t(settings_->maxParticles);
    do {
      // Entries are never fewer than the living: under the cap, there is room.
      if (entries_.size() >= cap) {
        dropDead(nowMicros);
        if (entries_.size() >= cap) {
          // Full: the births due until now are lost; skip them in one step.
          born_ = std::max(born_ + 1, (long long)(std::floor(now * rate_)) + 1);
          nextBirth_ = double(born_) / rate_;
          birthAtMicros_ = firstMicrosOfNextBirth();
          break;
        }
      }
      const long long birth = born_, bornAt = birthAtMicros_;
      countBirth();
      if (stream) {
        spawnLater(birth, bornAt, nowMicros, emitterX, emitterY, *stream);
      } else {
        spawn(birth, bornAt, nowMicros, emitterX, emitterY, random);
      }
    } while (nowMicros >= birthAtMicros_);
  }
  if (durationMicros_ >= 0 && elapsedMicros_ >= durationMicros_) emitting_ = false;
  findQuietUntil();
}

template <class Draw>
Particle ParticleSim::make(const ParticleSettings& s, float age, float emitterX, float emitterY, Draw& random,
                           float& life) {
  Particle p;
  p.timeLeft = std::max(0.f, s.life + s.lifeVariance * random());
  life = p.timeLeft;
  p.originX = emitterX;
  p.originY = emitterY;
  p.x = s.positionVarianceX * random();
  p.y = s.positionVarianceY * random();
  float angle = (s.angle + s.angleVariance * random()) * kDegrees;

  float startSize = std::max(0.f, s.startSize + s.startSizeVariance * random());
  p.size = startSize;
  if (s.endSize >= 0 && p.timeLeft > 0) {
    float endSize = std::max(0.f, s.endSize + s.endSizeVariance * random());
    p.sizePerSecond = (endSize - startSize) / p.timeLeft;
  }
  auto colour = [&](const ParticleColour& base, const ParticleColour& var) {
    ParticleColour c;
    c.r = std::clamp(base.r + var.r * random(), 0.f, 1.f);
    c.g = std::clamp(base.g + var.g * random(), 0.f, 1.f);
    c.b = std::clamp(base.b + var.b * random(), 0.f, 1.f);
    c.a = std::clamp(base.a + var.a * random(), 0.f, 1.f);
    return c;
  };
  p.colour = colour(s.startColour, s.startColourVariance);
  ParticleColour end = colour(s.endColour, s.endColourVariance);
  if (p.timeLeft > 0) {
    p.colourPerSecond = {(end.r - p.colour.r) / p.timeLeft, (end.g - p.colour.g) / p.timeLeft,
                         (end.b - p.colour.b) / p.timeLeft, (end.a - p.colour.a) / p.timeLeft};
  }
  float startSpin = s.startSpin + s.startSpinVariance * random();
  float endSpin = s.endSpin + s.endSpinVariance * random();
  p.rotation = startSpin;
  if (p.timeLeft > 0) p.rotationPerSecond = (endSpin - startSpin) / p.timeLeft;

  if (s.mode == ParticleSettings::Mode::Gravity) {
    float speed = s.speed + s.speedVariance * random();
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;
    p.radialAccel = s.radialAccel + s.radialAccelVariance * random();
    p.tangentialAccel = s.tangentialAccel + s.tangentialAccelVariance * random();
  } else {
    float startRadius = s.startRadius + s.startRadiusVariance * random();
    p.radius = startRadius;
    if (s.endRadius >= 0 && p.timeLeft > 0) {
      float endRadius = s.endRadius + s.endRadiusVariance * random();
      p.radiusPerSecond = (endRadius - startRadius) / p.timeLeft;
    }
    p.angle = angle;
    p.degreesPerSecond = (s.spinPerSecond + s.spinPerSecondVariance * random()) * kDegrees;
    p.x += std::cos(p.angle) * p.radius;
    p.y += std::sin(p.angle) * p.radius;
  }
  // Born inside this step: it has already lived `age` seconds of it.
  p.timeLeft -= age;
  if (p.timeLeft > 0) move(p, age, s);
  return p;
}

// What make() draws after the life span, counted the way it draws them.
std::uint64_t ParticleSim::drawsAfterLife(const ParticleSettings& s, bool lives) {
  std::uint64_t n = 2 + 1 + 1;              // position x, y; angle; start size
  if (s.endSize >= 0 && lives) ++n;         // end size
  n += 4 + 4 + 2;                           // start and end colours; start and end spin
  if (s.mode == ParticleSettings::Mode::Gravity) return n + 3;  // speed, radial and tangential pull
  n += 2;                                   // start radius, spin per second
  if (s.endRadius >= 0 && lives) ++n;       // end radius
  return n;
}

void ParticleSim::addEntry(long long deathMicros, long long birth) {
  if (entries_.empty() || deathMicros > lastDeath_) lastDeath_ = deathMicros;
  if (deathMicros < firstDeath_) firstDeath_ = deathMicros;
  entries_.push_back(Entry{deathMicros, birth});
}

template <class Draw>
void ParticleSim::spawn(long long birth, long long bornAt, long long nowMicros, float emitterX, float emitterY,
                        Draw& random) {
  makeBorn();  // the made ones stay the first entries
  const float age = float(double(nowMicros) / 1e6 - double(birth) / rate_);
  float life = 0;
  Particle p = make(*settings_, age, emitterX, emitterY, random, life);
  const long long death = bornAt + lifeMicros(life);
  if (death <= nowMicros) return;  // dead within its birth step
  particles_.push_back(p);
  madeFrom_.push_back(std::uint32_t(pendingSteps_.size()));
  addEntry(death, birth);
}

void ParticleSim::spawnLater(long long birth, long long bornAt, long long nowMicros, float emitterX, float emitterY,
                             RandomStream& stream) {
  // The births of one step are one batch: the same origin, one after the
  // other in the stream.
  if (!batches_.empty() && batches_.back().atMicros == nowMicros &&
      batches_.back().firstBirth + batches_.back().count == birth) {
    ++batches_.back().count;
  } else {
    batches_.push_back(Batch{stream.state(), birth, nowMicros, 1, std::uint32_t(pendingSteps_.size()), emitterX,
                             emitterY});
  }
  const float life = std::max(0.f, settings_->life + settings_->lifeVariance * float(stream.next01() * 2.0 - 1.0));
  stream.leap(life > 0 ? looksDraws_ : stillbornDraws_);
  const long long death = bornAt + lifeMicros(life);
  if (death <= nowMicros) return;
  addEntry(death, birth);
}

namespace {
constexpr std::uint64_t kStateMask = (std::uint64_t{1} << 48) - 1;

// A particle's life span drawn as RandomStream::next01() * 2 - 1 draws it
// (the halving and doubling are exact, so one scaling gives the same bits),
// and the draws of its looks leapt over: the stream's state moved on.
inline float drawLife(std::uint64_t& state, float life, float lifeVariance, const RandomStream::Leap& looks,
                      const RandomStream::Leap& stillborn) {
  state = (0x5DEECE66DULL * state + 0xBULL) & kStateMask;
  const double draw = double(long(state >> 17)) * (1.0 / 1073741824.0) - 1.0;
  const float span = std::max(0.f, life + lifeVariance * float(draw));
  const RandomStream::Leap& leap = span > 0 ? looks : stillborn;
  state = (leap.multiplier * state + leap.increment) & kStateMask;
  return span;
}
}  // namespace

// On the period while that is exact, else from the rate.
long long ParticleSim::birthAfter(long long born) const {
  const long long onPeriod = born * periodMicros_;
  return periodMicros_ > 0 && onPeriod < periodUntil_ ? onPeriod : firstMicrosOfBirth(double(born) / rate_);
}

template <class Timing>
void ParticleSim::planBirths(Timing& t) const {
  const ParticleSettings& s = *settings_;
  const long long cap = s.maxParticles;
  for (long long bornAt = firstMicrosOfBirth(0.0); bornAt != kNoBirth; bornAt = birthAfter((long long)t.births.size())) {
    if ((long long)t.births.size() >= cap) {
      t.births.clear();
      return;  // births might be lost at the cap
    }
    t.births.push_back(bornAt);
  }
  t.underCap = true;
  // Positive whatever the draw in [-1, 1], roundings included.
  t.sameDraws = s.life > 0 && std::fabs(s.lifeVariance) < s.life * 0.999f;
  if (!t.sameDraws) return;
  const RandomStream::Leap birth = then(RandomStream::leapOf(1), t.looks);
  RandomStream::Leap at;
  for (std::size_t k = 0; k < t.births.size(); ++k) {
    t.drawsBefore.push_back(at);
    at = then(at, birth);
  }
  t.longestLife = lifeMicros((s.life + std::fabs(s.lifeVariance)) * 1.0001f) + 1;
}

bool ParticleSim::finishFromStart(const RandomStream& stream, long long& finish) const {
  if (elapsedMicros_ != 0 || born_ != 0 || !emitting_ || !entries_.empty()) return false;
  if (durationMicros_ < 0) {
    finish = std::numeric_limits<long long>::max();  // emission for ever
    return true;
  }
  // Every birth falls at or before the end of emission and dies at its
  // birth plus its life span; under the cap each is born, and a step's end
  // finds the emitter finished once it is past the end of emission and the
  // last of those deaths (a particle dead within its birth step died before
  // the end of that step anyway).
  const float life0 = settings_->life, lifeVariance = settings_->lifeVariance;
  long long last = durationMicros_;
  const Timing* t = TimingCache::get().find(settings_.get());
  if (t && !t->underCap) return false;
  if (t && t->sameDraws) {
    // Each birth's draws found directly from the start, latest birth first:
    // once a birth plus the longest life falls short of the latest death
    // found, no earlier birth dies later.
    for (std::size_t k = t->births.size(); k-- > 0;) {
      if (t->births[k] + t->longestLife <= last) break;
      std::uint64_t state = stream.state();
      state = (t->drawsBefore[k].multiplier * state + t->drawsBefore[k].increment) & kStateMask;
      const float life = drawLife(state, life0, lifeVariance, looksDraws_, stillbornDraws_);
      last = std::max(last, t->births[k] + lifeMicros(life));
    }
    finish = last;
    return true;
  }
  const long long cap = settings_->maxParticles;
  std::uint64_t state = stream.state();
  long long born = 0, bornAt = birthAtMicros_;
  while (bornAt != kNoBirth) {
    if (born >= cap) return false;  // births might be lost at the cap
    const float life = drawLife(state, life0, lifeVariance, looksDraws_, stillbornDraws_);
    last = std::max(last, bornAt + lifeMicros(life));
    bornAt = birthAfter(++born);
  }
  finish = last;
  return true;
}

void ParticleSim::spawnBlock(long long nowMicros, float emitterX, float emitterY, RandomStream& stream) {
  const std::size_t cap = std::size_t(settings_->maxParticles);
  if (entries_.size() >= cap) return;  // the loop finds out whether the dead make room
  std::size_t room = cap - entries_.size();
  // The births of one step are one batch: the same origin, one after the
  // other in the stream.
  long long born = born_;
  std::uint64_t state = stream.state();
  if (batches_.empty() || batches_.back().atMicros != nowMicros ||
      batches_.back().firstBirth + batches_.back().count != born) {
    Batch& b = batches_.emplace_back();
    b.randomState = state;
    b.firstBirth = born;
    b.atMicros = nowMicros;
    b.fromStep = std::uint32_t(pendingSteps_.size());
    b.emitterX = emitterX;
    b.emitterY = emitterY;
  }
  const float life0 = settings_->life, lifeVariance = settings_->lifeVariance;
  const RandomStream::Leap looks = looksDraws_, stillborn = stillbornDraws_;
  long long bornAt = birthAtMicros_;
  long long first = firstDeath_, last = entries_.empty() ? std::numeric_limits<long long>::min() : lastDeath_;
  const long long from = born;
  do {
    const float life = drawLife(state, life0, lifeVariance, looks, stillborn);
    const long long death = bornAt + lifeMicros(life);
    if (death > nowMicros) {
      if (death > last) last = death;
      if (death < first) first = death;
      entries_.push_back(Entry{death, born});
      --room;
    }
    bornAt = birthAfter(++born);
  } while (nowMicros >= bornAt && room > 0);
  const double next = double(born) / rate_;
  stream.setState(state);
  batches_.back().count += std::uint32_t(born - from);
  born_ = born;
  nextBirth_ = next;
  birthAtMicros_ = bornAt;
  firstDeath_ = first;
  if (!entries_.empty()) lastDeath_ = last;
}

void ParticleSim::makeBorn() const {
  if (batches_.empty()) return;
  RandomStream stream;
  auto draw = [&stream] { return float(stream.next01() * 2.0 - 1.0); };
  const ParticleSettings& s = *settings_;
  std::size_t next = particles_.size();
  for (const Batch& b : batches_) {
    stream.setState(b.randomState);
    const double now = double(b.atMicros) / 1e6;
    for (std::uint32_t j = 0; j < b.count && next < entries_.size(); ++j) {
      const long long birth = b.firstBirth + j;
      float life = 0;
      Particle p = make(s, float(now - double(birth) / rate_), b.emitterX, b.emitterY, draw, life);
      if (entries_[next].birth != birth) continue;  // stillborn, or dead since
      particles_.push_back(p);
      madeFrom_.push_back(b.fromStep);
      ++next;
    }
  }
  batches_.clear();
}

void ParticleSim::dropDeadNow(long long at) const {
  const std::size_t made = particles_.size();
  const std::size_t n = entries_.size();
  std::size_t kept = 0, keptMade = 0;
  long long first = std::numeric_limits<long long>::max();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry e = entries_[i];
    if (e.deathMicros <= at) continue;
    if (i < made) {
      if (keptMade != i) {
        particles_[keptMade] = particles_[i];
        madeFrom_[keptMade] = madeFrom_[i];
      }
      ++keptMade;
    }
    if (e.deathMicros < first) first = e.deathMicros;
    entries_[kept++] = e;
  }
  entries_.resize(kept);
  particles_.resize(keptMade);
  madeFrom_.resize(keptMade);
  firstDeath_ = first;
  // Births that no living entry waits on are forgotten.
  if (keptMade == kept) {
    batches_.clear();
    return;
  }
  const long long firstWaiting = entries_[keptMade].birth;
  std::size_t done = 0;
  while (done < batches_.size() && batches_[done].firstBirth + batches_[done].count <= firstWaiting) ++done;
  batches_.erase(batches_.begin(), batches_.begin() + std::ptrdiff_t(done));
}

bool ParticleSim::trimSteps() const {
  dropDead(elapsedMicros_);
  std::uint32_t oldest = std::uint32_t(pendingSteps_.size());
  for (std::uint32_t from : madeFrom_) oldest = std::min(oldest, from);
  for (const Batch& b : batches_) oldest = std::min(oldest, b.fromStep);
  if (oldest > 0) {
    pendingSteps_.erase(pendingSteps_.begin(), pendingSteps_.begin() + oldest);
    for (std::uint32_t& from : madeFrom_) from -= oldest;
    for (Batch& b : batches_) b.fromStep -= oldest;
  }
  return pendingSteps_.size() <= kMaxPendingSteps / 2;
}

void ParticleSim::catchUp() const {
  dropDead(elapsedMicros_);
  makeBorn();
  if (pendingSteps_.empty()) return;
  const std::uint32_t end = std::uint32_t(pendingSteps_.size());
  // Each step's length in seconds as a float, as the frame gave it.
  static std::vector<float> seconds;
  seconds.resize(end);
  for (std::uint32_t k = 0; k < end; ++k) seconds[k] = float(double(pendingSteps_[k]) / 1e6);
  const ParticleSettings& s = *settings_;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    for (std::uint32_t k = madeFrom_[i]; k < end; ++k) move(particles_[i], seconds[k], s);
    madeFrom_[i] = 0;
  }
  pendingSteps_.clear();
}

void ParticleSim::move(Particle& p, float dt, const ParticleSettings& s) {
  if (s.mode == ParticleSettings::Mode::Gravity) {
    float ax, ay;
    if (p.radialAccel == 0 && p.tangentialAccel == 0 && std::isfinite(p.x) && std::isfinite(p.y)) {
      // No pull towards or around the origin (every shipped emitter):
      // the unit vector is only multiplied by zeros, so only its signs
      // count. They are those of x and y (+ when the particle sits on the
      // origin), which gives the very same sums without the square root.
      float rx = 1, ry = 1;
      if (p.x * p.x + p.y * p.y > 0) rx = std::copysign(1.f, p.x), ry = std::copysign(1.f, p.y);
      ax = s.gravityX + rx * p.radialAccel - ry * p.tangentialAccel;
      ay = s.gravityY + ry * p.radialAccel + rx * p.tangentialAccel;
    } else {
      float len = std::sqrt(p.x * p.x + p.y * p.y);
      float rx = 0, ry = 0;
      if (len > 0) rx = p.x / len, ry = p.y / len;
      ax = s.gravityX + rx * p.radialAccel - ry * p.tangentialAccel;
      ay = s.gravityY + ry * p.radialAccel + rx * p.tangentialAccel;
    }
    p.vx += ax * dt;
    p.vy += ay * dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
  } else {
    float cx = p.x - std::cos(p.angle) * p.radius, cy = p.y - std::sin(p.angle) * p.radius;  // the spawn offset
    p.angle += p.degreesPerSecond * dt;
    p.radius = std::max(0.f, p.radius + p.radiusPerSecond * dt);
    p.x = cx + std::cos(p.angle) * p.radius;
    p.y = cy + std::sin(p.angle) * p.radius;
  }
  p.colour.r = std::clamp(p.colour.r + p.colourPerSecond.r * dt, 0.f, 1.f);
  p.colour.g = std::clamp(p.colour.g + p.colourPerSecond.g * dt, 0.f, 1.f);
  p.colour.b = std::clamp(p.colour.b + p.colourPerSecond.b * dt, 0.f, 1.f);
  p.colour.a = std::clamp(p.colour.a + p.colourPerSecond.a * dt, 0.f, 1.f);
  p.size = std::max(0.f, p.size + p.sizePerSecond * dt);
  p.rotation += p.rotationPerSecond * dt;
}

}  // namespace engine
