// Registering armatures from their three files: the sheet's picture and frame
// list, and the description.
#include "engine/core/log.h"
#include "engine/fx/armature.h"
#include "engine/res/file_utils.h"
#include "engine/res/sprite_frame_cache.h"

namespace engine {

namespace {
// "fx/lajiao.ExportJson" gives "lajiao". Only the last dot counts, so "a.b.json" gives "a.b".
std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}
}  // namespace

bool ArmatureLibrary::addFiles(const std::string& picture, const std::string& frameList,
                               const std::string& description) {
  SpriteFrameCache::instance().addSpriteFramesLater(frameList, picture);
  auto text = FileUtils::instance().readFile(description);
  if (!text.ok()) {
    log::error("armature: %s", text.error().text().c_str());
    return false;
  }
  // Parsed into a local and added only on success, so a broken description leaves an armature
  // already registered under that name in place.
  ArmatureData data;
  std::string error;
  // The file's base name is just the fallback: an "armature" member in the description takes
  // precedence.
  if (!parseArmature(text.value(), baseName(description), data, error)) {
    log::error("armature %s: %s", description.c_str(), error.c_str());
    return false;
  }
  add(data);
  return true;
}

}  // namespace engine
