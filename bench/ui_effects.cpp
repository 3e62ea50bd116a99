// How long the layout reader and the particle simulation take: a dialog-sized
// layout read from text and built into widgets, and a busy emitter stepped one
// frame at a time.
//   cmake --preset release && cmake --build build/release -j4 --target bench_ui_effects
//   build/release/bench/bench_ui_effects
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/fx/particle_sim.h"
#include "engine/ui/layout_loader.h"

namespace {

// A shop-like layout: a panel with `rows` rows of a button, a picture and two texts, keyed in a timeline.
std::string dialog(int rows) {
  std::string text =
      "allotment-layout 1\ntimeline frames=43\nanimation name=Close from=20 to=43\n"
      "node type=node name=root size=800,1280\n"
      "  node type=image name=box_bg pos=400,640 size=700,1000 picture=box.png insets=20,20,20,20\n"
      "    key prop=scale frame=0 value=0.2 ease=out\n    key prop=scale frame=20 value=1\n";
  for (int i = 0; i < rows; ++i) {
    std::string n = std::to_string(i);
    text += "    node type=button name=buyBtn" + n + " pos=500," + std::to_string(100 + i * 60) +
            " normal=btn_up.png pressed=btn_down.png\n      key prop=opacity frame=0 value=0\n"
            "      key prop=opacity frame=" +
            std::to_string(5 + i % 30) +
            " value=255\n    end\n"
            "    node type=sprite name=prop" +
            n + " pos=100," + std::to_string(100 + i * 60) +
            " picture=btn_hammer.png\n    end\n"
            "    node type=bmtext name=price" +
            n + " pos=300," + std::to_string(100 + i * 60) + " text=" + n + "00\n    end\n";
  }
  return text + "  end\nend\n";
}

void BM_ParseLayout(benchmark::State& state) {
  std::string text = dialog(int(state.range(0)));
  for (auto _ : state) {
    engine::ui::LayoutFile file;
    std::string error;
    benchmark::DoNotOptimize(engine::ui::parseLayout(text, file, error));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseLayout)->Arg(10)->Arg(120);

void BM_BuildLayout(benchmark::State& state) {
  engine::log::setSilenced(true);  // the pictures are placeholders here
  engine::ui::LayoutFile file;
  std::string error;
  engine::ui::parseLayout(dialog(int(state.range(0))), file, error);
  for (auto _ : state) {
    engine::Ref<engine::ui::LayoutRoot> root(engine::ui::buildLayout(file));
    benchmark::DoNotOptimize(root.get());
    root.reset();
    engine::drainPool();
  }
}
BENCHMARK(BM_BuildLayout)->Arg(10)->Arg(120);

void BM_ParticleFrame(benchmark::State& state) {
  engine::ParticleSettings s;
  s.maxParticles = int(state.range(0));
  s.life = 1;
  s.lifeVariance = 0.5f;
  s.angleVariance = 180;
  s.gravityY = -300;
  s.radialAccel = 20;
  s.tangentialAccel = 10;
  engine::ParticleSim sim(s);
  uint32_t x = 1;
  auto random = [&x] {
    x = x * 1664525u + 1013904223u;
    return float(x >> 8) / float(1 << 23) - 1.f;
  };
  for (int i = 0; i < 120; ++i) sim.update(1.0 / 60, 0, 0, random);  // a full emitter
  for (auto _ : state) sim.update(1.0 / 60, 0, 0, random);
  state.counters["live"] = sim.liveCount();
}
BENCHMARK(BM_ParticleFrame)->Arg(100)->Arg(1000);

}  // namespace
