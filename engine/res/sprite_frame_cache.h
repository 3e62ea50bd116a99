#pragma once
// Frames of sprite sheets by name.
//
//   auto& frames = engine::SpriteFrameCache::instance();
//   frames.addSpriteFramesWithFile("plist/PepperBox.plist");   // loads the atlas now
//   frames.addSpriteFramesWithFile("plist/Eff.plist", texture); // an atlas loaded before
//   auto* s = engine::Sprite::createWithSpriteFrameName("pepper11.png");
//
// The frame-list format is docs/sprite-sheet-format.md. A bad frame is
// logged and skipped, the rest of the sheet is registered. A sheet whose
// atlas is missing (or registered against a null texture, as after a failed
// asynchronous load) still registers its frames: they draw as plain boxes
// of their size. Unknown frame names draw the placeholder (one log line).
// Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/texture.h"

namespace engine {

class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();

  // The atlas named in the list's metadata (or the list's name with .png).
  bool addSpriteFramesWithFile(const std::string& plist);
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  bool addSpriteFramesWithFile(const std::string& plist, const std::shared_ptr<Texture>& texture);
  // True when the list was read (even if some frames were bad).
  bool isSheetLoaded(const std::string& plist) const { return sheets_.count(plist) != 0; }

  std::optional<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
  bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
  // Frames of one sheet, in name order.
  std::vector<std::string> frameNamesOf(const std::string& plist) const;

  void addSpriteFrame(const SpriteFrame& frame, const std::string& name);
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeAll();
  size_t frameCount() const { return frames_.size(); }

 private:
  SpriteFrameCache() = default;
  bool add(const std::string& plist, const std::shared_ptr<Texture>* texture, const std::string* textureFile);

  std::unordered_map<std::string, SpriteFrame> frames_;
  std::unordered_map<std::string, std::string> owner_;      // frame -> the list it came from
  std::map<std::string, std::vector<std::string>> sheets_;  // list -> its frame names
};

}  // namespace engine
