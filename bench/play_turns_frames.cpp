// Draw calls of play-screen frames in the middle of play: the game run as
// the headless driver runs it (the window's way of opening a level
// directly), pictures decoded and TrueType labels rendered by a stand-in
// uploader as in bench_play_frame, every frame's render queue counted on its
// way to the backend.
//
//   BM_TurnFrames/<level>   a script of swaps played frame by frame at 1/60 s
//                           until the level ends or the script does;
//                           counters: the most draw calls in one frame
//                           (max_draw_calls), how many frames had more than
//                           ten (frames_over_10), how many were drawn and
//                           the last one's (last_frame: 3 s after the script,
//                           the level's end banner or dialog if it ended)
//
// The script is PLAY_SCRIPT (a driver script, e.g. KEEP_SCRIPT= of
// bench/sim_turns.sh; default: a few swaps found on the board) with
// PLAY_CONTENT (a content folder searched first, e.g. bench/sim) and
// PLAY_BOOSTERS (e.g. bomb). PLAY_WORST=1 lists the batches of the frame
// with the most draw calls on stderr. PLAY_SHOTS=DIR:N,N,... draws the
// frames in a hidden 800 x 1280 window as the game's window does (real
// pictures; under xvfb-run without a display) and saves frames N (counted
// from 1) as DIR/frame_N.png, to compare what two builds show in the middle
// of a turn.
//
// Run: build/release/bench/bench_play_turns_frames
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/counting_uploader.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/render.h"
#include "engine/core/texture.h"
#include "engine/res/label.h"
#include "engine/res/sprite_frame_cache.h"
#include "engine/res/texture_cache.h"
#include "engine/sdl/sdl_render_backend.h"
#include "game/app/audio_system.h"
#include "game/sim/live_game.h"
#include "game/sim/runner.h"
#include "game/sim/trace.h"

namespace {

// Every frame's batches: the most, how many over ten, and the worst frame's list.
class FrameCounter : public engine::RenderBackend {
 public:
  void render(const engine::RenderQueue& queue) override {
    const std::size_t n = queue.batchCount();
    ++frames;
    if (drawer && !shotFrames.empty() && frames <= shotFrames.back()) drawAndShoot(queue);
    last = n;
    lastList.clear();
    for (const auto& b : queue.batches())
      lastList += std::string(b.texture ? b.texture->name : "(colour)") + " " + std::to_string(b.quadCount) + "\n";
    if (n > 10) ++over10;
    if (histogram.size() <= n) histogram.resize(n + 1);
    ++histogram[n];
    if (n == 11 && typical.empty())
      for (const auto& b : queue.batches())
        typical += std::string(b.texture ? b.texture->name : "(colour)") + " " + std::to_string(b.quadCount) + "\n";
    if (n <= most) return;
    most = n;
    worst.clear();
    for (const auto& b : queue.batches())
      worst += std::string(b.texture ? b.texture->name : "(colour)") + " " + std::to_string(b.quadCount) + "\n";
  }
  std::size_t most = 0, frames = 0, over10 = 0, last = 0;
  std::string worst, typical, lastList;  // the frame with the most, the first with eleven, the last
  std::vector<std::size_t> histogram;  // frames by draw calls
  engine::SdlRenderBackend* drawer = nullptr;  // with PLAY_SHOTS
  std::string shotDir;
  std::vector<std::size_t> shotFrames;

 private:
  void drawAndShoot(const engine::RenderQueue& queue) {
    drawer->render(queue);
    if (std::find(shotFrames.begin(), shotFrames.end(), frames) == shotFrames.end()) return;
    std::string error;
    const std::string file = shotDir + "/frame_" + std::to_string(frames) + ".png";
    if (!drawer->saveScreenshot(file, error)) std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
  }
};

// The software renderer of PLAY_SHOTS: a hidden window of the dummy video driver.
struct ShotRenderer {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::SdlRenderBackend> backend;
  static constexpr int kWidth = 800, kHeight = 1280;

