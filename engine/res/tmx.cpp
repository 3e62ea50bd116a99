/*
 * Reads TMX map XML into a TmxMap and answers look-ups on the result. parseTmx and readTmxFile
 * meet in parseWithBase, where a TmxReader takes the map's attributes and properties, then all
 * tilesets, then layers and object groups in document order. The first fault ends the reading: a
 * LoadError is stored, false is passed up through every caller, and the partly filled map is
 * dropped. The look-ups rely on what the reader has checked, such as each layer holding exactly
 * width x height tiles.
 */
#include "engine/res/tmx.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "engine/res/file_utils.h"
#include "engine/res/xml_source.h"

namespace engine {

namespace {

using detail::XmlSource;

// Whether [start, start + length] shares some of [0, size]: a stretch must
// overlap it, a point (length 0) lie on it or on its edge.
bool meets(double start, double length, double size) {
  // With size 100, a stretch of length 10 starting at -10 only touches the edge and fails, while
  // one starting at -9 passes; a point at 100 passes.
  if (length <= 0) return start >= 0 && start <= size;
  return start < size && start + length > 0;
}

// A number attribute: absent -> def; present but not a finite number -> false.
bool numberAttr(const pugi::xml_node& node, const char* name, double def, double& out) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) {
    out = def;
    return true;
  }
  const char* s = a.value();
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an older value would look like a
  // failure here.
  errno = 0;
  double d = std::strtod(s, &end);
  while (*end == ' ') ++end;
  // Refuses an empty value, trailing text such as "12px", overflow, and the "nan" and "inf" that
  // strtod accepts. out is then left as it was.
  if (end == s || *end != '\0' || errno == ERANGE || !std::isfinite(d)) return false;
  out = d;
  return true;
}

Value numberValue(double d) {
  // 32.0 becomes the integer 32, while 32.5 stays a double. Below 9e15, just under 2^53, every
  // whole number is exact in a double and fits an int64_t.
  if (d == std::floor(d) && std::fabs(d) < 9e15) return Value(static_cast<int64_t>(d));
  return Value(d);
}

// Appends the decoded bytes to out. White space is skipped, and any other character outside the
// alphabet fails. The length is not checked here; readTileLayer tests that the bytes make whole
// tiles.
bool base64Decode(const std::string& in, std::string& out) {
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  unsigned buf = 0;
  int bits = 0;
  for (char c : in) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    // Padding ends the data; the fewer than 8 bits left over are dropped.
    if (c == '=') break;
    int v = val(c);
    if (v < 0) return false;
    // Each character adds 6 bits and every full 8 leave as a byte. For "AQAA" the values are 0,
    // 16, 0, 0: after "AQ" there are 12 bits holding 16, and shifting out the lower 4 gives the
    // byte 1; the next two bytes are 0. Used bits simply run off the top of the unsigned buffer.
    buf = (buf << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buf >> bits) & 0xFF);
    }
  }
  return true;
}

// Meant for one map: the object count runs on across all groups. The XmlSource is held by
// reference and must outlive the reader, and error means something only after read has returned
// false.
class TmxReader {
 public:
  TmxReader(const XmlSource& src, TmxLimits limits, std::string baseDir)
      : src_(src), limits_(limits), baseDir_(std::move(baseDir)) {}

  bool read(TmxMap& map) {
    pugi::xml_node root = src_.doc().document_element();
    if (!root || std::strcmp(root.name(), "map") != 0) {
      // Filled in by hand because an empty document has no root node to take a line from; the line
      // is then 0.
      error = LoadError{src_.fileName(), root ? src_.lineOf(root) : 0, detail::elementName(root),
                        "the root element must be <map>"};
      return false;
    }
    map.file = src_.fileName();
    map.orientation = root.attribute("orientation").as_string("orthogonal");
    // The sizes come first, as the limits, the layer checks and the object coordinates all build
    // on them.
    if (!positiveInt(root, "width", map.width) || !positiveInt(root, "height", map.height) ||
        !positiveInt(root, "tilewidth", map.tileWidth) || !positiveInt(root, "tileheight", map.tileHeight))
      return false;
    // Checked before any layer is read, so an oversized map is refused before its tiles take up
    // memory.
    if (map.width > limits_.maxWidth || map.height > limits_.maxHeight)
      return fail(root, "the map is " + std::to_string(map.width) + " x " + std::to_string(map.height) +
                            " tiles, more than " + std::to_string(limits_.maxWidth) + " x " +
                            std::to_string(limits_.maxHeight));
    if (!readProperties(root, map.properties)) return false;
    // Tilesets get a pass of their own because readTileLayer checks every tile against them; one
    // written after a layer is thus known in time.
    for (pugi::xml_node child : root.children()) {
      if (child.type() != pugi::node_element) continue;
      if (!std::strcmp(child.name(), "tileset") && !readTileset(child, map)) return false;
    }
    return readLayers(root, map, 0);
  }

