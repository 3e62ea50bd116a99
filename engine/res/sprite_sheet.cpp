#include "engine/res/sprite_sheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/res/plist.h"

namespace engine {

namespace {

// A number of a few plain digits, as most frame numbers are, read without
// strtod: a sign, one to nine digits, then a brace, a comma, a blank or the
// end, which strtod reads to exactly this double (-0 too). Anything else
// leaves `*stop` null for strtod.
double wholeNumber(const char* p, const char* end, const char** stop) {
  *stop = nullptr;
  const bool negative = p < end && *p == '-';
  const char* q = negative ? p + 1 : p;
  long digits = 0;
  const char* first = q;
  while (q < end && *q >= '0' && *q <= '9' && q - first < 10) digits = digits * 10 + (*q++ - '0');
  if (q == first || q - first > 9) return 0;
  if (q < end && *q != ',' && *q != '}' && *q != ' ' && *q != '\t') return 0;
  *stop = q;
  return negative ? -static_cast<double>(digits) : static_cast<double>(digits);
}

// Reads count numbers from text made of braces, commas and blanks only.
// The text ends at `end`, where no number may go on (a NUL or a '<').
bool braceNumbers(const char* p, const char* end, double* out, int count, int depthExpected) {
  int n = 0, depth = 0, maxDepth = 0;
  while (p < end) {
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
      const char* stop = nullptr;
      double d = wholeNumber(p, end, &stop);
      if (!stop) d = std::strtod(p, const_cast<char**>(&stop));
      if (stop == p || stop > end || !std::isfinite(d) || n >= count) return false;
      out[n++] = d;
      p = stop;
    }
  }
  return depth == 0 && n == count && maxDepth == depthExpected;
}

bool braceNumbers(const std::string& text, double* out, int count, int depthExpected) {
  return braceNumbers(text.c_str(), text.c_str() + text.size(), out, count, depthExpected);
}

// Frame places and sizes are whole points in an atlas no picture loader can
// exceed; anything beyond this is not a frame, and refusing it here keeps
// every later sum far inside an int.
constexpr double kMaxAtlasPoints = 1 << 20;

bool inAtlasRange(double d) { return d >= -kMaxAtlasPoints && d <= kMaxAtlasPoints; }

// A frame from its numbers (frame rectangle, offset, untrimmed size) in
// `sheet`'s atlas; false with what is wrong with it.
bool makeFrame(const double r[4], const double off[2], const double src[2], bool rotated, const SpriteSheet& sheet,
               SheetFrame* out, std::string* why) {
  bool inRange = true;
  for (double d : {r[0], r[1], r[2], r[3], off[0], off[1], src[0], src[1]}) inRange = inRange && inAtlasRange(d);
  if (!inRange) {
    *why = "a number of the frame lies beyond " + std::to_string(static_cast<int>(kMaxAtlasPoints)) + " points";
    return false;
  }
  SheetFrame& sf = *out;
  sf.x = static_cast<int>(r[0]);
  sf.y = static_cast<int>(r[1]);
  sf.width = static_cast<int>(r[2]);
  sf.height = static_cast<int>(r[3]);
  sf.rotated = rotated;
  sf.offsetX = static_cast<float>(off[0]);
  sf.offsetY = static_cast<float>(off[1]);
  sf.sourceWidth = static_cast<int>(src[0]);
  sf.sourceHeight = static_cast<int>(src[1]);
  if (sf.width <= 0 || sf.height <= 0 || sf.sourceWidth <= 0 || sf.sourceHeight <= 0) {
    *why = "zero or negative size";
    return false;
  }
  if (sf.x < 0 || sf.y < 0) {
    *why = "negative place in the atlas";
    return false;
  }
  int64_t regionW = sf.rotated ? sf.height : sf.width, regionH = sf.rotated ? sf.width : sf.height;
  if (sheet.width > 0 && (sf.x + regionW > sheet.width || sf.y + regionH > sheet.height)) {
    *why = "reaches outside the " + std::to_string(sheet.width) + " x " + std::to_string(sheet.height) + " atlas";
    return false;
  }
  return true;
}

// The folder of a list's name, with its slash ("plist/" of "plist/a.plist").
std::string folderOf(const std::string& fileName) {
  size_t slash = fileName.find_last_of('/');
  return slash == std::string::npos ? "" : fileName.substr(0, slash + 1);
}

bool goodAtlasSize(const double size[2]) {
  return size[0] >= 1 && size[1] >= 1 && inAtlasRange(size[0]) && inAtlasRange(size[1]);
}

}  // namespace

