#pragma once
// LoadingSceneTwo: the loading screen that stands between the start of the
// application and the first screen that takes input. It shows the garden
// with a progress bar, preloads 17 single pictures and the pictures of 14
// sprite sheets asynchronously and registers six armatures at once; when
// the 31st load has completed it opens level 1 directly on the very first
// run, and otherwise fades (0.5 s) to the level map.
//
//   engine::Director::getInstance()->runWithScene(LoadingSceneTwo::createScene());
//
// Completions arrive on the main thread in request order (the texture
// cache's promise), so the k-th sheet completion belongs to the k-th sheet.
// A picture that cannot be loaded still completes: the loading goes on with
// the placeholder picture (the cache logs its name once), so the screen
// never waits for ever. There is no other way out of it.
//
// preloadNow() makes the same registrations without a screen: the developer's
// shortcut straight into a level uses it so that the level finds the same
// sheets and armatures as after the loading screen. There the sheets are read,
// and their pictures and the single pictures loaded, when first used.

#include <chrono>
#include <memory>

#include "engine/core/layer.h"
#include "engine/core/scene.h"

namespace engine {
struct Texture;
namespace ui {
class ProgressTimer;
}
}  // namespace engine

class LoadingSceneTwo : public engine::Layer {
 public:
  static constexpr int kSheetCount = 14;
  static constexpr int kPictureCount = 17;
  static constexpr int kTotalToLoad = kPictureCount + kSheetCount;  // 31
  static constexpr int kSlotBytes = 50;
  static constexpr int kArmatureCount = 6;
  static constexpr float kDoneDelay = 0.25f;  // before the fade to the map
  static constexpr float kFadeSeconds = 0.5f;

  // The picture and the frame list of each sprite sheet, row for row.
  static char pngChar[kSheetCount][kSlotBytes];
  static char plistChar[kSheetCount][kSlotBytes];
  // The single pictures, in the order they are requested.
  static const char* const kPictures[kPictureCount];
  // The armatures: picture, frame list, description.
  struct ArmatureFiles {
    const char* picture;
    const char* frameList;
    const char* description;
  };
  static const ArmatureFiles kArmatures[kArmatureCount];

  // A new scene holding one new loading screen (empty when it failed).
  static engine::Scene* createScene();
  static LoadingSceneTwo* create();
  bool init() override;

  // Completion of a single picture, and of a sprite sheet's picture.
  void loadingCallBack(const std::shared_ptr<engine::Texture>& texture);
  void plistImageAsyncCallback(const std::shared_ptr<engine::Texture>& texture);
  // Fades to the level map.
  void loadingDone(float delay);

  // The progress bar's value for `loaded` completions: the integer part
  // of loaded / 31 * 100.
  static int percentFor(int loaded);
  int loadedCount() const { return loaded_; }
  engine::ui::ProgressTimer* progressBar() const { return bar_; }

  // Every sheet and armature registered at once (sheets read when first needed).
  static void preloadNow();

 protected:
  LoadingSceneTwo() = default;

 private:
  void buildScreen();
  void requestLoads();
  void progress();
  void leave();

  int loaded_ = 0;
  int sheetIndex_ = 0;
  std::chrono::steady_clock::time_point started_;  // for the log only
  engine::ui::ProgressTimer* bar_ = nullptr;
};