  bool open() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    window = SDL_CreateWindow("shots", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return false;
    backend = std::make_unique<engine::SdlRenderBackend>(renderer);
    return true;
  }
  ~ShotRenderer() {
    backend.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (window || renderer) SDL_Quit();
  }
};

std::string env(const char* name, const char* otherwise = "") {
  const char* v = std::getenv(name);
  return v ? v : otherwise;
}

// Forty swaps tried down the middle of the board; those that make no line are refused and cost nothing.
std::string defaultScript() {
  std::string s;
  for (int i = 0; i < 40; ++i) s += "swap " + std::to_string(2 + i % 5) + " " + std::to_string(1 + i / 5 % 7) + " d\nsettle\n";
  return s;
}

void BM_TurnFrames(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  std::string script = defaultScript();
  if (!env("PLAY_SCRIPT").empty()) {
    std::ifstream in(env("PLAY_SCRIPT"));
    std::stringstream text;
    text << in.rdbuf();
    script = text.str();
  }
  AudioSystem::sound = false;
  AudioSystem::music = false;
  CountingUploader uploader;
  FrameCounter counter;
  ShotRenderer shots;
  const std::string shotList = env("PLAY_SHOTS");
  if (!shotList.empty()) {
    if (!shots.open()) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    counter.drawer = shots.backend.get();
    counter.shotDir = shotList.substr(0, shotList.find(':'));
    std::istringstream numbers(shotList.substr(std::min(shotList.size(), shotList.find(':') + 1)));
    for (std::string n; std::getline(numbers, n, ',');) counter.shotFrames.push_back(std::stoul(n));
    std::sort(counter.shotFrames.begin(), counter.shotFrames.end());  // drawn up to the last one
  }
  for (auto _ : state) {
    if (counter.drawer) {
      engine::TextureCache::instance().setUploader(counter.drawer);
      engine::TextureCache::instance().setCompletionsAtNextFrame(false);
    } else {
      takePictures(uploader);
    }
    std::ostringstream traceText, errors;
    sim::TraceWriter trace(traceText);
    sim::LiveGame game(trace);
    sim::LiveSetup setup;
    setup.level = level;
    setup.seed = 7;
    if (!env("PLAY_CONTENT").empty()) setup.content = {env("PLAY_CONTENT")};
    if (!env("PLAY_BOOSTERS").empty()) {
      std::string why;
      sim::parseBoosters(env("PLAY_BOOSTERS"), &setup.boosters, &why);
    }
    std::string why;
    int status = 0;
    if (!game.open(setup, &why, &status)) {
      state.SkipWithError(why.c_str());
      break;
    }
    engine::log::setSilenced(true);
    if (counter.drawer) engine::Director::getInstance()->setFrameSize(ShotRenderer::kWidth, ShotRenderer::kHeight);
    engine::Director::getInstance()->setRenderBackend(&counter);
    sim::Runner runner(game, trace, errors);
    std::istringstream lines(script);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) runner.runLine(line, n);
    runner.runLine("wait 3", 0);  // the level's end: its banner or dialog
    runner.finish();
    if (!env("PLAY_WORST").empty()) std::fprintf(stderr, "%s", errors.str().c_str());
    engine::Director::getInstance()->setRenderBackend(nullptr);
  }
  state.counters["max_draw_calls"] = double(counter.most);
  state.counters["frames_over_10"] = double(counter.over10);
  state.counters["frames"] = double(counter.frames);
  state.counters["last_frame"] = double(counter.last);
  if (!env("PLAY_WORST").empty()) {
    std::fprintf(stderr, "level %d, worst frame:\n%s", level, counter.worst.c_str());
    std::fprintf(stderr, "first frame of eleven:\n%s", counter.typical.c_str());
    std::fprintf(stderr, "last frame:\n%s", counter.lastList.c_str());
    for (std::size_t n = 0; n < counter.histogram.size(); ++n)
      if (counter.histogram[n]) std::fprintf(stderr, "%zu draw calls: %zu frames\n", n, counter.histogram[n]);
  }
  dropPictures();
}
BENCHMARK(BM_TurnFrames)->Arg(1)->Arg(7)->Arg(12)->Arg(19)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