bool parseBraceRect(const std::string& text, double out[4]) { return braceNumbers(text, out, 4, 2); }
bool parseBracePair(const std::string& text, double out[2]) { return braceNumbers(text, out, 2, 1); }

LoadResult<SpriteSheet> parseSpriteSheet(const Value& plist, const std::string& fileName) {
  if (!plist["frames"].isDict()) return LoadError{fileName, 0, "frames", "not a frame list: no \"frames\" dict"};
  SpriteSheet sheet;
  sheet.file = fileName;
  const Value& meta = plist["metadata"];
  std::string tex = meta["textureFileName"].asString();
  if (tex.empty()) tex = meta["realTextureFileName"].asString();
  if (!tex.empty()) sheet.textureFile = folderOf(fileName) + tex;
  double size[2];
  if (meta.has("size")) {
    if (!parseBracePair(meta["size"].asString(), size) || !goodAtlasSize(size))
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
    SheetFrame sf;
    std::string why;
    if (!makeFrame(r, off, src, f["rotated"].asBool(false), sheet, &sf, &why)) {
      bad(why);
      continue;
    }
    sf.name = name;
    sheet.frames.push_back(std::move(sf));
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

namespace {

// The frame lists the content tools write, read in one pass over the text.
// Only what the general reader (plist.h) takes in the same way is taken:
// the optional XML declaration and document type, then <plist> holding a
// <dict> of keys and values, each value a dict, a <string> or <key> text
// without '<' or '&', an <integer> of plain digits, <true/> or <false/>,
// with blanks between elements and no key twice in a dict. Any other
// text is refused, and then the general reader reads it.
class PlainList {
 public:
  struct Frame {
    std::string_view name, frame, offset, sourceSize;
    bool hasOffset = false, hasSourceSize = false, rotated = false;
  };
  std::vector<Frame> frames;
  bool hasFrames = false, hasMeta = false;
  std::string_view texture, realTexture, size;
  bool hasTexture = false, hasRealTexture = false, hasSize = false;

  explicit PlainList(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool read() {
    // Characters the general reader changes (entities, line ends) or that
    // end its texts early are refused outright. (A byte-order mark is not
    // what a list starts with here, so it is refused as well.)
    for (char c : {'&', '\r', '\0'})
      if (std::memchr(p_, c, size_t(end_ - p_))) return false;
    skip("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");  // only at the very start
    blanks();
    if (skip("<!DOCTYPE plist ")) {
      int quotes = 0;
      while (p_ < end_ && *p_ != '>' && *p_ != '<' && *p_ != '[') quotes += *p_++ == '"';
      if (quotes % 2 || !skip(">")) return false;
      blanks();
    }
    if (!skip("<plist version=\"1.0\">") && !skip("<plist>")) return false;
    blanks();
    if (!skip("<dict>")) return false;
    Keys keys;
    for (;;) {
      blanks();
      if (skip("</dict>")) break;
      std::string_view key;
      if (!readKey(&key) || !keys.add(key)) return false;
      blanks();
      bool ok = key == "frames" ? readFrames() : key == "metadata" ? readMeta() : skipValue(1);
      if (!ok) return false;
    }
    blanks();
    if (!skip("</plist>")) return false;
    blanks();
    return p_ == end_;
  }

 private:
  static constexpr int kMaxDepth = 8;

  // The keys of one dict so far.
  struct Keys {
    std::vector<std::string_view> seen;
    bool add(std::string_view key) {
      if (std::find(seen.begin(), seen.end(), key) != seen.end()) return false;
      seen.push_back(key);
      return true;
    }
  };

  void blanks() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n')) ++p_;
  }
  bool skip(std::string_view s) {
    if (size_t(end_ - p_) < s.size() || std::memcmp(p_, s.data(), s.size()) != 0) return false;
    p_ += s.size();
    return true;
  }
  // Text up to the closing tag `close`; no element inside.
  bool textUntil(std::string_view close, std::string_view* text) {
    const char* start = p_;
    const void* open = std::memchr(p_, '<', size_t(end_ - p_));
    p_ = open ? static_cast<const char*>(open) : end_;
    *text = std::string_view(start, size_t(p_ - start));
    return skip(close);
  }
  bool readKey(std::string_view* key) { return skip("<key>") && textUntil("</key>", key); }
  bool readString(std::string_view* text) { return skip("<string>") && textUntil("</string>", text); }
  bool readBool(bool* b) {
    if (skip("<true/>")) return *b = true;
    if (skip("<false/>")) return !(*b = false);
    return false;
  }

  // A value only checked.
  bool skipValue(int depth) {
    std::string_view text;
    bool b;
    if (readString(&text) || readBool(&b)) return true;
    if (skip("<integer>")) {
      const char* start = p_;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      return p_ > start && p_ - start <= 18 && skip("</integer>");
    }
    if (depth >= kMaxDepth || !skip("<dict>")) return false;
    Keys keys;
    for (;;) {
      blanks();
      if (skip("</dict>")) return true;
      std::string_view key;
      if (!readKey(&key) || !keys.add(key)) return false;
      blanks();
      if (!skipValue(depth + 1)) return false;
    }
  }

  // A dict whose keys `field` reads (1: read, -1: refused, 0: not one of
  // its own, checked only). With `keysChecked` the caller tells a key given
  // twice (a long dict, sorted afterwards).
  template <class Field>
  bool readDict(int depth, bool keysChecked, const Field& field) {
    if (!skip("<dict>")) return false;
    Keys keys;
    for (;;) {
      blanks();
      if (skip("</dict>")) return true;
      std::string_view key;
      if (!readKey(&key) || (!keysChecked && !keys.add(key))) return false;
      blanks();
      int taken = field(key);
      if (taken < 0 || (taken == 0 && !skipValue(depth + 1))) return false;
    }
  }

  bool readFrames() {
    hasFrames = true;
    return readDict(1, true, [this](std::string_view name) {
      Frame f;
      f.name = name;
      const bool ok = readDict(2, false, [this, &f](std::string_view key) {
        if (key == "frame") return readString(&f.frame) ? 1 : -1;
        if (key == "offset") return (f.hasOffset = readString(&f.offset)) ? 1 : -1;
        if (key == "sourceSize") return (f.hasSourceSize = readString(&f.sourceSize)) ? 1 : -1;
        if (key == "rotated") return readBool(&f.rotated) ? 1 : -1;
        return 0;
      });
      if (!ok) return -1;
      frames.push_back(f);
      return 1;
    });
  }

  bool readMeta() {
    hasMeta = true;
    return readDict(1, false, [this](std::string_view key) {
      if (key == "textureFileName") return (hasTexture = readString(&texture)) ? 1 : -1;
      if (key == "realTextureFileName") return (hasRealTexture = readString(&realTexture)) ? 1 : -1;
      if (key == "size") return (hasSize = readString(&size)) ? 1 : -1;
      return 0;
    });
  }

  const char* p_;
  const char* end_;
};

bool pairOf(std::string_view text, double out[2]) { return braceNumbers(text.data(), text.data() + text.size(), out, 2, 1); }

}  // namespace

bool readPlainSpriteSheet(std::string_view text, const std::string& fileName, SpriteSheet* out) {
  PlainList list(text);
  if (!list.read() || !list.hasFrames) return false;
  SpriteSheet sheet;
  sheet.file = fileName;
  std::string_view tex = list.texture;
  if (tex.empty()) tex = list.realTexture;
  if (!tex.empty()) sheet.textureFile = folderOf(fileName) + std::string(tex);
  if (list.hasSize) {
    double size[2];
    if (!pairOf(list.size, size) || !goodAtlasSize(size)) return false;
    sheet.width = static_cast<int>(size[0]);
    sheet.height = static_cast<int>(size[1]);
  }
  // In name order, as the general reader's dict gives them; a name twice
  // was refused above.
  std::sort(list.frames.begin(), list.frames.end(),
            [](const PlainList::Frame& a, const PlainList::Frame& b) { return a.name < b.name; });
  for (size_t i = 1; i < list.frames.size(); ++i)
    if (list.frames[i].name == list.frames[i - 1].name) return false;
  sheet.frames.reserve(list.frames.size());
  std::string why;
  for (const PlainList::Frame& f : list.frames) {
    double r[4], off[2] = {0, 0}, src[2];
    if (!braceNumbers(f.frame.data(), f.frame.data() + f.frame.size(), r, 4, 2)) return false;
    if (f.hasOffset && !pairOf(f.offset, off)) return false;
    if (f.hasSourceSize) {
      if (!pairOf(f.sourceSize, src)) return false;
    } else {
      src[0] = r[2];
      src[1] = r[3];
    }
    SheetFrame sf;
    if (!makeFrame(r, off, src, f.rotated, sheet, &sf, &why)) return false;
    sf.name = std::string(f.name);
    sheet.frames.push_back(std::move(sf));
  }
  *out = std::move(sheet);
  return true;
}

LoadResult<SpriteSheet> readSpriteSheetFile(const std::string& name) {
  auto plist = readPlistFile(name);
  if (!plist) return plist.error();
  return parseSpriteSheet(plist.value(), name);
}

}  // namespace engine
