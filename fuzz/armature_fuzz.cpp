// Armatures: any text read as an armature file.
#include "engine/fx/armature_data.h"
#include "fuzz/fuzz_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::ArmatureData armature;
  std::string error;
  (void)engine::parseArmature(fuzz::text(data, size), "fuzz", armature, error);
  return 0;
}
