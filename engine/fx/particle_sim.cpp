#include "engine/fx/particle_sim.h"

#include <algorithm>
#include <cmath>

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

void ParticleSim::start() {
  const ParticleSettings& s = *settings_;
  rate_ = s.rate();
  durationMicros_ = s.duration >= 0 ? std::llround(double(s.duration) * 1e6) : -1;
  looksDraws_ = RandomStream::leapOf(drawsAfterLife(s, true));
  stillbornDraws_ = RandomStream::leapOf(drawsAfterLife(s, false));
  // An effect lives a second or so: room for that many frames and particles at once.
  const std::size_t expected = std::size_t(std::min(s.maxParticles, 64));
  timeLeft_.reserve(expected);
  pendingFrom_.reserve(expected);
  births_.reserve(expected);
  ageMarks_.reserve(expected);
  pendingSteps_.reserve(64);
  birthAtMicros_ = firstMicrosOfNextBirth();
}

void ParticleSim::forgetParticles() {
  particles_.clear();
  births_.clear();
  timeLeft_.clear();
  pendingSteps_.clear();
  pendingFrom_.clear();
  ageMarks_.clear();
  agedFrom_ = 0;
  lastLeft_ = 0;
  firstLeft_ = std::numeric_limits<float>::infinity();
  live_ = 0;
}

void ParticleSim::reset() {
  forgetParticles();
  elapsedMicros_ = 0;
  born_ = 0;
  nextBirth_ = 0;
  birthAtMicros_ = firstMicrosOfNextBirth();
  emitting_ = true;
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

bool ParticleSim::nextBirthDue(double now) const {
  if (nextBirth_ > now) return false;
  return !(durationMicros_ >= 0 && nextBirth_ * 1e6 >= double(durationMicros_));
}

bool ParticleSim::dueBy(long long micros, double at) const {
  // nextBirth_ <= micros / 1e6 as the division rounds it. `at` is
  // nextBirth_ * 1e6 as the product rounds it; both roundings are off by far
  // less than the margin, so away from the edge the product answers alone and
  // the division is left for births within a nanosecond of a microsecond.
  const double e = double(micros);
  const double margin = 1e-9 * (e + 1);
  if (at <= e - margin) return true;
  if (at >= e + margin) return false;
  return nextBirth_ <= e / 1e6;
}

long long ParticleSim::firstMicrosOfNextBirth() const {
  // nextBirthDue() spelt out: the duration part does not depend on the time.
  if (!(rate_ > 0)) return kNoBirth;
  const double at = nextBirth_ * 1e6;
  if (durationMicros_ >= 0 && at >= double(durationMicros_)) return kNoBirth;
  if (!(at < 9e18)) return kNoBirth;  // hundreds of thousands of years away
  // Whether the birth is due at E microseconds only grows with E.
  long long e = at > 0 ? (long long)at : 0;
  while (e > 0 && dueBy(e - 1, at)) --e;
  while (!dueBy(e, at)) ++e;
  return e;
}

void ParticleSim::countBirth() {
  ++born_;
  nextBirth_ = double(born_) / rate_;
  birthAtMicros_ = firstMicrosOfNextBirth();
}

inline void ParticleSim::age(float dt) {
  if (timeLeft_.empty()) return;
  // The entry with the most time left is alive while any is.
  const float last = lastLeft_ - dt;
  if (last <= 0) {
    forgetParticles();
    return;
  }
  lastLeft_ = last;
  firstLeft_ -= dt;
  pendingSteps_.push_back(dt);
  if (pendingSteps_.size() >= kMaxPendingSteps) boundSteps();
}

void ParticleSim::boundSteps() {
  if (!trimSteps()) catchUp();
}

void ParticleSim::takeOffAges() const {
  const std::size_t steps = pendingSteps_.size();
  if (agedFrom_ == steps && ageMarks_.empty()) return;
  // Each entry takes its owed steps off one by one, in order, and stops
  // once dead (the dead keep what they had).
  const float* data = pendingSteps_.data();
  float* lives = timeLeft_.data();
  const std::size_t n = timeLeft_.size();
  auto ageRange = [&](std::size_t begin, std::size_t end, std::size_t from) {
    for (std::size_t i = begin; i < end; ++i) {
      float t = lives[i];
      for (std::size_t k = from; k < steps && !(t <= 0); ++k) t -= data[k];
      lives[i] = t;
    }
  };
  std::size_t begin = 0, from = agedFrom_;
  for (const AgeMark& mark : ageMarks_) {
    ageRange(begin, mark.firstEntry, from);
    begin = mark.firstEntry;
    from = mark.fromStep;
  }
  ageRange(begin, n, from);
  ageMarks_.clear();
  agedFrom_ = std::uint32_t(steps);
  // The living and the least time left among them, once for all the steps.
  int living = 0;
  float first = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < n; ++i) {
    const float t = lives[i];
    living += int(!(t <= 0));
    first = t > 0 && t < first ? t : first;
  }
  live_ = living;
  firstLeft_ = first;
  // The dead stay in place (timeLeft <= 0) until they outnumber the living
  // or someone looks, so a step copies no particles; survivors keep their
  // order either way.
  if (timeLeft_.size() - std::size_t(live_) > std::size_t(live_)) dropDead();
}

