// Particle emission timing: live counts follow the emitter's settings exactly,
// whatever the frame length.
#include "engine/fx/particle_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A fixed stand-in for the random source: the simulation only needs numbers in [-1, 1].
struct Lcg {
  uint64_t state = 12345;
  float operator()() {
    state = (state * 0x5DEECE66DULL + 0xB) & ((1ULL << 48) - 1);
    return float(double(state >> 17) / double(1ULL << 31)) * 2.f - 1.f;
  }
};

ParticleSettings burst() {
  ParticleSettings s;
  s.maxParticles = 100;
  s.emissionRate = 10;
  s.life = 0.5f;
  s.duration = 1;
  return s;
}

struct CountCase {
  double time;
  int live;
};

class ParticleCount : public testing::TestWithParam<CountCase> {};

// Births at 0, 0.1, ... 0.9 s; each lives 0.5 s.
TEST_P(ParticleCount, FollowsBirthTimesAndLifeSpan) {
  for (double frame : {1.0 / 60, 0.25, GetParam().time}) {
    ParticleSim sim(burst());
    Lcg random;
    double t = 0;
    while (t + frame <= GetParam().time + 1e-9) {
      sim.update(frame, 0, 0, random);
      t += frame;
    }
    if (GetParam().time - t > 1e-9) sim.update(GetParam().time - t, 0, 0, random);
    EXPECT_EQ(sim.liveCount(), GetParam().live) << "frames of " << frame << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleCount,
                         testing::Values(CountCase{0.05, 1}, CountCase{0.33, 4}, CountCase{0.55, 5}, CountCase{0.95, 5},
                                         CountCase{1.25, 2}, CountCase{1.45, 0}));

// The k-th particle is born at the first whole microsecond E with
// k / rate <= E / 1e6, as the division rounds it: births that fall on a
// microsecond exactly (10 or 1000 a second) and between two (3, 7, 60, 0.3).
TEST(ParticleSim, EachBirthFallsOnTheFirstMicrosecondItIsDue) {
  for (float rate : {10.f, 1000.f, 3.f, 7.f, 60.f, 0.3f}) {
    ParticleSettings s;
    s.maxParticles = 1000;
    s.emissionRate = rate;
    s.life = 1000;
    ParticleSim sim(s);
    Lcg random;
    long long now = 0;
    for (int k = 1; k <= 4; ++k) {
      const double at = double(k) / double(rate);
      long long due = (long long)(at * 1e6) - 2;
      while (!(at <= double(due) / 1e6)) ++due;
      sim.update(double(due - 1 - now) / 1e6, 0, 0, random);
      EXPECT_EQ(sim.liveCount(), k) << rate << " a second, a microsecond before birth " << k;
      sim.update(1e-6, 0, 0, random);
      EXPECT_EQ(sim.liveCount(), k + 1) << rate << " a second, birth " << k;
      now = due;
    }
  }
}

// A particle born at microsecond b with a life of L whole microseconds dies
// at the first frame end at or after b + L, however time is cut into frames:
// births at 0 and at 333,334 us (3 a second), lives of 0.25 s.
TEST(ParticleSim, EachDeathFallsOnItsBirthPlusItsLife) {
  ParticleSettings s;
  s.maxParticles = 10;
  s.emissionRate = 3;
  s.duration = 0.5f;
  s.life = 0.25f;
  for (long long frame : {7LL, 16667LL, 33333LL, 250000LL}) {
    ParticleSim sim(s);
    RandomStream stream(3);
    long long now = 0;
    auto countAt = [&](long long at) {
      while (now < at) {
        const long long step = std::min(frame, at - now);
        sim.advance(step, 0, 0, stream);
        now += step;
      }
      return sim.liveCount();
    };
    EXPECT_EQ(countAt(249999), 1) << "frames of " << frame << " us";
    EXPECT_EQ(countAt(250000), 0) << "frames of " << frame << " us";
    EXPECT_EQ(countAt(333333), 0) << "frames of " << frame << " us";
    EXPECT_EQ(countAt(333334), 1) << "frames of " << frame << " us";
    EXPECT_EQ(countAt(583333), 1) << "frames of " << frame << " us";
    EXPECT_FALSE(sim.finished());
    EXPECT_EQ(countAt(583334), 0) << "frames of " << frame << " us";
    EXPECT_TRUE(sim.finished());
  }
}

TEST(ParticleSim, FinishesWhenEmissionEndsAndTheLastParticleDies) {
  ParticleSim sim(burst());
  Lcg random;
  for (int i = 0; i < 81; ++i) sim.update(1.0 / 60, 0, 0, random);  // 1.35 s: the last one, born at 0.9 s, lives
  EXPECT_FALSE(sim.emitting());
  EXPECT_FALSE(sim.finished());
  for (int i = 0; i < 6; ++i) sim.update(1.0 / 60, 0, 0, random);
  EXPECT_TRUE(sim.finished());
}

TEST(ParticleSim, NeverHoldsMoreThanItsMaximum) {
  ParticleSettings s = burst();
  s.maxParticles = 3;
  s.duration = -1;
  ParticleSim sim(s);
  Lcg random;
  for (int i = 0; i < 120; ++i) {
    sim.update(1.0 / 60, 0, 0, random);
    ASSERT_LE(sim.liveCount(), 3);
  }
  EXPECT_TRUE(sim.emitting());  // a duration of -1 emits for ever
  sim.stopEmission();
  for (int i = 0; i < 60; ++i) sim.update(1.0 / 60, 0, 0, random);
  EXPECT_TRUE(sim.finished());
}

TEST(ParticleSim, SameSeedSameParticles) {
  ParticleSettings s = burst();
  s.lifeVariance = 0.3f;
  s.speedVariance = 50;
  s.angleVariance = 180;
  s.gravityY = -300;
  ParticleSim a(s), b(s);
  Lcg ra, rb;
  for (int i = 0; i < 60; ++i) {
    a.update(1.0 / 60, 5, 5, ra);
    b.update(1.0 / 60, 5, 5, rb);
  }
  ASSERT_EQ(a.liveCount(), b.liveCount());
  for (int i = 0; i < a.liveCount(); ++i) {
    EXPECT_EQ(a.particles()[i].x, b.particles()[i].x);
    EXPECT_EQ(a.particles()[i].y, b.particles()[i].y);
  }
}

TEST(ParticleSim, GravityPullsAndRadiusModeCircles) {
  ParticleSettings g = burst();
  g.speed = 0;
  g.gravityY = -100;
  g.emissionRate = 1;
  g.life = 10;
  ParticleSim fall(g);
  Lcg random;
  for (int i = 0; i < 60; ++i) fall.update(1.0 / 60, 0, 0, random);
  ASSERT_EQ(fall.liveCount(), 1);
  EXPECT_NEAR(fall.particles()[0].y, -50, 2);  // half of g t² after one second
  EXPECT_NEAR(fall.particles()[0].x, 0, 1e-3);

  ParticleSettings r = g;
  r.mode = ParticleSettings::Mode::Radius;
  r.angle = 0;
  r.startRadius = 100;
  r.spinPerSecond = 90;
  ParticleSim circle(r);
  for (int i = 0; i < 60; ++i) circle.update(1.0 / 60, 0, 0, random);
  ASSERT_EQ(circle.liveCount(), 1);
  EXPECT_NEAR(circle.particles()[0].x, 0, 1e-2);  // a quarter turn from (100, 0)
  EXPECT_NEAR(circle.particles()[0].y, 100, 1e-2);
}

// Particles from a private stream are made only when someone looks at them.
// Looked at every frame, now and then, or only at the end, they must be the
// very particles made at birth and moved at every frame from numbers drawn
// at once, bit for bit, with the stream left at the same place; a draw
// skipped or taken twice shows in every particle after it.
struct Emitter {
  const char* name;
  ParticleSettings settings;
};

ParticleSettings emitter(ParticleSettings::Mode mode, float life, float lifeVariance, float endSize, float endRadius,
                         float duration = -1, float rate = 30, int maxParticles = 40) {
  ParticleSettings s;
  s.mode = mode;
  s.maxParticles = maxParticles;
  s.emissionRate = rate;
  s.duration = duration;
  s.life = life;
  s.lifeVariance = lifeVariance;
  s.angleVariance = 180;
  s.positionVarianceX = 6;
  s.positionVarianceY = 3;
  s.startSizeVariance = 4;
  s.endSize = endSize;
  s.endSizeVariance = 2;
  s.startSpinVariance = 90;
  s.endSpinVariance = 90;
  s.startColourVariance = {0.2f, 0.2f, 0.2f, 0.1f};
  s.endColourVariance = {0.1f, 0.1f, 0.1f, 0.1f};
  s.speedVariance = 30;
  s.gravityY = -200;
  s.radialAccel = 15;
  s.tangentialAccelVariance = 10;
  s.startRadius = 30;
  s.startRadiusVariance = 5;
  s.endRadius = endRadius;
  s.endRadiusVariance = 4;
  s.spinPerSecond = 90;
  s.spinPerSecondVariance = 30;
  return s;
}

void PrintTo(const Emitter& e, std::ostream* os) { *os << e.name; }

class LookedAtLater : public testing::TestWithParam<Emitter> {};

TEST_P(LookedAtLater, GivesTheParticlesMadeAtBirth) {
  for (int lookEvery : {1, 7, 1000}) {
    ParticleSim drawn(GetParam().settings), later(GetParam().settings);
    RandomStream drawnStream(31), laterStream(31);
    auto draw = [&drawnStream] { return float(drawnStream.next01() * 2.0 - 1.0); };
    for (int frame = 1; frame <= 600; ++frame) {
      // Frames of the device, a slow one now and then, and a moving emitter.
      const double dt = frame % 50 == 0 ? 0.3 : frame % 3 == 0 ? 1.0 / 30 : 1.0 / 60;
      const float x = float(frame % 17), y = float(frame % 5) * 2;
      drawn.update(dt, x, y, ParticleSim::Random(draw));
      later.update(dt, x, y, laterStream);
      ASSERT_EQ(later.liveCount(), drawn.liveCount()) << "frame " << frame;
      ASSERT_EQ(later.finished(), drawn.finished());
      if (frame % lookEvery != 0 && frame != 600) continue;
      const std::vector<Particle>& seen = later.particles();
      const std::vector<Particle>& made = drawn.particles();
      ASSERT_EQ(seen.size(), made.size()) << "frame " << frame;
      for (std::size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(std::memcmp(&seen[i], &made[i], sizeof(Particle)), 0)
            << "particle " << i << " at frame " << frame << ", looking every " << lookEvery;
      ASSERT_EQ(laterStream.state(), drawnStream.state()) << "frame " << frame;
    }
  }
}

const Emitter kEmitters[] = {
    {"GravityShrinking", emitter(ParticleSettings::Mode::Gravity, 0.8f, 0.3f, 2, -1)},
    // Some lives are zero or shorter than their birth frame: drawn, never kept.
    {"GravitySomeStillborn", emitter(ParticleSettings::Mode::Gravity, 0.1f, 0.3f, -1, -1)},
    // Lives past the steps kept back: moved unseen now and then; the cap binds.
    {"GravityLongLives", emitter(ParticleSettings::Mode::Gravity, 3.5f, 0.5f, 5, -1)},
    {"RadiusToAnEndRadius", emitter(ParticleSettings::Mode::Radius, 0.9f, 0.2f, 3, 50)},
    {"RadiusSomeStillbornToTheCentre", emitter(ParticleSettings::Mode::Radius, 0.1f, 0.3f, -1, 0)},
    {"RadiusKeepingItsRadius", emitter(ParticleSettings::Mode::Radius, 1.2f, 0.4f, -1, -1)},
    // A burst that ends: the last death and the end fall on the same frame.
    {"BurstThatEnds", emitter(ParticleSettings::Mode::Gravity, 0.7f, 0.2f, 1, -1, 0.4f)},
    // Rates that divide a million: births on whole microseconds. A burst
    // whose last birth would fall on the end of emission and whose births
    // just fill the cap; a fast one, several births a frame; a slow one
    // that keeps hitting the cap.
    {"BurstOnWholeMicroseconds", emitter(ParticleSettings::Mode::Gravity, 0.5f, 0.15f, 4, -1, 0.15f, 200, 30)},
    {"FastBurstOnWholeMicroseconds", emitter(ParticleSettings::Mode::Radius, 0.6f, 0.2f, 3, 50, 0.12f, 400, 50)},
    {"SteadyAtTheCap", emitter(ParticleSettings::Mode::Gravity, 1.6f, 0.4f, -1, -1, -1, 8, 16)},
    // Bursts that end: some lives zero; more births than the cap holds.
    {"BurstSomeStillborn", emitter(ParticleSettings::Mode::Gravity, 0.1f, 0.3f, -1, -1, 0.5f, 60, 40)},
    {"BurstOverTheCap", emitter(ParticleSettings::Mode::Gravity, 0.8f, 0.3f, -1, -1, 1, 30, 10)},
};
std::string emitterName(const testing::TestParamInfo<Emitter>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Emitters, LookedAtLater, testing::ValuesIn(kEmitters), emitterName);

// Nobody asks the count between births: the steps are counted off the lives
// only when the cap, a look or the count needs them. Births (lost at the cap
// or not), the end and the count must be those of an emitter counted at
// every frame; a birth lost or kept wrongly shows in the stream.
class CountedWhenAsked : public testing::TestWithParam<Emitter> {};

TEST_P(CountedWhenAsked, BornAndEndedAsIfCountedAtEveryFrame) {
  ParticleSim counted(GetParam().settings), unasked(GetParam().settings);
  RandomStream countedStream(57), unaskedStream(57);
  for (int frame = 1; frame <= 600; ++frame) {
    const double dt = frame % 50 == 0 ? 0.3 : frame % 3 == 0 ? 1.0 / 30 : 1.0 / 60;
    if (frame == 450) {
      counted.stopEmission();
      unasked.stopEmission();
    }
    counted.update(dt, 1, 2, countedStream);
    unasked.update(dt, 1, 2, unaskedStream);
    (void)counted.particles();  // a look counts every step off every particle
    ASSERT_EQ(unasked.finished(), counted.finished()) << "frame " << frame;
    ASSERT_EQ(unaskedStream.state(), countedStream.state()) << "frame " << frame;
    if (frame % 97 == 0 || frame == 600) {
      ASSERT_EQ(unasked.liveCount(), counted.liveCount()) << "frame " << frame;
    }
  }
  EXPECT_TRUE(unasked.finished());
}

INSTANTIATE_TEST_SUITE_P(Emitters, CountedWhenAsked, testing::ValuesIn(kEmitters), emitterName);

// The short way through a frame without a birth or the end must leave the
// emitter as advance() would, in every case it takes and every one it refuses.
class QuietStep : public testing::TestWithParam<Emitter> {};

TEST_P(QuietStep, IsTheStepAdvanceTakes) {
  ParticleSim quiet(GetParam().settings), full(GetParam().settings);
  RandomStream quietStream(5), fullStream(5);
  int taken = 0;
  for (int frame = 1; frame <= 600; ++frame) {
    const long long micros = frame % 50 == 0 ? 300000 : frame % 7 == 0 ? 0 : frame % 3 == 0 ? 33333 : 16667;
    if (quiet.quietStep(micros)) {
      ++taken;
    } else {
      quiet.advance(micros, 3, 4, quietStream);
    }
    full.advance(micros, 3, 4, fullStream);
    ASSERT_EQ(quiet.finished(), full.finished()) << "frame " << frame;
    ASSERT_EQ(quiet.emitting(), full.emitting()) << "frame " << frame;
    ASSERT_EQ(quietStream.state(), fullStream.state()) << "frame " << frame;
    if (frame % 11 == 0 || frame == 600) {
      ASSERT_EQ(quiet.liveCount(), full.liveCount()) << "frame " << frame;
      const std::vector<Particle>& a = quiet.particles();
      const std::vector<Particle>& b = full.particles();
      ASSERT_EQ(a.size(), b.size()) << "frame " << frame;
      for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof(Particle)), 0) << "particle " << i << " at frame " << frame;
    }
  }
  EXPECT_GT(taken, 0);
}

