#pragma once
// The frame list of a sprite sheet (docs/sprite-sheet-format.md) read into
// plain data. The sprite-frame cache turns it into frames on a texture.
#include <string>
#include <string_view>
#include <vector>

#include "engine/res/load_result.h"
#include "engine/res/value.h"

namespace engine {

struct SheetFrame {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  // in the atlas as drawn (before rotation), top-left origin
  bool rotated = false;                     // stored a quarter turn clockwise: region is height x width
  float offsetX = 0, offsetY = 0;           // trimmed centre from untrimmed centre, y up
  int sourceWidth = 0, sourceHeight = 0;    // untrimmed size
};

struct SpriteSheet {
  std::string file;
  std::string textureFile;             // resolved against the frame list's folder; "" when absent
  int width = 0, height = 0;           // metadata size, 0 when absent
  std::vector<SheetFrame> frames;      // in name order
  std::vector<LoadError> frameErrors;  // bad frames, skipped
};

// An error for a file that is not a frame list at all (no "frames" dict);
// a bad single frame goes to frameErrors and the rest are kept.
LoadResult<SpriteSheet> parseSpriteSheet(const Value& plist, const std::string& fileName);
LoadResult<SpriteSheet> readSpriteSheetFile(const std::string& name);
// The frame list's text straight to a sheet: parsePlist and parseSpriteSheet
// in one pass, for lists written as the content tools write them (keys,
// dicts, strings, whole numbers and booleans; no comments, entities or
// attributes) whose every frame is good. False for anything else, which
// then takes the long way: for every text it reads, the sheet is the one
// the long way gives.
bool readPlainSpriteSheet(std::string_view text, const std::string& fileName, SpriteSheet* out);

// Every <key> text of a frame list whose value is a dict, without parsing
// it: the frame names are among them. False when the text holds something
// the scan cannot be sure of (an entity, a comment or an element inside a
// key, a comment before a key's value, a key with attributes, a carriage
// return, no key at all): then any name may be in the list.
bool scanSheetKeys(std::string_view text, std::vector<std::string_view>& keys);

// "{{x,y},{w,h}}" and "{x,y}"; false on malformed text.
bool parseBraceRect(const std::string& text, double out[4]);
bool parseBracePair(const std::string& text, double out[2]);

}  // namespace engine
