#include "engine/res/sprite_frame_cache.h"

#include "engine/res/res_log.h"
#include "engine/res/sprite_sheet.h"
#include "engine/res/texture_cache.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache cache;
  return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return add(plist, nullptr, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  return add(plist, nullptr, &textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::shared_ptr<Texture>& texture) {
  return add(plist, &texture, nullptr);
}

bool SpriteFrameCache::add(const std::string& plist, const std::shared_ptr<Texture>* given,
                           const std::string* textureFile) {
  auto sheet = readSpriteSheetFile(plist);
  if (!sheet) {
    resLogOnce("sheet:" + plist, "sprite sheet: " + sheet.error().text());
    return false;
  }
  for (const auto& e : sheet.value().frameErrors) resLogOnce("sheet:" + e.text(), "sprite sheet: " + e.text());

  std::shared_ptr<Texture> texture;
  if (given) {
    texture = *given;
    if (!texture) resLogOnce("sheet-tex:" + plist, "sprite sheet " + plist + ": no picture; frames draw as boxes");
  } else {
    std::string file = textureFile ? *textureFile : sheet.value().textureFile;
    if (file.empty()) {
      file = plist;
      size_t dot = file.find_last_of('.');
      if (dot != std::string::npos) file.erase(dot);
      file += ".png";
    }
    texture = TextureCache::instance().addImage(file);  // logs when missing
  }

  removeSpriteFramesFromFile(plist);
  auto& names = sheets_[plist];
  for (const SheetFrame& f : sheet.value().frames) {
    SpriteFrame frame;
    frame.texture = texture;
    frame.name = f.name;
    frame.rotated = f.rotated;
    // As stored in the atlas: a rotated frame's region is turned.
    frame.rect = f.rotated ? Rect(float(f.x), float(f.y), float(f.height), float(f.width))
                           : Rect(float(f.x), float(f.y), float(f.width), float(f.height));
    frame.offset = Vec2(f.offsetX, f.offsetY);
    frame.originalSize = Size(float(f.sourceWidth), float(f.sourceHeight));
    frames_[f.name] = frame;
    owner_[f.name] = plist;
    names.push_back(f.name);
  }
  picturesChanged();
  return true;
}

std::optional<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  if (it == frames_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> SpriteFrameCache::frameNamesOf(const std::string& plist) const {
  auto it = sheets_.find(plist);
  return it == sheets_.end() ? std::vector<std::string>{} : it->second;
}

void SpriteFrameCache::addSpriteFrame(const SpriteFrame& frame, const std::string& name) {
  frames_[name] = frame;
  owner_.erase(name);
  picturesChanged();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  auto it = sheets_.find(plist);
  if (it == sheets_.end()) return;
  for (const auto& n : it->second) {
    // A frame of the same name from a later sheet stays.
    auto o = owner_.find(n);
    if (o == owner_.end() || o->second != plist) continue;
    owner_.erase(o);
    frames_.erase(n);
  }
  sheets_.erase(it);
  picturesChanged();
}

void SpriteFrameCache::removeAll() {
  frames_.clear();
  picturesChanged();
  owner_.clear();
  sheets_.clear();
}

}  // namespace engine