INSTANTIATE_TEST_SUITE_P(Emitters, QuietStep, testing::ValuesIn(kEmitters), emitterName);

// Worked out before the first step, the end must be the first frame end at
// which the emitter stepped at every frame finishes, however time is cut
// and whatever the seed; an emitter whose births can be lost at the cap
// has none, one that emits for ever never finishes.
class FinishFromStart : public testing::TestWithParam<Emitter> {};

TEST_P(FinishFromStart, IsWhereSteppingFinishes) {
  const ParticleSettings& s = GetParam().settings;
  for (long seed = 1; seed <= 40; ++seed) {
    for (long long frame : {16667LL, 33333LL, 7919LL}) {
      ParticleSim sim(s);
      RandomStream stream(seed);
      long long finish = 0;
      const bool known = sim.finishFromStart(stream, finish);
      // Births k fall at k / rate, before the end of emission.
      long long births = 0;
      while (s.duration >= 0 && double(births) / s.rate() * 1e6 < double(std::llround(double(s.duration) * 1e6)))
        ++births;
      ASSERT_EQ(known, births <= s.maxParticles) << "seed " << seed;
      if (!known) continue;
      long long now = 0;
      for (int step = 1; step <= 600 && !sim.finished(); ++step) {
        ASSERT_LT(now, finish) << "seed " << seed << ", frames of " << frame << " us";
        sim.advance(frame, 0, 0, stream);
        now += frame;
      }
      if (s.duration < 0) {
        EXPECT_FALSE(sim.finished());
        EXPECT_EQ(finish, std::numeric_limits<long long>::max());
      } else {
        ASSERT_TRUE(sim.finished()) << "seed " << seed;
        ASSERT_GE(now, finish) << "seed " << seed << ", frames of " << frame << " us";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Emitters, FinishFromStart, testing::ValuesIn(kEmitters), emitterName);

// Effects of one file share its settings, and the timing worked out from
// them is kept for the next emitter made: emitters of two files made in
// turn, or one after another of the same, each keep their own file's times.
TEST(ParticleSim, EmittersOfSharedSettingsKeepTheirOwnTimes) {
  ParticleSettings slow = burst();  // births every 0.1 s for 1 s, lives of 0.5 s
  ParticleSettings fast = burst();  // births every 0.05 s for 0.5 s, lives of 0.25 s
  fast.emissionRate = 20;
  fast.life = 0.25f;
  fast.duration = 0.5f;
  const auto a = std::make_shared<const ParticleSettings>(slow), b = std::make_shared<const ParticleSettings>(fast);
  struct Expected {
    long long micros;
    int slow, fast;
  };
  const Expected at[] = {{330000, 4, 5}, {560000, 5, 3}, {1600000, 0, 0}};
  for (bool isSlow : {true, false, true, true, false, false}) {
    ParticleSim sim(isSlow ? a : b);
    RandomStream stream(3);
    long long now = 0;
    for (const Expected& e : at) {
      while (now < e.micros) {
        const long long step = std::min(16500LL, e.micros - now);
        sim.advance(step, 0, 0, stream);
        now += step;
      }
      EXPECT_EQ(sim.liveCount(), isSlow ? e.slow : e.fast) << (isSlow ? "slow" : "fast") << " at " << now << " us";
    }
    EXPECT_TRUE(sim.finished());
  }
}

}  // namespace

#include "engine/fx/particle_settings.h"
#include "engine/res/plist.h"

namespace {

TEST(ParticleSettings, ReadsTheDocumentedKeys) {
  const char* text = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>mode</key><string>radius</string>
  <key>maxParticles</key><integer>40</integer>
  <key>duration</key><real>0.5</real>
  <key>life</key><real>0.8</real>
  <key>gravity</key><array><real>0</real><real>-400</real></array>
  <key>startColour</key><array><real>1</real><real>0.9</real><real>0.3</real><real>1</real></array>
  <key>blend</key><string>additive</string>
  <key>positionType</key><string>grouped</string>
  <key>texture</key><string>particle/star.png</string>
  <key>somethingElse</key><string>ignored</string>
</dict></plist>)";
  auto plist = parsePlist(text);
  ASSERT_TRUE(plist.ok()) << plist.error().text();
  ParticleSettings s;
  std::string error;
  ASSERT_TRUE(particleSettingsFromPlist(plist.value(), s, error)) << error;
  EXPECT_EQ(s.mode, ParticleSettings::Mode::Radius);
  EXPECT_EQ(s.maxParticles, 40);
  EXPECT_FLOAT_EQ(s.duration, 0.5f);
  EXPECT_FLOAT_EQ(s.gravityY, -400);
  EXPECT_FLOAT_EQ(s.startColour.b, 0.3f);
  EXPECT_TRUE(s.additive);
  EXPECT_TRUE(s.grouped);
  EXPECT_EQ(s.texture, "particle/star.png");
  EXPECT_FLOAT_EQ(s.rate(), 50);  // no emissionRate: maxParticles / life
  EXPECT_FLOAT_EQ(s.speed, 100);  // absent keys keep their defaults
}

TEST(ParticleSettings, RefusesValuesOfTheWrongKind) {
  const std::pair<const char*, const char*> cases[] = {
      {"<key>life</key><string>long</string>", "'life' must be a number"},
      {"<key>gravity</key><array><real>1</real></array>", "'gravity' must be an array of 2 numbers"},
      {"<key>mode</key><string>spiral</string>", "'mode' must be 'gravity' or 'radius', not 'spiral'"},
      {"<key>maxParticles</key><integer>-1</integer>", "'maxParticles' must be 0 to 100000"},
  };
  for (const auto& [entry, message] : cases) {
    auto plist = parsePlist(std::string("<plist><dict>") + entry + "</dict></plist>");
    ASSERT_TRUE(plist.ok()) << plist.error().text();
    ParticleSettings s;
    std::string error;
    EXPECT_FALSE(particleSettingsFromPlist(plist.value(), s, error)) << entry;
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
}

}  // namespace
