#pragma once
// The armatures the play field shows (the two characters, the hammer, the
// pushing hand), made by name. The loading screen registers their files at
// start; a play field opened without it (the headless driver, tests)
// registers the one it needs on first use, so it still looks and times the same.
//
//   engine::Armature* thief = createArmature("huaijuese");
#include <string>

namespace engine {
class Armature;
}

engine::Armature* createArmature(const std::string& name);
