#pragma once
// Tile maps in the TMX XML format: map and tile size, tilesets, tile layers
// (the picture under the board) and object groups (the markers of a level).
//
//   auto map = engine::readTmxFile("level3.tmx");
//   if (!map) { log(map.error().text()); return; }
//   for (const engine::Value& o : map.value().objectGroup("obj")->objects) {
//     int col = o["x"].asInt() / 78;
//     int row = o["y"].asInt() / 78 + 1;
//     int code = o["name"].asInt();
//   }
//
// Each object is one dict holding its attributes (id, name, type, x, y,
// width, height, rotation, gid, visible: those present in the file) and its
// properties, typed by their "type" (int, float, bool; others as strings).
// A property may not repeat an attribute or another property.
//
// The y of an object is turned upwards: y_up = mapHeight * tileHeight - y -
// height. The editor measures y downwards and puts a tile object's y at its
// bottom edge, so a 78-point marker on the bottom row (editor y = mapHeight *
// 78) reads as y = -78 and the row formula y / 78 + 1 (truncating) gives 0.
//
// Errors (file, line, element, what is wrong): malformed XML, a missing or
// non-numeric size, a zero or negative size, a map larger than the limits
// (20 x 20 by default), a tile layer whose size or tile count does not match
// the map, a tile with no tileset, compressed tile data, an object outside
// the map (no part of it on the map: a marker nudged over the edge is kept,
// and the reader of its cell decides), a duplicate property, groups nested
// deeper than kMaxTmxDepth.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/res/load_result.h"
#include "engine/res/value.h"

namespace engine {

constexpr int kMaxTmxDepth = 16;
// Flip flags the editor stores in the high bits of a tile's gid.
constexpr uint32_t kTmxFlipMask = 0xE0000000u;

struct TmxTileset {
  int firstGid = 1;
  std::string name;
  int tileWidth = 0, tileHeight = 0;
  int spacing = 0, margin = 0;
  int tileCount = 0, columns = 0;
  std::string image;  // picture file as written (relative to the map's folder)
  int imageWidth = 0, imageHeight = 0;
};

struct TmxLayer {
  std::string name;
  int width = 0, height = 0;
  bool visible = true;
  double opacity = 1.0;
  std::vector<uint32_t> gids;  // row-major, row 0 at the top (as in the file), flags kept
  Value properties;            // dict
  // The gid of a cell, flags removed; column and row counted from the top left.
  uint32_t tileAt(int column, int rowFromTop) const;
};

struct TmxObjectGroup {
  std::string name;
  std::vector<Value> objects;  // one dict per object, in file order
  Value properties;            // dict
};

struct TmxMap {
  std::string file;
  std::string orientation = "orthogonal";
  int width = 0, height = 0;          // in tiles
  int tileWidth = 0, tileHeight = 0;  // in points
  Value properties;                   // dict
  std::vector<TmxTileset> tilesets;
  std::vector<TmxLayer> layers;
  std::vector<TmxObjectGroup> objectGroups;

  const TmxObjectGroup* objectGroup(const std::string& name) const;  // nullptr when absent
  const TmxLayer* layer(const std::string& name) const;
  // The tileset a gid (flags removed) belongs to, nullptr for gid 0 or none.
  const TmxTileset* tilesetFor(uint32_t gid) const;
};

struct TmxLimits {
  int maxWidth = 20;
  int maxHeight = 20;
  // Objects over all object groups, per tile of the map: a cell holds a
  // vegetable or an obstacle and perhaps a tutorial mark, so a few per cell
  // is plenty; a map beyond it is refused before it costs time and memory.
  int maxObjectsPerTile = 4;
};

LoadResult<TmxMap> parseTmx(const std::string& text, const std::string& fileName = "", TmxLimits limits = {});
// Resolves name through FileUtils, then parses (external tilesets are read
// from beside the map).
LoadResult<TmxMap> readTmxFile(const std::string& name, TmxLimits limits = {});

}  // namespace engine