  LoadError error;

 private:
  // Always returns false, so a check can record its error and leave in one statement.
  bool fail(const pugi::xml_node& node, const std::string& message) {
    error = src_.errorAt(node, message);
    return false;
  }

  bool intAttr(const pugi::xml_node& node, const char* name, int def, int& out) {
    double d;
    // The bound of 1e9 keeps the cast within an int. "16.0" passes, "16.5" does not, and an absent
    // attribute gives def.
    if (!numberAttr(node, name, def, d) || d != std::floor(d) || std::fabs(d) > 1e9)
      return fail(node,
                  std::string("attribute ") + name + "=\"" + node.attribute(name).value() + "\" is not a whole number");
    out = static_cast<int>(d);
    return true;
  }

  bool positiveInt(const pugi::xml_node& node, const char* name, int& out) {
    // intAttr would quietly use its default for an absent attribute, so absence is tested first.
    if (!node.attribute(name)) return fail(node, std::string("attribute ") + name + " is missing");
    if (!intAttr(node, name, 0, out)) return false;
    if (out <= 0) return fail(node, std::string(name) + " must be positive, not " + std::to_string(out));
    return true;
  }

  // taken holds names the owner already uses for its own attributes; a property with such a name
  // is refused like a duplicate, since both end up in the same dictionary.
  bool readProperties(const pugi::xml_node& owner, Value& props, std::set<std::string>* taken = nullptr) {
    Value::Dict& dict = props.mutableDict();
    for (pugi::xml_node list : owner.children("properties")) {
      for (pugi::xml_node p : list.children("property")) {
        std::string name = p.attribute("name").as_string();
        if (!p.attribute("name")) return fail(p, "a property without a name");
        if (dict.count(name) || (taken && taken->count(name)))
          return fail(p, "property \"" + name + "\" is given twice");
        std::string type = p.attribute("type").as_string("string");
        // A property without a value attribute carries its value as the element's text.
        std::string text = p.attribute("value") ? p.attribute("value").as_string() : p.text().as_string();
        Value v;
        if (type == "int" || type == "object") {
          char* end = nullptr;
          errno = 0;
          long long i = std::strtoll(text.c_str(), &end, 10);
          // An empty text needs its own test: strtoll stops at once on the terminator, which would
          // pass for a valid 0.
          if (text.empty() || *end != '\0' || errno == ERANGE)
            return fail(p, "property \"" + name + "\": \"" + text + "\" is not an integer");
          v = Value(static_cast<int64_t>(i));
        } else if (type == "float") {
          char* end = nullptr;
          double d = std::strtod(text.c_str(), &end);
          if (text.empty() || *end != '\0' || !std::isfinite(d))
            return fail(p, "property \"" + name + "\": \"" + text + "\" is not a number");
          v = Value(d);
        } else if (type == "bool") {
          if (text != "true" && text != "false")
            return fail(p, "property \"" + name + "\": \"" + text + "\" is not true or false");
          v = Value(text == "true");
        } else {
          // Every other type is kept as plain text, unknown ones included.
          v = Value(text);
        }
        dict.emplace(name, std::move(v));
      }
    }
    return true;
  }