template <class Draw>
void ParticleSim::updateWith(long long stepMicros, float emitterX, float emitterY, Draw& random, RandomStream* stream) {
  // Age the living first, so that deaths inside this step free room for births.
  age(stepSeconds(stepMicros));
  const long long nowMicros = elapsedMicros_ + stepMicros;
  if (emitting_ && nowMicros >= birthAtMicros_) {
    const double now = double(nowMicros) / 1e6;
    do {
      const double birth = nextBirth_;
      // Fewer entries than the cap, dead ones included: fewer living too.
      // Otherwise the cap needs the living counted; the dead go then, so
      // that the next births find room without counting.
      if (timeLeft_.size() >= std::size_t(settings_->maxParticles)) {
        countLiving();
        if (timeLeft_.size() != std::size_t(live_) && agedFrom_ == pendingSteps_.size() && ageMarks_.empty())
          dropDead();
      }
      if (live_ >= settings_->maxParticles) {
        // Full: the births due until now are lost; skip them in one step.
        born_ = std::max(born_ + 1, (long long)(std::floor(now * rate_)) + 1);
        nextBirth_ = double(born_) / rate_;
        birthAtMicros_ = firstMicrosOfNextBirth();
        break;
      }
      countBirth();
      if (stream) {
        spawnLater(float(now - birth), emitterX, emitterY, *stream);
      } else {
        spawn(float(now - birth), emitterX, emitterY, random);
      }
    } while (nowMicros >= birthAtMicros_);
  }
  elapsedMicros_ = nowMicros;
  if (durationMicros_ >= 0 && elapsedMicros_ >= durationMicros_) emitting_ = false;
}

