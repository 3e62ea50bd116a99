// The level validator (see level_check.h).
#include "tools/levels/level_check.h"

#include <climits>
#include <map>
#include <set>

#include "engine/res/tmx.h"
#include "game/board/check_point_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/map_object.h"

namespace {

// Zero and negative numbers are real hole codes, so the empty mark has to lie outside them. It is
// also below every code, so a test such as "o <= 0" must rule out kNone first.
constexpr int kNone = INT_MIN;  // no object in the cell
// Markers are tile objects of the tileset "markers", whose tile i shows code
// i - 4 (tools/contentgen/map_markers.cpp, tools/levels/make_levels.py).
constexpr int kMarkerFirstCode = -4;
// With the first code at -4, tile 4 shows code 0 and tile 203 shows code 199.
constexpr int kMarkerLastCode = 199;

// The tens digit is the kind (0 to 5) and the last digit runs from 1 to 6: 35 is kind 3, while 40
// and 47 are refused.
bool isVegetableCode(int c) { return c >= 1 && c <= 56 && c % 10 >= 1 && c % 10 <= 6; }
bool isHoleCode(int c) { return c == 0 || c == -1 || c == -2 || c == -4; }
bool isObstacleCode(int c) { return (c >= 60 && c <= 79) || c == 86; }
// Code 100 is left out here and skipped on its own in checkLevel; the other multiples of ten count
// as unknown codes.
bool isTutorialCode(int c) { return c > 100 && c <= 199 && c % 10 != 0; }

// Row 0 is the bottom row, so falling means going to a lower row. Obstacles and vegetables have
// separate tables because one cell may hold both, such as a vegetable under code 86.
struct Board {
  int rows = 0, cols = 0;
  std::vector<int> obstacle;   // per cell (row * cols + col), kNone when none
  std::vector<int> vegetable;  // placed vegetable code, kNone when none
  // Does no range check; callers test inside() first or loop within rows and cols.
  int at(const std::vector<int>& v, int r, int c) const { return v[r * cols + c]; }
  bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < cols; }
  bool hole(int r, int c) const {
    int o = at(obstacle, r, c);
    return o != kNone && o <= 0;
  }
};

std::string cellText(int r, int c) { return "cell (" + std::to_string(r) + ", " + std::to_string(c) + ")"; }

// Cells the refill can reach once stones, ice and chains are gone: entries
// (the first cell of a column below its code-0 holes, and cells below a
// feeding hole), then straight falls (through holes of code -1) and slides.
std::vector<bool> refillable(const Board& b) {
  std::vector<bool> reach(b.rows * b.cols, false);
  std::vector<std::pair<int, int>> open;
  // A cell is flagged as it is pushed, so it enters the list at most once and the search ends.
  // Holes and positions off the board are dropped here, which lets callers pass any neighbour.
  auto mark = [&](int r, int c) {
    if (!b.inside(r, c) || b.hole(r, c) || reach[r * b.cols + c]) return;
    reach[r * b.cols + c] = true;
    open.push_back({r, c});
  };
  for (int c = 0; c < b.cols; ++c) {
    // Skips the code-0 holes from the top down. A column made only of them ends at -1 and gets no
    // entry.
    int r = b.rows - 1;
    while (r >= 0 && b.at(b.obstacle, r, c) == 0) --r;
    if (r >= 0) mark(r, c);
    // Starts at row 1 because a feeding hole in row 0 has no cell below it.
    for (int rr = 1; rr < b.rows; ++rr) {
      int o = b.at(b.obstacle, rr, c);
      if (o == -2 || o == -4) mark(rr - 1, c);
    }
  }
  while (!open.empty()) {
    auto [r, c] = open.back();
    open.pop_back();
    // From row 5 with code -1 in rows 4 and 3, the fall lands in row 2. If it ends at another kind
    // of hole or below the board, mark() drops it.
    int below = r - 1;
    while (below >= 0 && b.at(b.obstacle, below, c) == -1) --below;  // falls through
    mark(below, c);
    mark(r - 1, c - 1);
    mark(r - 1, c + 1);
  }
  return reach;
}

// The kinds that can appear on the board during the level.
std::set<int> kindsThatAppear(const CheckPointScene& rec, const Board& b) {
  std::set<int> kinds;
  // Only the last two digits of a weight count: 105 lets the kind appear, 100 does not.
  for (int k = 0; k < 6; ++k)
    if (rec.weights[k] % 100 > 0) kinds.insert(k);
  for (int v : b.vegetable)
    if (v != kNone) kinds.insert(v / 10);
  return kinds;
}

