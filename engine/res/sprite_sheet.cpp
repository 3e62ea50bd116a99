#include "engine/res/sprite_sheet.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/res/plist.h"

namespace engine {

namespace {

// Reads count numbers from text made of braces, commas and blanks only.
bool braceNumbers(const std::string& text, double* out, int count, int depthExpected) {
  int n = 0, depth = 0, maxDepth = 0;
  const char* p = text.c_str();
  while (*p) {
    char c = *p;
    if (c == '{') {
      maxDepth = std::max(maxDepth, ++depth);
      ++p;
    } else if (c == '}') {
      if (--depth < 0) return false;
      ++p;
    } else if (c == ',' || c == ' ' || c == '\t') {
      ++p;
    } else {
      char* end = nullptr;
      double d = std::strtod(p, &end);
      if (end == p || !std::isfinite(d) || n >= count) return false;
      out[n++] = d;
      p = end;
    }
  }
  return depth == 0 && n == count && maxDepth == depthExpected;
}

// Frame places and sizes are whole points in an atlas no picture loader can
// exceed; anything beyond this is not a frame, and refusing it here keeps
// every later sum far inside an int.
constexpr double kMaxAtlasPoints = 1 << 20;

bool inAtlasRange(double d) { return d >= -kMaxAtlasPoints && d <= kMaxAtlasPoints; }

}  // namespace

bool parseBraceRect(const std::string& text, double out[4]) { return braceNumbers(text, out, 4, 2); }
bool parseBracePair(const std::string& text, double out[2]) { return braceNumbers(text, out, 2, 1); }

LoadResult<SpriteSheet> parseSpriteSheet(const Value& plist, const std::string& fileName) {
  if (!plist["frames"].isDict()) return LoadError{fileName, 0, "frames", "not a frame list: no \"frames\" dict"};
  SpriteSheet sheet;
  sheet.file = fileName;
  const Value& meta = plist["metadata"];
  size_t slash = fileName.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : fileName.substr(0, slash + 1);
  std::string tex = meta["textureFileName"].asString();
  if (tex.empty()) tex = meta["realTextureFileName"].asString();
  if (!tex.empty()) sheet.textureFile = folder + tex;
  double size[2];
  if (meta.has("size")) {
    if (!parseBracePair(meta["size"].asString(), size) || size[0] < 1 || size[1] < 1 || !inAtlasRange(size[0]) ||
        !inAtlasRange(size[1]))
      return LoadError{fileName, 0, "metadata/size", "\"" + meta["size"].asString() + "\" is not a size {w,h}"};
    sheet.width = static_cast<int>(size[0]);
    sheet.height = static_cast<int>(size[1]);
  }
  for (const auto& entry : plist["frames"].dict()) {
    const std::string& name = entry.first;  // named, not bound: lambdas may not capture a binding in C++17
    const Value& f = entry.second;
    auto bad = [&](const std::string& message) {
      sheet.frameErrors.push_back(LoadError{fileName, 0, "frame \"" + name + "\"", message});
    };
    double r[4], off[2] = {0, 0}, src[2];
    if (!f.isDict()) {
      bad("is not a dict");
      continue;
    }
    if (!parseBraceRect(f["frame"].asString(), r)) {
      bad("frame \"" + f["frame"].asString() + "\" is not a rectangle {{x,y},{w,h}}");
      continue;
    }
    if (f.has("offset") && !parseBracePair(f["offset"].asString(), off)) {
      bad("offset \"" + f["offset"].asString() + "\" is not a pair {x,y}");
      continue;
    }
    if (!parseBracePair(f["sourceSize"].asString(), src)) {
      // An untrimmed frame may leave it out: the frame's own size.
      if (f.has("sourceSize")) {
        bad("sourceSize \"" + f["sourceSize"].asString() + "\" is not a size {w,h}");
        continue;
      }
      src[0] = r[2];
      src[1] = r[3];
    }
    bool inRange = true;
    for (double d : {r[0], r[1], r[2], r[3], off[0], off[1], src[0], src[1]}) inRange = inRange && inAtlasRange(d);
    if (!inRange) {
      bad("a number of the frame lies beyond " + std::to_string(static_cast<int>(kMaxAtlasPoints)) + " points");
      continue;
    }
    SheetFrame sf;
    sf.name = name;
    sf.x = static_cast<int>(r[0]);
    sf.y = static_cast<int>(r[1]);
    sf.width = static_cast<int>(r[2]);
    sf.height = static_cast<int>(r[3]);
    sf.rotated = f["rotated"].asBool(false);
    sf.offsetX = static_cast<float>(off[0]);
    sf.offsetY = static_cast<float>(off[1]);
    sf.sourceWidth = static_cast<int>(src[0]);
    sf.sourceHeight = static_cast<int>(src[1]);
    if (sf.width <= 0 || sf.height <= 0 || sf.sourceWidth <= 0 || sf.sourceHeight <= 0) {
      bad("zero or negative size");
      continue;
    }
    if (sf.x < 0 || sf.y < 0) {
      bad("negative place in the atlas");
      continue;
    }
    int64_t regionW = sf.rotated ? sf.height : sf.width, regionH = sf.rotated ? sf.width : sf.height;
    if (sheet.width > 0 && (sf.x + regionW > sheet.width || sf.y + regionH > sheet.height)) {
      bad("reaches outside the " + std::to_string(sheet.width) + " x " + std::to_string(sheet.height) + " atlas");
      continue;
    }
    sheet.frames.push_back(sf);
  }
  return sheet;
}

bool scanSheetKeys(std::string_view text, std::vector<std::string_view>& keys) {
  if (text.find('\r') != std::string_view::npos || text.find('\0') != std::string_view::npos) return false;
  constexpr std::string_view open = "<key", close = "</key";
  size_t found = 0;
  for (size_t at = text.find(open); at != std::string_view::npos; at = text.find(open, at)) {
    at += open.size();
    if (at >= text.size()) return false;
    const char c = text[at];
    if (c != '>') {
      // Another element whose name starts alike ("<keys>") is no key; a key
      // with attributes or an empty one is beyond this scan.
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':') continue;
      return false;
    }
    const size_t start = at + 1;
    const size_t end = text.find('<', start);
    if (end == std::string_view::npos || text.compare(end, close.size(), close) != 0) return false;
    const std::string_view key = text.substr(start, end - start);
    if (key.find('&') != std::string_view::npos) return false;
    at = end;
    // Only a key whose value is a dict can name a frame (the frames' own
    // fields hold strings and booleans); a comment or the like in between
    // is beyond this scan.
    size_t value = end + close.size();
    while (value < text.size() && text[value] != '>') ++value;
    ++value;
    while (value < text.size() && (text[value] == ' ' || text[value] == '\t' || text[value] == '\n')) ++value;
    if (value + 1 >= text.size()) return false;
    if (text[value] == '<' && (text[value + 1] == '!' || text[value + 1] == '?')) return false;
    const size_t afterDict = value + 5;
    if (afterDict < text.size() && text.compare(value, 5, "<dict") == 0 &&
        std::strchr("> \t\n/", text[afterDict]) != nullptr)
      keys.push_back(key);
    ++found;
  }
  return found > 0;
}

LoadResult<SpriteSheet> readSpriteSheetFile(const std::string& name) {
  auto plist = readPlistFile(name);
  if (!plist) return plist.error();
  return parseSpriteSheet(plist.value(), name);
}

}  // namespace engine
