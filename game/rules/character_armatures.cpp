// Armatures of the play field, registered on first use when the loading screen did not.
#include "game/rules/character_armatures.h"

#include "engine/fx/armature.h"

namespace {

// One armature's name, followed by its files in the order addFiles() takes them.
struct ArmatureFiles {
  const char* name;
  const char* picture;
  const char* frames;
  const char* description;
};

// An armature the loading screen has not registered can be made only if it is listed here. Names
// are compared exactly, including case.
constexpr ArmatureFiles kFiles[] = {
    {"lajiao", "plist/KernelGame_initLayer.png", "lajiao0.plist", "lajiao.ExportJson"},
    {"huaijuese", "plist/common.png", "huaijuese0.plist", "huaijuese.ExportJson"},
    {"chuizi", "animation/chuizi/chuizi0.png", "animation/chuizi/chuizi0.plist", "animation/chuizi/chuizi.ExportJson"},
    {"tuishou", "animation/tuishou/tuishou0.png", "animation/tuishou/tuishou0.plist",
     "animation/tuishou/tuishou.ExportJson"},
    {"NewAnimation", "animation/NewAnimation/NewAnimation0.png", "animation/NewAnimation/NewAnimation0.plist",
     "animation/NewAnimation/NewAnimation.ExportJson"},
};

}  // namespace

// Files are added only when the library does not know the name, so repeated calls do not load them
// again. An unlisted, unregistered name still reaches Armature::create().
engine::Armature* createArmature(const std::string& name) {
  auto& library = engine::ArmatureLibrary::instance();
  if (!library.find(name))
    for (const ArmatureFiles& f : kFiles)
      if (name == f.name) library.addFiles(f.picture, f.frames, f.description);
  return engine::Armature::create(name);
}