// Compares the targets with what the map and the weights can supply. Kinds are checked only for
// appearing at all, as refills can bring more; obstacles are checked by number, from those placed
// on the map.
void checkTargets(const CheckPointScene& rec, const Board& b, int level, std::vector<LevelFault>& out) {
  auto fault = [&](const std::string& m) { out.push_back({"target.plist", level, m}); };
  std::set<int> kinds = kindsThatAppear(rec, b);
  std::map<int, int> obstacles;
  for (int o : b.obstacle)
    if (o != kNone && o > 0) ++obstacles[o];
  auto count = [&](int lo, int hi) {
    int n = 0;
    for (auto [code, k] : obstacles)
      if (code >= lo && code <= hi) n += k;
    return n;
  };
  if (rec.targetType == 1) {
    for (const auto& [code, n] : rec.collectPairs) {
      std::string what = "the target " + std::to_string(code) + ":" + std::to_string(n);
      if (code >= 0 && code <= 5) {
        if (!kinds.count(code)) fault(what + " asks for kind " + std::to_string(code) + ", which never appears");
      } else if (isVegetableCode(code)) {
        if (!kinds.count(code / 10))
          fault(what + " asks for kind " + std::to_string(code / 10) + ", which never appears");
      } else if (code == 60 || code == 100) {
        if (kinds.empty()) fault(what + " cannot be reached: no kind appears");
      } else if (code == 68) {
        // Stones of all codes from 60 to 69 count together: three of 61 and two of 65 meet 68:5
        // but not 68:6.
        if (count(60, 69) < n)
          fault(what + " asks for more broken stones than the map has (" + std::to_string(count(60, 69)) + ")");
      } else if (code == 76) {
        if (count(76, 77) < n)
          fault(what + " asks for more broken ice than the map has (" + std::to_string(count(76, 77)) + ")");
      } else if (code > 60 && code < 100) {
        // Here each obstacle code counts only for itself, so a code the map lacks fails for any
        // positive number.
        if (count(code, code) < n)
          fault(what + " asks for more of obstacle " + std::to_string(code) + " than the map has");
      } else {
        fault(what + " is not a code the game counts");
      }
      // Needs its own test, since a count of 0 passes every comparison above.
      if (n < 1) fault(what + " asks for nothing");
    }
  } else {
    for (int t : rec.shapeTargets) {
      // 32 is shape 3 of kind 2. Kind digit 7 accepts any kind, so 47 needs only that some kind
      // appears; digits 6, 8 and 9 are refused.
      int shape = t / 10, kind = t % 10;
      std::string what = "the shape target " + std::to_string(t);
      if (shape < 1 || shape > 5)
        fault(what + " names no shape (1 line of three to 5 L shape)");
      else if (kind == 7 ? kinds.empty() : (kind > 5 || !kinds.count(kind)))
        fault(what + " asks for kind " + std::to_string(kind) + ", which never appears");
    }
  }
  if (!(rec.stars[0] < rec.stars[1] && rec.stars[1] < rec.stars[2]))
    fault("the star scores do not rise from the first star to the third");
  if (rec.moves < 1) fault("the level starts without moves");
}

// Why an object does not show its code's marker tile (empty when it does): a
// plain shape is drawn by the map editor a row below the cell it marks.
std::string markerFault(const engine::TmxMap& m, const engine::Value& obj, int code) {
  if (obj["gid"].isNull()) return "is a plain shape, not a marker tile (the map editor shows it a row below its cell)";
  // The flip flags share the number with the tile id, so they are masked off before the tileset
  // lookup.
  const uint32_t gid = static_cast<uint32_t>(obj["gid"].asInt(0)) & ~engine::kTmxFlipMask;
  const engine::TmxTileset* tiles = m.tilesetFor(gid);
  if (!tiles || tiles->name != "markers") return "is not a tile of the tileset \"markers\"";
  if (code < kMarkerFirstCode || code > kMarkerLastCode) return "has no marker tile";
  // With firstGid 10, gid 14 is tile 4 and shows code 0.
  const int shown = static_cast<int>(gid) - tiles->firstGid + kMarkerFirstCode;
  if (shown != code) return "shows the marker of code " + std::to_string(shown);
  return "";
}

}  // namespace

std::string LevelFault::text() const {
  return file.empty() ? message : file + ": level " + std::to_string(level) + ": " + message;
}

