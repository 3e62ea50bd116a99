/*
 * Turns a JSON description into ArmatureData and finds movements in it. parseArmature() lets
 * through only descriptions with at least one movement, at least one frame in each, ticks of 1 or
 * more and an fps from 1 to 1000; the player indexes and divides on the strength of that. Optional
 * members that are absent keep the defaults of the structs, and members it does not look up are
 * ignored. Reading stops at the first error, which may leave `out` partly filled.
 */
#include "engine/fx/armature_data.h"

#include <cmath>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace engine {

// Names need not be unique or even present: the first match wins, and a later movement of the same
// name can be reached only by its index.
int ArmatureData::indexOf(const std::string& movement) const {
  for (size_t i = 0; i < movements.size(); ++i)
    if (movements[i].name == movement) return int(i);
  return -1;
}

long long ArmatureData::durationMicros(int index) const {
  if (index < 0 || index >= int(movements.size()) || fps <= 0) return 0;
  // For example, 10 ticks at 24 fps give 416667.
  return std::llround(movements[index].totalTicks * 1e6 / fps);
}

namespace {

// An absent member counts as success and leaves `out` as it was, so callers put the default there
// first. `where` opens the message, to tell which movement and frame is meant.
bool number(const rapidjson::Value& obj, const char* key, float& out, std::string& error, const std::string& where) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return true;
  if (!it->value.IsNumber()) {
    error = where + ": '" + key + "' must be a number";
    return false;
  }
  out = it->value.GetFloat();
  return true;
}

// `present` is set when the pair is found but not cleared when it is absent, so the caller starts
// it at false. Both elements are checked before either is stored.
bool pair(const rapidjson::Value& obj, const char* key, float& a, float& b, bool& present, std::string& error) {
  auto it = obj.FindMember(key);
  if (it == obj.MemberEnd()) return true;
  const auto& v = it->value;
  if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) {
    error = std::string("'") + key + "' must be an array of two numbers";
    return false;
  }
  a = v[0].GetFloat();
  b = v[1].GetFloat();
  present = true;
  return true;
}

}  // namespace

bool parseArmature(const std::string& json, const std::string& fallbackName, ArmatureData& out, std::string& error) {
  // Starts from the defaults, so nothing of an earlier description in `out` survives.
  out = ArmatureData{};
  rapidjson::Document doc;
  doc.Parse(json.c_str(), json.size());
  if (doc.HasParseError()) {
    error = "not JSON (at byte " + std::to_string(doc.GetErrorOffset()) + ": " +
            rapidjson::GetParseError_En(doc.GetParseError()) + ")";
    return false;
  }
  // The comma operator stores the message and then yields false, which is what is returned. The
  // checks below use the same form.
  if (!doc.IsObject()) return error = "the description must be a JSON object", false;
  out.name = fallbackName;
  if (auto it = doc.FindMember("armature"); it != doc.MemberEnd()) {
    if (!it->value.IsString() || it->value.GetStringLength() == 0)
      return error = "'armature' must be a non-empty string", false;
    out.name = it->value.GetString();
  }
  if (!number(doc, "fps", out.fps, error, "armature")) return false;
  // Stated as the range that is allowed and then negated, so that a NaN, which fails every
  // comparison, would be refused too.
  if (!(out.fps >= 1 && out.fps <= 1000)) return error = "'fps' must be 1 to 1000", false;
  // The anchor needs no presence flag, since its default of 0.5, 0.5 serves when it is absent.
  bool dummy = false;
  if (!pair(doc, "size", out.width, out.height, out.hasSize, error)) return false;
  if (!pair(doc, "anchor", out.anchorX, out.anchorY, dummy, error)) return false;
  auto movements = doc.FindMember("movements");
  if (movements == doc.MemberEnd() || !movements->value.IsArray() || movements->value.Empty())
    return error = "'movements' must be a non-empty array", false;
  for (const auto& m : movements->value.GetArray()) {
    // Counts the movements stored so far, so messages number from 0, as playWithIndex() does.
    std::string where = "movement " + std::to_string(out.movements.size());
    if (!m.IsObject()) return error = where + " must be an object", false;
    ArmatureMovement mv;
    if (auto it = m.FindMember("name"); it != m.MemberEnd()) {
      if (!it->value.IsString()) return error = where + ": 'name' must be a string", false;
      mv.name = it->value.GetString();
    }
    if (auto it = m.FindMember("loop"); it != m.MemberEnd()) {
      if (!it->value.IsBool()) return error = where + ": 'loop' must be true or false", false;
      mv.loop = it->value.GetBool();
    }
    auto frames = m.FindMember("frames");
    if (frames == m.MemberEnd() || !frames->value.IsArray() || frames->value.Empty())
      return error = where + ": 'frames' must be a non-empty array", false;
    for (const auto& f : frames->value.GetArray()) {
      std::string at = where + " frame " + std::to_string(mv.frames.size());
      if (!f.IsObject()) return error = at + " must be an object", false;
      ArmatureFrame fr;
      auto pic = f.FindMember("picture");
      if (pic == f.MemberEnd() || !pic->value.IsString() || pic->value.GetStringLength() == 0)
        return error = at + ": 'picture' must be a non-empty string", false;
      fr.picture = pic->value.GetString();
      if (auto it = f.FindMember("ticks"); it != f.MemberEnd()) {
        if (!it->value.IsInt() || it->value.GetInt() < 1)
          return error = at + ": 'ticks' must be a whole number of 1 or more", false;
        fr.ticks = it->value.GetInt();
      }
      // Read as a float, so fractions are accepted, then rounded to the nearest whole number:
      // 127.5 becomes 128.
      float opacity = 255;
      if (!number(f, "x", fr.x, error, at) || !number(f, "y", fr.y, error, at) ||
          !number(f, "scale", fr.scale, error, at) || !number(f, "rotation", fr.rotation, error, at) ||
          !number(f, "opacity", opacity, error, at))
        return false;
      if (opacity < 0 || opacity > 255) return error = at + ": 'opacity' must be 0 to 255", false;
      fr.opacity = int(std::lround(opacity));
      // Tested before adding, so the sum never exceeds 2^30 and cannot overflow an int. The
      // subtraction cannot overflow either, as ticks is at least 1.
      if (mv.totalTicks > (1 << 30) - fr.ticks) return error = where + " is too long", false;
      mv.totalTicks += fr.ticks;
      mv.frames.push_back(std::move(fr));
    }
    out.movements.push_back(std::move(mv));
  }
  return true;
}

}  // namespace engine
