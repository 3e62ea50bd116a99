// Particle emitters: a property list read as an emitter's settings.
#include "engine/fx/particle_settings.h"
#include "engine/res/plist.h"
#include "fuzz/fuzz_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto plist = engine::parsePlist(fuzz::text(data, size), "particle/fuzz.plist");
  if (!plist.ok()) return 0;
  engine::ParticleSettings settings;
  std::string error;
  (void)engine::particleSettingsFromPlist(plist.value(), settings, error);
  return 0;
}
