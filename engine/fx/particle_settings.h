// Emitter settings read from a property list (docs/particle-format.md).
//
//   engine::ParticleSettings s;
//   std::string error;
//   if (!engine::particleSettingsFromPlist(value, s, error)) log(error);
#pragma once

#include <string>

#include "engine/fx/particle_sim.h"
#include "engine/res/value.h"

namespace engine {

// Fills `out` from an emitter dictionary; keys not present keep their
// defaults, unknown keys are ignored. False with `error` set when a known key
// has a value of the wrong kind (a word where a number belongs, an array of
// the wrong length, an unknown mode or blend, a negative maximum).
bool particleSettingsFromPlist(const Value& dict, ParticleSettings& out, std::string& error);

// Reads and checks an emitter file found through the search paths.
bool loadParticleFile(const std::string& file, ParticleSettings& out, std::string& error);

}  // namespace engine