  bool readTileset(const pugi::xml_node& node, TmxMap& map) {
    TmxTileset ts;
    // firstgid is taken from the map's own element, even when the rest of the tileset comes from
    // another file, because it depends on the map.
    if (!intAttr(node, "firstgid", 1, ts.firstGid)) return false;
    if (ts.firstGid <= 0) return fail(node, "firstgid must be positive");
    pugi::xml_node body = node;
    // body may point into this document, so it has to live until the end of the method.
    pugi::xml_document external;
    std::string externalName;
    if (node.attribute("source")) {
      externalName = node.attribute("source").as_string();
      std::string path = (std::filesystem::path(baseDir_) / externalName).string();
      // The path beside the map is tried first, then the search through FileUtils.
      auto text = FileUtils::readPath(path);
      if (!text) text = FileUtils::instance().readFile(externalName);
      if (!text) return fail(node, "tileset \"" + externalName + "\" cannot be read");
      if (!external.load_buffer(text.value().data(), text.value().size()))
        return fail(node, "tileset \"" + externalName + "\" is malformed XML");
      body = external.child("tileset");
      if (!body) return fail(node, "tileset \"" + externalName + "\" has no <tileset>");
    }
    ts.name = body.attribute("name").as_string();
    if (!positiveInt(body, "tilewidth", ts.tileWidth) || !positiveInt(body, "tileheight", ts.tileHeight) ||
        !intAttr(body, "spacing", 0, ts.spacing) || !intAttr(body, "margin", 0, ts.margin) ||
        !intAttr(body, "tilecount", 0, ts.tileCount) || !intAttr(body, "columns", 0, ts.columns))
      return false;
    if (ts.spacing < 0 || ts.margin < 0 || ts.tileCount < 0 || ts.columns < 0)
      return fail(body, "spacing, margin, tilecount and columns may not be negative");
    if (pugi::xml_node image = body.child("image")) {
      ts.image = image.attribute("source").as_string();
      if (!intAttr(image, "width", 0, ts.imageWidth) || !intAttr(image, "height", 0, ts.imageHeight)) return false;
      if (ts.imageWidth < 0 || ts.imageHeight < 0) return fail(image, "negative picture size");
      // n columns take 2 * margin + n * tileWidth + (n - 1) * spacing pixels, solved here for n. A
      // picture 138 wide with margin 2, spacing 2 and tiles of 32 gives (138 - 4 + 2) / 34 = 4. A
      // partial column is cut off by the integer division.
      if (ts.columns == 0 && ts.imageWidth > 0)
        ts.columns = std::max(1, (ts.imageWidth - 2 * ts.margin + ts.spacing) / (ts.tileWidth + ts.spacing));
      // A count still 0 after this means the size is unknown, and tilesetFor then sets no upper
      // end to the tileset.
      if (ts.tileCount == 0 && ts.imageHeight > 0) {
        int rows = std::max(1, (ts.imageHeight - 2 * ts.margin + ts.spacing) / (ts.tileHeight + ts.spacing));
        ts.tileCount = rows * ts.columns;
      }
    }
    map.tilesets.push_back(ts);
    return true;
  }

  // Flattens nested groups: their layers and object groups join the map's lists in document order,
  // and the group's own attributes and properties are not read. The map itself is depth 0, so
  // exactly kMaxTmxDepth levels of groups are accepted, which also bounds the recursion.
  bool readLayers(const pugi::xml_node& parent, TmxMap& map, int depth) {
    if (depth > kMaxTmxDepth)
      return fail(parent, "groups nested deeper than " + std::to_string(kMaxTmxDepth) + " levels");
    for (pugi::xml_node child : parent.children()) {
      if (child.type() != pugi::node_element) continue;
      const char* n = child.name();
      if (!std::strcmp(n, "layer")) {
        if (!readTileLayer(child, map)) return false;
      } else if (!std::strcmp(n, "objectgroup")) {
        if (!readObjectGroup(child, map)) return false;
      } else if (!std::strcmp(n, "group")) {
        if (!readLayers(child, map, depth + 1)) return false;
      }
      // tilesets were read first; image layers and editor data are not used.
    }
    return true;
  }

