// Armature descriptions (docs/armature-format.md): named movements made of
// frames of one sprite sheet. Plain data read from the JSON description; the
// Armature node (armature.h) plays it.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct ArmatureFrame {
  std::string picture;  // a sprite frame of the armature's sheet
  int ticks = 1;        // at least 1
  float x = 0, y = 0;   // offset of the picture's centre from the box centre
  float scale = 1;
  float rotation = 0;  // degrees, clockwise
  int opacity = 255;
};

struct ArmatureMovement {
  std::string name;
  bool loop = false;
  std::vector<ArmatureFrame> frames;  // never empty
  int totalTicks = 0;                 // sum of the frames' ticks
};

struct ArmatureData {
  std::string name;
  float fps = 60;
  bool hasSize = false;
  float width = 0, height = 0;
  float anchorX = 0.5f, anchorY = 0.5f;
  std::vector<ArmatureMovement> movements;

  // Index of the movement called `movement`, or -1.
  int indexOf(const std::string& movement) const;
  // Length of a movement in whole microseconds at speed 1 (rounded to nearest).
  long long durationMicros(int index) const;
};

// Reads a description. `fallbackName` names the armature when the document has
// no "armature" member (the file name without folder and extension). On failure
// returns false with a message in `error`.
bool parseArmature(const std::string& json, const std::string& fallbackName, ArmatureData& out, std::string& error);

}  // namespace engine