template <class Draw>
Particle ParticleSim::make(const ParticleSettings& s, float age, float emitterX, float emitterY, Draw& random) {
  Particle p;
  float life = s.life + s.lifeVariance * random();
  p.timeLeft = std::max(0.f, life);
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
  step(p, age, s);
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

void ParticleSim::addEntry(float timeLeft) {
  if (timeLeft_.empty() || timeLeft > lastLeft_) lastLeft_ = timeLeft;
  if (timeLeft < firstLeft_) firstLeft_ = timeLeft;
  // A newborn owes only the steps from now on.
  const auto steps = std::uint32_t(pendingSteps_.size());
  if (timeLeft_.empty()) {
    agedFrom_ = steps;
  } else if ((ageMarks_.empty() ? agedFrom_ : ageMarks_.back().fromStep) != steps) {
    ageMarks_.push_back(AgeMark{std::uint32_t(timeLeft_.size()), steps});
  }
  timeLeft_.push_back(timeLeft);
  ++live_;
  pendingFrom_.push_back(std::uint32_t(pendingSteps_.size()));
}

template <class Draw>
void ParticleSim::spawn(float age, float emitterX, float emitterY, Draw& random) {
  makeBorn();  // the made ones stay the first entries
  Particle p = make(*settings_, age, emitterX, emitterY, random);
  if (p.timeLeft <= 0) return;  // dead within its birth step
  particles_.push_back(p);
  addEntry(p.timeLeft);
}

// As spawn(), drawing only the life span: the rest of the particle's draws
// are skipped, to be drawn again from the same place if someone looks.
void ParticleSim::spawnLater(float age, float emitterX, float emitterY, RandomStream& stream) {
  const std::uint64_t before = stream.state();
  const float life = settings_->life + settings_->lifeVariance * float(stream.next01() * 2.0 - 1.0);
  float timeLeft = std::max(0.f, life);
  stream.leap(timeLeft > 0 ? looksDraws_ : stillbornDraws_);
  timeLeft -= age;
  if (timeLeft <= 0) return;
  births_.push_back(Birth{before, age, emitterX, emitterY});
  addEntry(timeLeft);
}

void ParticleSim::makeBorn() const {
  if (births_.empty()) return;
  RandomStream stream;
  auto draw = [&stream] { return float(stream.next01() * 2.0 - 1.0); };
  for (const Birth& b : births_) {
    stream.setState(b.randomState);
    particles_.push_back(make(*settings_, b.age, b.emitterX, b.emitterY, draw));
  }
  births_.clear();
}

void ParticleSim::dropDead() const {
  const std::size_t made = particles_.size();
  const std::size_t n = timeLeft_.size();
  std::size_t kept = 0, keptMade = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (timeLeft_[i] <= 0) continue;
    if (i < made) {
      if (keptMade != i) particles_[keptMade] = particles_[i];
      ++keptMade;
    } else if (kept - keptMade != i - made) {
      births_[kept - keptMade] = births_[i - made];
    }
    timeLeft_[kept] = timeLeft_[i];
    pendingFrom_[kept] = pendingFrom_[i];
    ++kept;
  }
  particles_.resize(keptMade);
  births_.resize(kept - keptMade);
  timeLeft_.resize(kept);
  pendingFrom_.resize(kept);
}

bool ParticleSim::trimSteps() const {
  takeOffAges();
  dropDead();
  std::uint32_t oldest = std::uint32_t(pendingSteps_.size());
  for (std::uint32_t from : pendingFrom_) oldest = std::min(oldest, from);
  if (oldest > 0) {
    pendingSteps_.erase(pendingSteps_.begin(), pendingSteps_.begin() + oldest);
    for (std::uint32_t& from : pendingFrom_) from -= oldest;
  }
  agedFrom_ = std::uint32_t(pendingSteps_.size());  // every step is counted off
  return pendingSteps_.size() <= kMaxPendingSteps / 2;
}

void ParticleSim::catchUp() const {
  takeOffAges();
  if (timeLeft_.size() != std::size_t(live_)) dropDead();
  makeBorn();
  if (pendingSteps_.empty()) return;
  const std::uint32_t end = std::uint32_t(pendingSteps_.size());
  const ParticleSettings& s = *settings_;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    for (std::uint32_t k = pendingFrom_[i]; k < end; ++k) move(particles_[i], pendingSteps_[k], s);
    pendingFrom_[i] = 0;
  }
  pendingSteps_.clear();
  agedFrom_ = 0;
}

// Moves one particle on by dt (its timeLeft already counted down); false when it has died.
bool ParticleSim::step(Particle& p, float dt, const ParticleSettings& s) {
  if (p.timeLeft <= 0) return false;
  move(p, dt, s);
  return true;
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
