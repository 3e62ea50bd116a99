/*
 * Lays the values of an emitter dictionary over the settings the caller passes in. Each Reader
 * method treats an absent key as success and leaves its target's value alone, so the caller's
 * values act as defaults. The long chain of reads stops at the first bad value, whose message is
 * then in `error`. Fields whose type or layout differs from the file's pass through locals and are
 * stored after the range checks, while the others are written directly, so a failure can leave the
 * settings partly changed.
 */
#include "engine/fx/particle_settings.h"

#include <cmath>

#include "engine/res/plist.h"

namespace engine {

namespace {

// Holds references only, so the dictionary and the error string must outlive it.
struct Reader {
  const Value& dict;
  std::string& error;

  bool number(const char* key, float& out) {
    const Value& v = dict[key];
    if (v.isNull()) return true;
    // NaN as the fallback tells text that is no number apart from a real 0.
    double d = v.asDouble(std::nan(""));
    // A number written as a string is accepted here, but not inside the arrays that numbers()
    // reads.
    if (!(v.isNumber() || v.isString()) || std::isnan(d)) {
      error = std::string("'") + key + "' must be a number, not " + v.describe();
      return false;
    }
    out = float(d);
    return true;
  }
  // A bad element is noticed only when its turn comes, after the ones before it have been stored.
  // Callers therefore pass a local array and copy it on success.
  bool numbers(const char* key, float* out, size_t count) {
    const Value& v = dict[key];
    if (v.isNull()) return true;
    if (!v.isArray() || v.size() != count) {
      error = std::string("'") + key + "' must be an array of " + std::to_string(count) + " numbers";
      return false;
    }
    for (size_t i = 0; i < count; ++i) {
      if (!v[i].isNumber()) {
        error = std::string("'") + key + "' must be an array of " + std::to_string(count) + " numbers";
        return false;
      }
      out[i] = v[i].asFloat();
    }
    return true;
  }
  bool colour(const char* key, ParticleColour& c) {
    // Starts from the present colour, so that an absent key writes the same values back.
    float v[4] = {c.r, c.g, c.b, c.a};
    if (!numbers(key, v, 4)) return false;
    c = ParticleColour{v[0], v[1], v[2], v[3]};
    return true;
  }
  // `isB` becomes true for the second word and false for the first; without the key it keeps what
  // the caller put there.
  bool word(const char* key, const char* a, const char* b, bool& isB) {
    const Value& v = dict[key];
    if (v.isNull()) return true;
    std::string s = v.asString();
    if (s == a)
      isB = false;
    else if (s == b)
      isB = true;
    else {
      error = std::string("'") + key + "' must be '" + a + "' or '" + b + "', not '" + s + "'";
      return false;
    }
    return true;
  }
};

}  // namespace

bool particleSettingsFromPlist(const Value& dict, ParticleSettings& s, std::string& error) {
  if (!dict.isDict()) {
    error = "an emitter file holds a dictionary";
    return false;
  }
  Reader r{dict, error};
  // Begins as the mode already set, so a file without "mode" does not change it.
  bool radius = s.mode == ParticleSettings::Mode::Radius;
  float maxParticles = float(s.maxParticles);
  float pv[2] = {s.positionVarianceX, s.positionVarianceY};
  float gravity[2] = {s.gravityX, s.gravityY};
  if (!r.word("mode", "gravity", "radius", radius) || !r.number("maxParticles", maxParticles) ||
      !r.number("duration", s.duration) || !r.number("emissionRate", s.emissionRate) || !r.number("life", s.life) ||
      !r.number("lifeVariance", s.lifeVariance) || !r.number("angle", s.angle) ||
      !r.number("angleVariance", s.angleVariance) || !r.numbers("positionVariance", pv, 2) ||
      !r.number("startSize", s.startSize) || !r.number("startSizeVariance", s.startSizeVariance) ||
      !r.number("endSize", s.endSize) || !r.number("endSizeVariance", s.endSizeVariance) ||
      !r.number("startSpin", s.startSpin) || !r.number("startSpinVariance", s.startSpinVariance) ||
      !r.number("endSpin", s.endSpin) || !r.number("endSpinVariance", s.endSpinVariance) ||
      !r.colour("startColour", s.startColour) || !r.colour("startColourVariance", s.startColourVariance) ||
      !r.colour("endColour", s.endColour) || !r.colour("endColourVariance", s.endColourVariance) ||
      !r.number("speed", s.speed) || !r.number("speedVariance", s.speedVariance) || !r.numbers("gravity", gravity, 2) ||
      !r.number("radialAccel", s.radialAccel) || !r.number("radialAccelVariance", s.radialAccelVariance) ||
      !r.number("tangentialAccel", s.tangentialAccel) ||
      !r.number("tangentialAccelVariance", s.tangentialAccelVariance) || !r.number("startRadius", s.startRadius) ||
      !r.number("startRadiusVariance", s.startRadiusVariance) || !r.number("endRadius", s.endRadius) ||
      !r.number("endRadiusVariance", s.endRadiusVariance) || !r.number("spinPerSecond", s.spinPerSecond) ||
      !r.number("spinPerSecondVariance", s.spinPerSecondVariance) ||
      !r.word("positionType", "free", "grouped", s.grouped) || !r.word("blend", "normal", "additive", s.additive))
    return false;
  // Checked while still a float, because converting one that is out of int's range is undefined.
  // The conversion below drops a fraction: 12.7 becomes 12.
  if (maxParticles < 0 || maxParticles > 100000) {
    error = "'maxParticles' must be 0 to 100000";
    return false;
  }
  // Bounds that keep one frame's work and the clock arithmetic finite.
  if (s.emissionRate > 1e6f) {
    error = "'emissionRate' must be at most 1000000 a second";
    return false;
  }
  if (s.life > 1e6f || s.lifeVariance > 1e6f || s.duration > 1e9f) {
    error = "'life', 'lifeVariance' and 'duration' must be at most 1000000 seconds";
    return false;
  }
  s.mode = radius ? ParticleSettings::Mode::Radius : ParticleSettings::Mode::Gravity;
  s.maxParticles = int(maxParticles);
  s.positionVarianceX = pv[0];
  s.positionVarianceY = pv[1];
  s.gravityX = gravity[0];
  s.gravityY = gravity[1];
  // The has() test keeps the caller's texture when the file names none.
  if (dict.has("texture")) s.texture = dict["texture"].asString();
  return true;
}

bool loadParticleFile(const std::string& file, ParticleSettings& out, std::string& error) {
  auto plist = readPlistFile(file);
  if (!plist.ok()) {
    error = plist.error().text();
    return false;
  }
  // These messages name only the key, so the file is put in front; a read error above is passed on
  // as it comes.
  if (!particleSettingsFromPlist(plist.value(), out, error)) {
    error = file + ": " + error;
    return false;
  }
  return true;
}

}  // namespace engine