  bool readTileLayer(const pugi::xml_node& node, TmxMap& map) {
    TmxLayer layer;
    layer.name = node.attribute("name").as_string();
    if (!positiveInt(node, "width", layer.width) || !positiveInt(node, "height", layer.height)) return false;
    // All layers share the map's size, so one column and row mean the same cell in each.
    if (layer.width != map.width || layer.height != map.height)
      return fail(node, "layer \"" + layer.name + "\" is " + std::to_string(layer.width) + " x " +
                            std::to_string(layer.height) + ", the map " + std::to_string(map.width) + " x " +
                            std::to_string(map.height));
    layer.visible = node.attribute("visible").as_int(1) != 0;
    if (!numberAttr(node, "opacity", 1.0, layer.opacity)) return fail(node, "opacity is not a number");
    if (!readProperties(node, layer.properties)) return false;
    pugi::xml_node data = node.child("data");
    if (!data) return fail(node, "layer \"" + layer.name + "\" has no <data>");
    if (data.attribute("compression")) return fail(data, "compressed tile data is not supported; save it uncompressed");
    std::string encoding = data.attribute("encoding").as_string();
    const size_t expected = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
    if (encoding == "csv") {
      const char* p = data.text().get();
      while (*p) {
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t' || *p == ',') ++p;
        if (!*p) break;
        char* end = nullptr;
        errno = 0;
        unsigned long long v = std::strtoull(p, &end, 10);
        // strtoull accepts a minus sign and wraps the value round, so the sign is refused
        // explicitly.
        if (end == p || errno == ERANGE || v > 0xFFFFFFFFull || *p == '-')
          return fail(data, "tile data holds something that is not a tile number");
        layer.gids.push_back(static_cast<uint32_t>(v));
        // One tile too many is enough to know the data is wrong. A layer of 6 tiles stops at 7,
        // and the message below says "7+ tiles, not 6".
        if (layer.gids.size() > expected) break;
        p = end;
      }
    } else if (encoding == "base64") {
      std::string bytes;
      if (!base64Decode(data.text().get(), bytes)) return fail(data, "tile data is not valid base64");
      if (bytes.size() % 4) return fail(data, "tile data is not a whole number of tiles");
      for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + k])); };
        // Tiles are stored lowest byte first: 01 00 00 80 gives 0x80000001. Shifting unsigned
        // values keeps the top bit from overflowing.
        layer.gids.push_back(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
      }
    } else if (encoding.empty()) {
      for (pugi::xml_node t : data.children("tile")) {
        double d;
        // A <tile> without a gid is an empty cell, 0. The upper bound is the largest 32-bit
        // number, so flip bits fit as well.
        if (!numberAttr(t, "gid", 0, d) || d < 0 || d > 4294967295.0 || d != std::floor(d))
          return fail(t, "gid is not a tile number");
        layer.gids.push_back(static_cast<uint32_t>(d));
      }
    } else {
      return fail(data, "unknown tile data encoding \"" + encoding + "\"");
    }
    // tileAt indexes gids without a further size check and depends on this test.
    if (layer.gids.size() != expected)
      return fail(data, "layer \"" + layer.name + "\" holds " + std::to_string(layer.gids.size()) +
                            (layer.gids.size() > expected ? "+" : "") + " tiles, not " + std::to_string(expected));
    for (uint32_t g : layer.gids) {
      // The flip bits are removed only for the check; the stored gid keeps them.
      uint32_t gid = g & ~kTmxFlipMask;
      if (gid != 0 && !map.tilesetFor(gid)) return fail(data, "tile " + std::to_string(gid) + " belongs to no tileset");
    }
    map.layers.push_back(std::move(layer));
    return true;
  }

  bool readObjectGroup(const pugi::xml_node& node, TmxMap& map) {
    TmxObjectGroup group;
    group.name = node.attribute("name").as_string();
    if (!readProperties(node, group.properties)) return false;
    const double mapW = static_cast<double>(map.width) * map.tileWidth;
    const double mapH = static_cast<double>(map.height) * map.tileHeight;
    // The limit applies to the whole map, not to one group, as objectCount_ is never reset.
    const size_t maxObjects = static_cast<size_t>(limits_.maxObjectsPerTile) * static_cast<size_t>(map.width) *
                              static_cast<size_t>(map.height);
    for (pugi::xml_node o : node.children("object")) {
      if (++objectCount_ > maxObjects)
        return fail(o, "the map holds more than " + std::to_string(maxObjects) + " objects (" +
                           std::to_string(limits_.maxObjectsPerTile) + " per tile)");
      Value obj;
      Value::Dict& dict = obj.mutableDict();
      // Gathers the names written into dict, so that readProperties can refuse a property that
      // would clash with one.
      std::set<std::string> attrs;
      for (const char* textAttr : {"name", "type", "class"}) {
        if (o.attribute(textAttr)) {
          dict[textAttr] = Value(std::string(o.attribute(textAttr).as_string()));
          attrs.insert(textAttr);
        }
      }
      double num[6];
      // The order is fixed: x, y, width and height are picked by index below, and the later loop
      // treats 1 and 2 specially.
      const char* numAttrs[] = {"id", "x", "y", "width", "height", "rotation"};
      for (int i = 0; i < 6; ++i) {
        if (!numberAttr(o, numAttrs[i], 0.0, num[i]))
          return fail(o, std::string("attribute ") + numAttrs[i] + "=\"" + o.attribute(numAttrs[i]).value() +
                             "\" is not a number");
      }
      double x = num[1], y = num[2], w = num[3], h = num[4];
      if (w < 0 || h < 0) return fail(o, "an object with a negative size");
      if (o.attribute("gid")) {
        double g;
        if (!numberAttr(o, "gid", 0, g) || g < 0 || g > 4294967295.0 || g != std::floor(g))
          return fail(o, "gid is not a tile number");
        // The flip bits stay in; int64_t holds the full unsigned range without turning negative.
        dict["gid"] = Value(static_cast<int64_t>(g));
        attrs.insert("gid");
      }
      // The object must lie on the map at least in part, in the editor's
      // downward coordinates, taking its y as its bottom edge (as the editor
      // places a tile object, and as the upward y below assumes). Which cell
      // it marks is the reader's business: a level's marker nudged a few
      // points over the edge still marks its cell.
      if (!meets(x, w, mapW) || !meets(y - h, h, mapH)) {
        std::string label = o.attribute("id") ? "object " + std::string(o.attribute("id").value()) : "an object";
        return fail(o, label + " at (" + Value(x).asString() + ", " + Value(y).asString() + ") lies outside the " +
                           std::to_string(map.width) + " x " + std::to_string(map.height) + " map");
      }
      for (int i = 0; i < 6; ++i) {
        // x and y are written even when absent, as the position 0 was assumed for them; the other
        // numbers appear only if the file gives them.
        if (!o.attribute(numAttrs[i]) && i != 2 && i != 1) continue;
        double v = num[i];
        // On a map 320 high, an object with y = 64 and height 32 gets 320 - 64 - 32 = 224.
        if (i == 2) v = mapH - y - h;  // y measured upwards
        dict[numAttrs[i]] = numberValue(v);
        attrs.insert(numAttrs[i]);
      }
      if (o.attribute("visible")) {
        dict["visible"] = Value(o.attribute("visible").as_int(1) != 0);
        attrs.insert("visible");
      }
      Value props;
      if (!readProperties(o, props, &attrs)) return false;
      // No key can exist already, since attrs holds every name in dict; emplace therefore drops
      // nothing.
      for (auto& [k, v] : props.mutableDict()) dict.emplace(k, std::move(v));
      group.objects.push_back(std::move(obj));
    }
    map.objectGroups.push_back(std::move(group));
    return true;
  }

  const XmlSource& src_;
  TmxLimits limits_;
  size_t objectCount_ = 0;
  std::string baseDir_;
};

