#include "engine/sdl/window_app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/res/file_utils.h"
#include "engine/res/label.h"
#include "engine/res/texture_cache.h"
#include "engine/sdl/sdl_render_backend.h"
#include "engine/store/settings_store.h"

#if defined(__SANITIZE_ADDRESS__)
#define ALLOTMENT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALLOTMENT_LEAK_CHECKED 1
#endif
#endif
#ifdef ALLOTMENT_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

namespace {
SDL_Window* gWindow = nullptr;  // the program's one window while it is open

void showWindowTitle(const std::string& title) {
  if (gWindow) SDL_SetWindowTitle(gWindow, title.c_str());
}
}  // namespace

bool parseWindowArgs(int argc, char** argv, WindowOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--content") {
      if (!value(v)) return false;
      o.contentDirs.push_back(v);
    } else if (a == "--window") {
      if (!value(v)) return false;
      int w = 0, h = 0;
      char x = 0, extra = 0;
      if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 ||
          w > 16384 || h > 16384) {
        error = "--window wants WIDTHxHEIGHT in pixels (64 to 16384), not \"" + v + "\"";
        return false;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--save") {
      if (!value(o.saveFile)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--after") {
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      double s = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end || errno || !(s >= 0) || s > 3600) {
        error = "--after wants seconds from 0 to 3600, not \"" + v + "\"";
        return false;
      }
      o.screenshotAfter = s;
    } else {
      o.rest.push_back(a);
    }
  }
  return true;
}

void defaultWindowSize(int screenW, int screenH, int& width, int& height) {
  int h = static_cast<int>(std::lround(screenH * 0.9));
  h = std::clamp(h, 320, 1280);
  int w = static_cast<int>(std::lround(h * 800.0 / 1280.0));
  if (screenW > 0 && w > screenW) {  // a landscape-narrow screen: fit the width instead
    w = std::max(200, screenW);
    h = static_cast<int>(std::lround(w * 1280.0 / 800.0));
  }
  width = w;
  height = h;
}

namespace {

// In the sanitizer build, the leak check runs here, once the game has let go
// of its pictures, fonts and sounds but while the graphics driver is still
// loaded. Closing the renderer unloads the driver, and the memory it keeps
// for the process would then look lost (the pointers to it lived in the
// driver's own data). Leaks of the system libraries that stay loaded are
// named in tests/sanitizer/lsan.supp. The check runs once: none at exit.
void checkLeaksWhileDriversAreLoaded() {
#ifdef ALLOTMENT_LEAK_CHECKED
  __lsan_do_leak_check();
#endif
}

class WindowLoop {
 public:
  WindowLoop(Application& app, const WindowOptions& o) : app_(app), o_(o) {}

