// Particle effects and armatures on the virtual clock: how long they run,
// when they report, and that a seed gives one exact run.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/headless_backend.h"
#include "engine/core/random.h"
#include "engine/fx/armature.h"
#include "engine/fx/particle_system.h"
#include "scene_fixture.h"

using engine::Armature;
using engine::ParticleSystem;

namespace {

engine::ParticleSettings sparkle() {
  engine::ParticleSettings s;
  s.maxParticles = 30;
  s.emissionRate = 40;
  s.duration = 0.5f;
  s.life = 0.6f;
  s.lifeVariance = 0.3f;
  s.angleVariance = 180;
  s.speedVariance = 50;
  return s;
}

std::vector<int> liveCounts(engine::Node* parent) {
  auto* fx = ParticleSystem::createWithSettings(sparkle());
  parent->addChild(fx);
  std::vector<int> counts;
  for (int i = 0; i < 8; ++i) {  // to 1.6 s, past the last death
    engine::Director::getInstance()->advance(0.2);
    counts.push_back(fx->getParticleCount());
  }
  fx->removeFromParent();
  return counts;
}

// Particles draw at every frame end; the game's own draws must depend neither
// on how many frames a span of time was cut into nor on the effects shown.
TEST_F(SceneTest, LiveParticlesLeaveTheGameSequenceAloneHoweverTimeIsCut) {
  auto gameDrawAfter = [&](int frames) {
    engine::randomSeed(42);
    auto* fx = ParticleSystem::createWithSettings(sparkle());
    scene->addChild(fx);
    for (int i = 0; i < frames; ++i) director()->frame(1.0 / frames);
    EXPECT_GT(fx->getParticleCount(), 0);
    fx->removeFromParent();
    return engine::random31();
  };
  const long oneFrame = gameDrawAfter(1);
  EXPECT_EQ(oneFrame, gameDrawAfter(60));
  EXPECT_EQ(oneFrame, gameDrawAfter(7));
  engine::randomSeed(42);
  EXPECT_EQ(oneFrame, engine::random31()) << "an effect took a number from the game's sequence";
}

TEST_F(SceneTest, ParticleCountsFollowTheSeed) {
  engine::randomSeed(42);
  std::vector<int> first = liveCounts(scene);
  engine::randomSeed(42);
  std::vector<int> again = liveCounts(scene);
  EXPECT_EQ(first, again);
  // Emission runs 0.5 s at 40 a second, lives are 0.3 to 0.9 s: gone by 1.4 s.
  EXPECT_GT(first[0], 5);
  EXPECT_EQ(first[7], 0);
  EXPECT_LE(*std::max_element(first.begin(), first.end()), 30);
}

TEST_F(SceneTest, AFinishedEffectRemovesItselfWhenAsked) {
  auto* keep = ParticleSystem::createWithSettings(sparkle());
  auto* gone = ParticleSystem::createWithSettings(sparkle());
  gone->setAutoRemoveOnFinish(true);
  scene->addChild(keep);
  scene->addChild(gone);
  advance(0.5);
  EXPECT_EQ(scene->getChildrenCount(), 2u);
  EXPECT_FALSE(keep->isActive()) << keep->simulation().elapsed();  // emission over
  advance(1.0);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  EXPECT_TRUE(keep->isFinished());
}

// Drawn or not, an effect that removes itself leaves on the same frame: the
// one where its last particle dies, after emission has ended.
TEST_F(SceneTest, AnEffectLeavesOnTheSameFrameDrawnOrNot) {
  auto leavingFrame = [&](bool drawn) {
    engine::HeadlessBackend backend;
    director()->setRenderBackend(drawn ? &backend : nullptr);
    engine::randomSeed(7);
    auto* fx = ParticleSystem::createWithSettings(sparkle());
    fx->setAutoRemoveOnFinish(true);
    scene->addChild(fx);
    int frame = 1;
    for (; frame <= 200; ++frame) {
      director()->frame(1.0 / 60);
      if (scene->getChildrenCount() == 0) break;
    }
    director()->setRenderBackend(nullptr);
    return frame;
  };
  const int unseen = leavingFrame(false);
  EXPECT_EQ(leavingFrame(true), unseen);
  // Emission ends at 0.5 s and lives are 0.3 to 0.9 s.
  EXPECT_GT(unseen, 48);
  EXPECT_LE(unseen, 85);
}

// Without a window a slow effect rests through most frames (the frame end
// passes it by); one fixed in place rests through its births too. Asked at
// every frame, drawn from some frame on, or left alone, it must count, draw
// and leave as one that never rests: frames of the device, a frame of no
// time, and rests longer than the frames it can note; emission for ever,
// births lost at the cap, lives longer than the steps it keeps, no births,
// the promise to stay in place taken back, and time off the scene.
struct RestCase {
  const char* name;
  bool askEveryFrame;
  int drawnFrom;  // frame at which a window appears (0: never)
  bool fixed = false;
  float duration = 3;
  int maxParticles = 30;
  float life = 1.5f;
  float rate = 2;
  int leavesAfter = 200;  // frames at least (0: never leaves)
  int frames = 400;       // frames played at most
  int movedAt = 0;        // frame at which the promise is taken back and the emitter moved (0: never)
  int offAt = 0;          // frame at which it leaves the scene for 10 frames, kept (0: never)
};

class EffectAtRest : public SceneTest, public testing::WithParamInterface<RestCase> {};

TEST_P(EffectAtRest, CountsDrawsAndLeavesAsOneThatNeverRests) {
  struct Run {
    std::vector<int> counts;
    std::vector<float> drawn;
    int leftAt = 0;
  };
  auto play = [&](bool rests) {
    // Both runs from the same clock, so that their frames are cut alike.
    director()->reset();
    scene = engine::Scene::create();
    director()->runWithScene(scene);
    engine::HeadlessBackend backend;
    director()->getActionManager()->setSkipUnseenSteps(rests);
    engine::randomSeed(11);
    engine::ParticleSettings s = sparkle();
    s.emissionRate = GetParam().rate;
    s.duration = GetParam().duration;
    s.maxParticles = GetParam().maxParticles;
    s.life = GetParam().life;
    s.lifeVariance = 0.5f;
    s.gravityY = -60;
    auto* fx = ParticleSystem::createWithSettings(s);
    fx->setAutoRemoveOnFinish(true);
    fx->setPosition(50, 60);
    fx->setFixedInPlace(GetParam().fixed);
    scene->addChild(fx);
    Run run;
    for (int frame = 1; frame <= GetParam().frames && run.leftAt == 0; ++frame) {
      if (frame == GetParam().drawnFrom) director()->setRenderBackend(&backend);
      if (frame == GetParam().movedAt) {
        fx->setFixedInPlace(false);
        fx->setPosition(80, 20);
      }
      if (frame == GetParam().offAt) {
        fx->retain();
        fx->removeFromParentAndCleanup(false);
      } else if (GetParam().offAt > 0 && frame == GetParam().offAt + 10) {
        scene->addChild(fx);
        fx->release();
      }
      director()->frame(frame % 97 == 0 ? 0.0 : frame % 13 == 0 ? 1.0 / 30 : 1.0 / 60);
      if (GetParam().drawnFrom > 0 && frame >= GetParam().drawnFrom) {
        for (const engine::Vertex& v : director()->getRenderQueue().vertices())
          run.drawn.insert(run.drawn.end(), {v.x, v.y, float(v.color.a)});
      }
      const bool away = GetParam().offAt > 0 && frame >= GetParam().offAt && frame < GetParam().offAt + 10;
      if (scene->getChildrenCount() == 0 && !away) {
        run.leftAt = frame;
      } else if (GetParam().askEveryFrame) {
        run.counts.push_back(fx->getParticleCount());
      }
    }
    director()->setRenderBackend(nullptr);
    director()->getActionManager()->setSkipUnseenSteps(true);
    return run;
  };
  const Run never = play(false), rests = play(true);
  if (GetParam().leavesAfter > 0) {
    EXPECT_GT(never.leftAt, GetParam().leavesAfter);  // after the end of emission and the last death
  } else {
    EXPECT_EQ(never.leftAt, 0);  // emission for ever
  }
  EXPECT_EQ(rests.leftAt, never.leftAt);
  EXPECT_EQ(rests.counts, never.counts);
  EXPECT_EQ(rests.drawn, never.drawn);
  if (GetParam().drawnFrom > 0) {
    EXPECT_FALSE(never.drawn.empty());
  }
}

std::string restCaseName(const testing::TestParamInfo<RestCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, EffectAtRest,
                         testing::Values(RestCase{"AskedEveryFrame", true, 0}, RestCase{"LeftAlone", false, 0},
                                         RestCase{"DrawnFromTheMiddle", false, 150},
                                         RestCase{"FixedAskedEveryFrame", true, 0, true},
                                         RestCase{"FixedLeftAlone", false, 0, true},
                                         RestCase{"FixedDrawnFromTheMiddle", false, 150, true},
                                         RestCase{"FixedForEverDrawnFromTheMiddle", false, 150, true, -1, 30, 1.5f, 2, 0},
                                         RestCase{"FixedAtTheCapDrawnLate", false, 170, true, 3, 2},
                                         RestCase{"FixedThenMovedDrawnLate", false, 130, true, 3, 30, 1.5f, 2, 200, 400, 100},
                                         RestCase{"FixedForEverDrawnAfterAMinute", false, 4150, true, -1, 30, 1.5f, 2, 0, 4200},
                                         RestCase{"FixedShortLeftAlone", false, 0, true, 1, 30, 1.5f, 2, 60},
                                         RestCase{"FixedLongLivedLeftAlone", false, 0, true, 0.5f, 30, 5},
                                         RestCase{"FixedLongLivedDrawnLate", false, 250, true, 0.5f, 30, 5},
                                         RestCase{"FixedWithoutBirthsLeftAlone", false, 0, true, 3, 30, 1.5f, 0, 150},
                                         RestCase{"FixedOffTheSceneAWhileDrawnLate", false, 250, true, 3, 30, 1.5f, 2,
                                                  200, 400, 0, 60},
                                         RestCase{"FixedForEverOffTheSceneAWhileDrawnLate", false, 250, true, -1, 30, 1.5f,
                                                  2, 0, 400, 0, 60},
                                         RestCase{"OffTheSceneAWhileAskedEveryFrame", true, 0, false, 3, 30, 1.5f, 2, 200,
                                                  400, 0, 60}),
                         restCaseName);

TEST_F(SceneTest, AMissingEmitterFileGivesAShortVisibleBurst) {
  auto* fx = ParticleSystem::create("particle/not_there.plist");
  ASSERT_NE(fx, nullptr);
  fx->setAutoRemoveOnFinish(true);
  scene->addChild(fx);
  advance(0.1);
  EXPECT_GT(fx->getParticleCount(), 0);
  advance(2);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Without a window the particles are not made; an effect first drawn after a
// second and a half unseen, its emitter moving all along, must draw what one
// drawn at every frame draws.
TEST_F(SceneTest, AnEffectDrawnLateDrawsWhatOneDrawnAllAlongDraws) {
  auto lastFrame = [&](bool drawnAllAlong) {
    engine::HeadlessBackend backend;
    director()->setRenderBackend(drawnAllAlong ? &backend : nullptr);
    engine::randomSeed(42);
    engine::ParticleSettings s = sparkle();
    s.duration = -1;
    s.gravityY = -120;
    auto* fx = ParticleSystem::createWithSettings(s);
    scene->addChild(fx);
    for (int i = 0; i < 90; ++i) {
      fx->setPosition(100 + 3.f * float(i), 200 + float(i % 7));
      if (i == 89) director()->setRenderBackend(&backend);
      director()->frame(1.0 / 60);
    }
    director()->setRenderBackend(nullptr);
    fx->removeFromParent();
    std::vector<float> seen;
    for (const engine::Vertex& v : director()->getRenderQueue().vertices())
      seen.insert(seen.end(), {v.x, v.y, float(v.color.r), float(v.color.a)});
    return seen;
  };
  const std::vector<float> allAlong = lastFrame(true);
  ASSERT_GT(allAlong.size(), 40u);
  EXPECT_EQ(lastFrame(false), allAlong);
  // Free particles stay around where the emitter was at their birth: in
  // the last second it went from x = 200 to 367, flinging them every way.
  double meanX = 0;
  for (std::size_t i = 0; i < allAlong.size(); i += 4) meanX += allAlong[i] / double(allAlong.size() / 4);
  EXPECT_GT(meanX, 220);
  EXPECT_LT(meanX, 360);
}

// An armature of two movements: "hit" 24 ticks once, "idle" 30 ticks looping, at 60 a second.
void registerHammer() {
  engine::ArmatureData d;
  d.name = "hammer";
  d.fps = 60;
  engine::ArmatureMovement hit{"hit", false, {{"h0.png", 6}, {"h1.png", 6}, {"h2.png", 12}}, 24};
  engine::ArmatureMovement idle{"idle", true, {{"i0.png", 30}}, 30};
  d.movements = {hit, idle};
  engine::ArmatureLibrary::instance().add(d);
}

struct Heard {
  std::string events;
  void attach(Armature* a) {
    a->setMovementEventCallback([this](Armature*, Armature::MovementEvent e, const std::string& m) {
      const char* what = e == Armature::MovementEvent::Start      ? "start"
                         : e == Armature::MovementEvent::Complete ? "complete"
                                                                  : "loop";
      events += std::string(what) + ":" + m + "@" + std::to_string(engine::Director::getInstance()->nowMicros()) + " ";
    });
  }
};

TEST_F(SceneTest, ArmatureMovementsLastTheirTicksAndReport) {
  registerHammer();
  auto* a = Armature::create("hammer");
  scene->addChild(a);
  Heard heard;
  heard.attach(a);
  a->playWithIndex(0);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_DOUBLE_EQ(a->getMovementDuration(0), 0.4);
  advance(0.25);
  EXPECT_EQ(a->getCurrentFrameIndex(), 2);  // past tick 12
  advance(0.5);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(heard.events, "start:hit@0 complete:hit@400000 ");

  heard.events.clear();
  a->play("idle");  // its own setting: loops
  advance(1.2);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_EQ(heard.events, "start:idle@750000 loop:idle@1250000 loop:idle@1750000 ");
}

TEST_F(SceneTest, ArmatureSpeedLoopOverrideAndStop) {
  registerHammer();
  auto* a = Armature::create("hammer");
  scene->addChild(a);
  Heard heard;
  heard.attach(a);
  a->setSpeedScale(2);
  a->playWithIndex(0, 1);  // looped on request
  advance(0.5);
  EXPECT_EQ(heard.events, "start:hit@0 loop:hit@200000 loop:hit@400000 ");
  heard.events.clear();
  a->playWithIndex(1, 0);  // once on request
  a->setSpeedScale(0.5f);  // slowed at once: 1 s
  advance(1.5);
  EXPECT_EQ(heard.events, "start:idle@500000 complete:idle@1500000 ");
  a->playWithIndex(0);
  advance(0.1);
  a->stop();
  advance(1);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(heard.events.find("complete:hit"), std::string::npos);
}

TEST_F(SceneTest, ArmatureSpeedChangeMidwayKeepsItsPlace) {
  registerHammer();
  auto* a = Armature::create("hammer");
  scene->addChild(a);
  Heard heard;
  heard.attach(a);
  a->playWithIndex(0);  // 0.4 s at speed 1
  advance(0.2);         // half done
  a->setSpeedScale(0.5f);
  advance(0.3);
  EXPECT_TRUE(heard.events.find("complete") == std::string::npos);
  advance(0.2);  // the second half at half speed takes 0.4 s: done at 0.6 s
  EXPECT_EQ(heard.events, "start:hit@0 complete:hit@600000 ");
}

// The frame on show at every frame end, whatever the armature rests through
// between the moments its frame changes: "hit" changes frame at ticks 6 and
// 12 and ends at 24 (60 ticks a second, frames of 1/60 s).
TEST_F(SceneTest, ArmatureShowsItsFrameAtEveryFrameEnd) {
  registerHammer();
  struct Case {
    const char* name;
    float speed;
    int loop;
    int speedAt;  // the frame before which the speed is halved (0: never)
    int offFrom, offTo;  // off the scene before these frames (0: never)
    const char* shown;   // the frame index after frames 1, 2, 3, ...
  };
  const Case cases[] = {
      {"speed 1", 1, 0, 0, 0, 0, "0000011111122222222222222222222222222222"},
      {"looped at speed 3", 3, 1, 0, 0, 0, "0012222001122220011222200112222001122220"},
      {"speed 0.7", 0.7f, 0, 0, 0, 0, "0000000011111111122222222222222222222222"},
      {"halved midway", 1, 0, 10, 0, 0, "0000011111111122222222222222222222222222"},
      {"off the scene a while", 1, 0, 0, 5, 15, "0000000000000001111112222222222222222222"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    director()->reset();
    scene = engine::Scene::create();
    director()->runWithScene(scene);
    auto* a = Armature::create("hammer");
    engine::Ref<Armature> keep(a);
    scene->addChild(a);
    a->setSpeedScale(c.speed);
    a->playWithIndex(0, c.loop);
    std::string shown;
    for (int frame = 1; frame <= int(std::strlen(c.shown)); ++frame) {
      if (frame == c.speedAt) a->setSpeedScale(c.speed / 2);
      if (frame == c.offFrom) a->removeFromParentAndCleanup(false);
      if (frame == c.offTo) scene->addChild(a);
      director()->frame(1.0 / 60);
      shown += char('0' + a->getCurrentFrameIndex());
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(SceneTest, UnknownArmatureOrMovementIsHarmless) {
  auto* ghost = Armature::create("nobody");
  ASSERT_NE(ghost, nullptr);
  scene->addChild(ghost);
  ghost->playWithIndex(0);
  EXPECT_FALSE(ghost->isPlaying());
  EXPECT_EQ(ghost->getContentSize(), engine::Size(64, 64));
  registerHammer();
  auto* a = Armature::create("hammer");
  scene->addChild(a);
  a->play("kufenduan9");
  a->playWithIndex(7);
  EXPECT_FALSE(a->isPlaying());
  advance(1);
}

TEST_F(SceneTest, RemovingAPlayingArmatureStopsItsEvents) {
  registerHammer();
  auto* a = Armature::create("hammer");
  scene->addChild(a);
  int events = 0;
  a->setMovementEventCallback([&](Armature*, Armature::MovementEvent, const std::string&) { ++events; });
  a->playWithIndex(1);
  a->removeFromParent();
  advance(2);
  EXPECT_EQ(events, 1);  // only its start
}

}  // namespace

#include "engine/res/file_utils.h"

namespace {

TEST_F(SceneTest, ArmaturesRegisterFromTheirThreeFiles) {
  engine::FileUtils::instance().setContentRoots({ALLOTMENT_TEST_DIR "/fixtures"});
  auto& library = engine::ArmatureLibrary::instance();
  ASSERT_TRUE(library.addFiles("animation/hammer/hammer0.png", "animation/hammer/hammer0.plist",
                               "animation/hammer/hammer.ExportJson"));
  EXPECT_TRUE(engine::hasSpriteFrame("hammer_1.png"));  // the sheet came with it
  auto* a = Armature::create("hammer");                 // named after its description file
  scene->addChild(a);
  EXPECT_EQ(a->getContentSize(), engine::Size(40, 30));  // no size given: the first frame's
  Heard heard;
  heard.attach(a);
  a->play("strike");
  advance(0.15);
  EXPECT_EQ(a->getCurrentFrameIndex(), 1);
  advance(0.5);
  EXPECT_EQ(heard.events, "start:strike@0 complete:strike@300000 ");  // 9 ticks at 30 a second

  // A broken description is refused whole, with one line in the log.
  int errors = engine::log::messageCount(engine::log::Level::Error);
  EXPECT_FALSE(library.addFiles("animation/hammer/hammer0.png", "animation/hammer/hammer0.plist",
                                "animation/hammer/broken.ExportJson"));
  EXPECT_EQ(engine::log::messageCount(engine::log::Level::Error), errors + 1);
  EXPECT_EQ(library.find("broken"), nullptr);
  engine::FileUtils::instance().reset();
}

}  // namespace

namespace {

TEST_F(SceneTest, AnArmatureOffTheSceneWaitsWithItsMovement) {
  registerHammer();
  auto* a = Armature::create("hammer");
  engine::Ref<Armature> keep(a);
  Heard heard;
  heard.attach(a);
  a->playWithIndex(0);  // before it is on the scene
  advance(1);
  scene->addChild(a);  // the 0.4 s start now
  advance(0.2);
  EXPECT_EQ(a->getCurrentFrameIndex(), 2);
  a->removeFromParentAndCleanup(false);  // off for a while, kept
  advance(5);
  scene->addChild(a);
  advance(0.25);
  EXPECT_EQ(heard.events, "start:hit@0 complete:hit@6400000 ");
}

}  // namespace