LoadResult<TmxMap> parseWithBase(const std::string& text, const std::string& fileName, TmxLimits limits,
                                 const std::string& baseDir) {
  // Declared before the reader, which keeps a reference to it.
  XmlSource src(text, fileName);
  if (!src.ok()) return src.error();
  TmxMap map;
  TmxReader reader(src, limits, baseDir);
  if (!reader.read(map)) return reader.error;
  return map;
}

}  // namespace

// Cells outside the map read as 0, just like empty ones. Rows follow each other from the top: with
// width 10, column 3 of row 2 is index 23.
uint32_t TmxLayer::tileAt(int column, int rowFromTop) const {
  if (column < 0 || rowFromTop < 0 || column >= width || rowFromTop >= height) return 0;
  return gids[static_cast<size_t>(rowFromTop) * static_cast<size_t>(width) + static_cast<size_t>(column)] &
         ~kTmxFlipMask;
}

// The first group of that name wins. The pointer leads into the map's own vector, so it lasts only
// while the map lives and its groups are not changed.
const TmxObjectGroup* TmxMap::objectGroup(const std::string& name) const {
  for (const auto& g : objectGroups)
    if (g.name == name) return &g;
  return nullptr;
}

const TmxLayer* TmxMap::layer(const std::string& name) const {
  for (const auto& l : layers)
    if (l.name == name) return &l;
  return nullptr;
}

// Takes the tileset with the highest firstGid not above gid, so their order in the file does not
// matter. With tilesets starting at 1 and 65, the second holding 16 tiles, gid 70 belongs to the
// second, while 81 is past its end and gives nullptr; the first is not tried instead.
const TmxTileset* TmxMap::tilesetFor(uint32_t gid) const {
  gid &= ~kTmxFlipMask;
  if (gid == 0) return nullptr;
  const TmxTileset* best = nullptr;
  for (const auto& ts : tilesets) {
    if (static_cast<uint32_t>(ts.firstGid) <= gid && (!best || ts.firstGid > best->firstGid)) best = &ts;
  }
  if (best && best->tileCount > 0 && gid >= static_cast<uint32_t>(best->firstGid + best->tileCount)) return nullptr;
  return best;
}

LoadResult<TmxMap> parseTmx(const std::string& text, const std::string& fileName, TmxLimits limits) {
  // With no file to start from, external tilesets are looked up from the current directory first.
  return parseWithBase(text, fileName, limits, ".");
}

LoadResult<TmxMap> readTmxFile(const std::string& name, TmxLimits limits) {
  std::string path = FileUtils::instance().fullPathFor(name);
  if (path.empty()) return LoadError{name, 0, "", "not found in the content roots and search paths"};
  auto text = FileUtils::readPath(path);
  if (!text) return text.error();
  // The base is the folder of the file actually found, not of the name asked for, so tilesets
  // beside it are found; errors still show the name as given.
  return parseWithBase(text.value(), name, limits, std::filesystem::path(path).parent_path().string());
}

}  // namespace engine
