#include "engine/fx/particle_sim.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.f;
// Steps kept back at most before the particles are moved anyway (four
// seconds of frames), which bounds the memory and the work of one look.
constexpr std::size_t kMaxPendingSteps = 240;
}  // namespace

float ParticleSettings::rate() const {
  if (emissionRate >= 0) return emissionRate;
  return life > 0 ? float(maxParticles) / life : 0.f;
}

ParticleSim::ParticleSim(ParticleSettings settings) : settings_(std::move(settings)) {
  settings_.maxParticles = std::max(0, settings_.maxParticles);
  particles_.reserve(std::size_t(std::min(settings_.maxParticles, 64)));
}

void ParticleSim::reset() {
  particles_.clear();
  timeLeft_.clear();
  pendingSteps_.clear();
  pendingFrom_.clear();
  live_ = 0;
  elapsedMicros_ = 0;
  born_ = 0;
  emitting_ = true;
}

void ParticleSim::update(double seconds, float emitterX, float emitterY, const Random& random) {
  updateWith(seconds, emitterX, emitterY, random);
}

void ParticleSim::update(double seconds, float emitterX, float emitterY, RandomStream& stream) {
  auto draw = [&stream] { return float(stream.next01() * 2.0 - 1.0); };
  updateWith(seconds, emitterX, emitterY, draw);
}

template <class Draw>
void ParticleSim::updateWith(double seconds, float emitterX, float emitterY, Draw& random) {
  long long stepMicros = seconds > 0 ? std::llround(seconds * 1e6) : 0;
  seconds = double(stepMicros) / 1e6;
  // Age the living first, so that deaths inside this step free room for
  // births; the survivors owe this step's motion. The dead stay in place
  // (timeLeft <= 0) until they outnumber the living or someone looks, so
  // a step copies no particles; survivors keep their order either way.
  {
    const float dt = float(seconds);
    // Over the packed lives alone, without branches, so that it vectorises.
    int died = 0;
    for (float& t : timeLeft_) {
      const bool alive = !(t <= 0);
      const float after = t - dt;
      died += int(alive & (after <= 0));
      t = alive ? after : t;
    }
    live_ -= died;
    if (live_ == 0) {
      particles_.clear();
      timeLeft_.clear();
      pendingFrom_.clear();
      pendingSteps_.clear();
    } else {
      if (particles_.size() - std::size_t(live_) > std::size_t(live_)) dropDead();
      pendingSteps_.push_back(dt);
      if (pendingSteps_.size() >= kMaxPendingSteps) catchUp();
    }
  }
  long long nowMicros = elapsedMicros_ + stepMicros;
  double now = double(nowMicros) / 1e6;
  const long long durationMicros = settings_.duration >= 0 ? std::llround(double(settings_.duration) * 1e6) : -1;
  const float rate = settings_.rate();
  if (emitting_ && rate > 0) {
    for (;;) {
      double birth = double(born_) / rate;
      if (birth > now) break;
      if (durationMicros >= 0 && birth * 1e6 >= double(durationMicros)) break;
      if (live_ >= settings_.maxParticles) {
        // Full: the births due until now are lost; skip them in one step.
        born_ = std::max(born_ + 1, (long long)(std::floor(now * rate)) + 1);
        break;
      }
      ++born_;
      spawn(float(now - birth), emitterX, emitterY, random);
    }
  }
  elapsedMicros_ = nowMicros;
  if (durationMicros >= 0 && elapsedMicros_ >= durationMicros) emitting_ = false;
}

template <class Draw>
void ParticleSim::spawn(float age, float emitterX, float emitterY, Draw& random) {
  const ParticleSettings& s = settings_;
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
  if (step(p, age, s)) {
    particles_.push_back(p);
    timeLeft_.push_back(p.timeLeft);
    ++live_;
    pendingFrom_.push_back(std::uint32_t(pendingSteps_.size()));
  }
}

void ParticleSim::dropDead() const {
  std::size_t kept = 0;
  const std::size_t n = particles_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (timeLeft_[i] <= 0) continue;
    if (kept != i) {
      particles_[kept] = particles_[i];
      timeLeft_[kept] = timeLeft_[i];
      pendingFrom_[kept] = pendingFrom_[i];
    }
    ++kept;
  }
  particles_.resize(kept);
  timeLeft_.resize(kept);
  pendingFrom_.resize(kept);
}

void ParticleSim::catchUp() const {
  if (particles_.size() != std::size_t(live_)) dropDead();
  if (pendingSteps_.empty()) return;
  const std::uint32_t end = std::uint32_t(pendingSteps_.size());
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    for (std::uint32_t k = pendingFrom_[i]; k < end; ++k) move(particles_[i], pendingSteps_[k], settings_);
    pendingFrom_[i] = 0;
  }
  pendingSteps_.clear();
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