  int run() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "allotment: cannot start the video system: %s\n", SDL_GetError());
      return 1;
    }
    if (!hasDisplay()) {
      std::fprintf(stderr,
                   "allotment: there is no display to open the window on (set DISPLAY, or run under xvfb-run;"
                   " SDL_VIDEODRIVER=offscreen draws without one, for --screenshot)\n");
      SDL_Quit();
      return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    int w = o_.width, h = o_.height;
    if (w == 0 || h == 0) {
      SDL_Rect usable{0, 0, 800, 1280};
      if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 800, 1280};
      defaultWindowSize(usable.w, usable.h, w, h);
    }
    // The surface the game asks for: 8 bits a channel, depth 24, stencil 8.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow(o_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      std::fprintf(stderr, "allotment: cannot open a window: %s\n", SDL_GetError());
      SDL_Quit();
      return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (shooting() ? 0 : SDL_RENDERER_PRESENTVSYNC);
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      std::fprintf(stderr, "allotment: cannot create a renderer: %s\n", SDL_GetError());
      SDL_DestroyWindow(window_);
      SDL_Quit();
      return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    gWindow = window_;
    setWindowTitleShower(showWindowTitle);
    log::info("window %d x %d, renderer %s%s", w, h, info.name, vsync_ ? ", vsync" : "");

    backend_ = std::make_unique<SdlRenderBackend>(renderer_);
    auto& files = FileUtils::instance();
    for (const auto& dir : o_.contentDirs) files.addContentRootFront(dir);
    auto& cache = TextureCache::instance();
    cache.setUploader(backend_.get());
    cache.setCompletionsAtNextFrame(shooting());
    TextureCache::installResolvers();
    Director* d = Director::getInstance();
    d->setRenderBackend(backend_.get());
    updateFrameSize();

    if (!openStore()) {
      shutdown();
      return 2;
    }
    if (!shooting()) Audio::instance().openDevice();

    int code = 0;
    if (!app_.applicationDidFinishLaunching()) {
      std::fprintf(stderr, "allotment: the game did not start\n");
      code = 1;
    } else {
      code = shooting() ? screenshot() : loop();
      app_.applicationWillTerminate();
    }
    shutdown();
    return code;
  }

 private:
  bool shooting() const { return !o_.screenshot.empty(); }

  // SDL falls back to drawing off screen when no display answers; a player
  // would see nothing, so only a driver asked for by name may do that.
  static bool hasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    return driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
  }

  // A --save file that cannot be used is refused, as the headless driver
  // refuses it: playing on with progress that is never written would lose it.
  // Without --save the player's own folder is used, or a temporary store.
  bool openStore() {
    auto& store = SettingsStore::instance();
    if (!o_.saveFile.empty()) {
      if (store.open(o_.saveFile)) return true;
      std::fprintf(stderr, "allotment: cannot use the settings store \"%s\"\n", o_.saveFile.c_str());
      return false;
    }
    std::string path;
    if (char* pref = SDL_GetPrefPath("allotment", "allotment")) {
      path = std::string(pref) + "settings.db";
      SDL_free(pref);
    }
    if (path.empty() || !store.open(path)) store.openTemporary();
    return true;
  }

  void updateFrameSize() {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    if (pw > 0 && ph > 0) Director::getInstance()->setFrameSize(float(pw), float(ph));
  }

  int screenshot() {
    Director* d = Director::getInstance();
    // Virtual time as fast as the machine goes, then one drawn frame.
    d->setRenderBackend(nullptr);
    d->advance(o_.screenshotAfter);
    d->setRenderBackend(backend_.get());
    backend_->invalidate();
    d->frame(0);
    std::string error;
    if (!backend_->takeRendered()) {
      std::fprintf(stderr, "allotment: nothing was drawn (is the frame loop stopped?)\n");
      return 1;
    }
    if (!backend_->saveScreenshot(o_.screenshot, error)) {
      std::fprintf(stderr, "allotment: %s\n", error.c_str());
      return 1;
    }
    SDL_RenderPresent(renderer_);
    log::info("screenshot %s at %.3f s, %zu draw calls", o_.screenshot.c_str(), d->nowSeconds(),
              backend_->lastFrame().drawCalls);
    return 0;
  }

  Vec2 toDesign(int x, int y) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    float px = float(x) * float(pw) / float(std::max(1, ww));
    float py = float(y) * float(ph) / float(std::max(1, wh));
    // The same rule as the renderer's, then into the running scene's own
    // coordinates (it is drawn centred when the window changed under it).
    float scale = Director::fitDesign(float(std::max(1, pw)), float(std::max(1, ph))).scale;
    Vec2 offset = Director::getInstance()->getSceneOffset();
    return Vec2(px / scale - offset.x, (float(ph) - py) / scale - offset.y);
  }

  void background() {
    if (inBackground_) return;
    inBackground_ = true;
    if (touching_) {
      touching_ = false;
      Director::getInstance()->getEventDispatcher()->injectTouchCancelled(0, lastTouch_);
    }
    app_.applicationDidEnterBackground();
    Audio::instance().pauseAll();
  }

  void foreground() {
    if (!inBackground_) return;
    inBackground_ = false;
    Audio::instance().resumeAll();
    app_.applicationWillEnterForeground();
    last_ = SDL_GetPerformanceCounter();  // the time away is not one long frame
  }

  static KeyCode keyOf(SDL_Keycode k) {
    switch (k) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER: return KeyCode::Enter;
      case SDLK_SPACE: return KeyCode::Space;
      case SDLK_LEFT: return KeyCode::Left;
      case SDLK_RIGHT: return KeyCode::Right;
      case SDLK_UP: return KeyCode::Up;
      case SDLK_DOWN: return KeyCode::Down;
      case SDLK_MENU: return KeyCode::Menu;
      default: return KeyCode::Unknown;
    }
  }

  // False when the program should end.
  bool handle(const SDL_Event& e) {
    EventDispatcher* input = Director::getInstance()->getEventDispatcher();
    switch (e.type) {
      case SDL_QUIT: return false;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: return false;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            backend_->invalidate();
            break;
          case SDL_WINDOWEVENT_EXPOSED: backend_->invalidate(); break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST: background(); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED: foreground(); break;
          default: break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: backend_->invalidate(); break;
      case SDL_APP_WILLENTERBACKGROUND: background(); break;
      case SDL_APP_DIDENTERFOREGROUND: foreground(); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !touching_ && !inBackground_) {
          touching_ = true;
          lastTouch_ = toDesign(e.button.x, e.button.y);
          SDL_CaptureMouse(SDL_TRUE);
          input->injectTouchBegan(0, lastTouch_);
        }
        break;
      case SDL_MOUSEMOTION:
        if (touching_) {
          lastTouch_ = toDesign(e.motion.x, e.motion.y);
          input->injectTouchMoved(0, lastTouch_);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && touching_) {
          touching_ = false;
          SDL_CaptureMouse(SDL_FALSE);
          lastTouch_ = toDesign(e.button.x, e.button.y);
          input->injectTouchEnded(0, lastTouch_);
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_AC_BACK)
          input->injectBackKey();
        else if (KeyCode k = keyOf(e.key.keysym.sym); k != KeyCode::Unknown)
          input->injectKeyPressed(k);
        break;
      case SDL_KEYUP:
        if (KeyCode k = keyOf(e.key.keysym.sym); k != KeyCode::Unknown) input->injectKeyReleased(k);
        break;
      default: break;
    }
    return true;
  }

  int loop() {
    Director* d = Director::getInstance();
    const double freq = double(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
    for (;;) {
      SDL_Event e;
      bool running = true;
      while (running && SDL_PollEvent(&e)) running = handle(e);
      if (!running || d->isQuitRequested()) break;

      Uint64 now = SDL_GetPerformanceCounter();
      double dt = double(now - last_) / freq;
      last_ = now;
      d->frame(std::min(dt, 0.25));  // a stall is not a jump in the game's time
      // A frame equal to the one on screen is neither drawn nor presented.
      const bool presented = backend_->takeRendered();
      if (presented) {
        SDL_RenderPresent(renderer_);
        noteSceneShown();
      }

      // Without vsync, in the background, or when nothing was presented (so
      // vsync did not wait), hold the loop to the frame interval.
      double spent = double(SDL_GetPerformanceCounter() - now) / freq;
      double interval = d->getAnimationInterval();
      if ((!vsync_ || inBackground_ || !presented) && spent < interval)
        SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
    }
    return 0;
  }

  // One log line when a new scene is first on screen, stamped with the
  // system's monotonic clock, so that a start-up benchmark outside the
  // program can tell how long each screen took to appear.
  void noteSceneShown() {
    const Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == shownScene_) return;
    shownScene_ = scene;
    if (!scene) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    log::info("on screen: %s at monotonic %.3f ms", scene->getName().empty() ? "Scene" : scene->getName().c_str(),
              now.tv_sec * 1e3 + now.tv_nsec / 1e6);
  }

  void shutdown() {
    Director* d = Director::getInstance();
    d->setRenderBackend(nullptr);
    // Textures still held by nodes must not touch the renderer once it is gone.
    TextureCache::instance().setUploader(nullptr);
    Audio::instance().closeDevice();
    Label::clearFontCaches();
    if (TTF_WasInit()) TTF_Quit();
    checkLeaksWhileDriversAreLoaded();
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    gWindow = nullptr;
    setWindowTitleShower(nullptr);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
  }

  Application& app_;
  const WindowOptions& o_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderBackend> backend_;
  bool vsync_ = false;
  bool inBackground_ = false;
  bool touching_ = false;
  Vec2 lastTouch_;
  const Scene* shownScene_ = nullptr;  // compared only, never used
  Uint64 last_ = 0;
};

}  // namespace

int runWindow(Application& app, const WindowOptions& options) {
  WindowLoop loop(app, options);
  return loop.run();
}

}  // namespace engine