// Fills a Board from the map's objects, then checks it against the tile layer, the refill paths
// and the targets. Faults are gathered rather than stopping at the first, except when the loader
// refuses the level.
std::vector<LevelFault> checkLevel(int level) {
  std::vector<LevelFault> out;
  const std::string file = KernelGame::mapFileName(level);
  // The loader's own rules first: a level it refuses cannot be played.
  std::string loader = KernelGame::checkLevel(level);
  if (!loader.empty()) {
    out.push_back({"", level, loader});  // its text already names file and level
    return out;
  }
  const CheckPointScene& rec = *CheckPointScene::getLevels()[level - 1];
  // This variable has to stay alive, because m and the object group refer into it.
  auto map = engine::readTmxFile(file);
  const engine::TmxMap& m = map.value();
  Board b;
  b.rows = m.height;
  b.cols = m.width;
  b.obstacle.assign(b.rows * b.cols, kNone);
  b.vegetable.assign(b.rows * b.cols, kNone);
  auto fault = [&](const std::string& msg) { out.push_back({file, level, msg}); };
  if (const engine::TmxObjectGroup* group = m.objectGroup("obj")) {
    int n = 0;
    std::set<int> tutorial;
    for (const engine::Value& obj : group->objects) {
      // Counted before any skip, so the number in a message is the object's place in the group.
      ++n;
      const MapObject o = decodeMapObject(obj);
      if (!o.fault.empty()) continue;  // the loader refuses these
      const int row = o.row, col = o.col, code = o.code;
      std::string which =
          "object " + std::to_string(n) + " (code " + std::to_string(code) + ") at " + cellText(row, col);
      if (!b.inside(row, col)) continue;  // the loader refuses these
      // A wrong marker is reported, but the object still goes on the board by its code.
      if (std::string why = markerFault(m, obj, code); !why.empty()) fault(which + " " + why);
      int cell = row * b.cols + col;
      std::vector<int>* table = nullptr;
      if (isVegetableCode(code))
        table = &b.vegetable;
      else if (isHoleCode(code) || isObstacleCode(code))
        table = &b.obstacle;
      else if (code == 100)
        continue;
      else if (isTutorialCode(code)) {
        // Codes stay below 1000, so the key is unique per cell and code: cell 12 with code 105
        // gives 12105. Different marks may share a cell.
        if (!tutorial.insert(cell * 1000 + code).second) fault(which + " repeats a tutorial mark");
        continue;
      } else {
        fault(which + " is not a code the game knows");
        continue;
      }
      if ((*table)[cell] != kNone)
        fault(which + " marks a cell already marked by code " + std::to_string((*table)[cell]) +
              "; the first object wins");
      else
        (*table)[cell] = code;
    }
  }
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c) {
      int o = b.at(b.obstacle, r, c), v = b.at(b.vegetable, r, c);
      // Holes and obstacle codes up to 70 exclude a vegetable; codes 71 to 79 and 86 can share the
      // cell with one.
      if (v != kNone && o != kNone && o <= 70)
        fault("the vegetable " + std::to_string(v) + " at " + cellText(r, c) + " stands where its obstacle " +
              std::to_string(o) + " leaves no room");
    }
  if (const engine::TmxLayer* layer = m.layers.empty() ? nullptr : &m.layers.front()) {
    for (int r = 0; r < b.rows; ++r)
      for (int c = 0; c < b.cols; ++c) {
        // The layer counts rows from the top and the board from the bottom: with 9 rows, board row
        // 0 is layer row 8.
        bool tile = layer->tileAt(c, b.rows - 1 - r) != 0;
        // Tile and hole must differ, so equality catches both mistakes: a tile over a hole and a
        // board cell without one.
        if (tile == b.hole(r, c))
          fault(cellText(r, c) + (tile ? " is a hole but shows a board tile" : " is board but shows no tile"));
      }
  }
  // Runs once all objects are placed, since a hole met later would change the paths.
  std::vector<bool> reach = refillable(b);
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.cols; ++c)
      if (!b.hole(r, c) && !reach[r * b.cols + c])
        fault(cellText(r, c) + " can never be refilled: no fall, slide or entry reaches it");
  checkTargets(rec, b, level, out);
  return out;
}

std::vector<LevelFault> checkAllLevels() {
  // Reads the level records afresh once for the whole run; checkLevel takes them as they are.
  CheckPointScene::reloadLevels();
  std::vector<LevelFault> out;
  for (int level = 1; level <= CheckPointScene::kLevelCount; ++level) {
    auto f = checkLevel(level);
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}
