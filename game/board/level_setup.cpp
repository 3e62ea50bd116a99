// Taking a level from the table, checking its map and laying out the board.
#include <algorithm>
#include <optional>
#include <set>

#include "engine/core/director.h"
#include "engine/res/file_utils.h"
#include "engine/res/tmx.h"
#include "game/board/board_effects.h"
#include "game/board/check_point_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/map_object.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "game/board/piece_codes.h"

using namespace engine;

std::string KernelGame::mapFileName(int level) { return "level" + std::to_string(level) + ".tmx"; }

namespace {

// The level map read during the open under way (nested opens share it).
struct KeptMap {
  // How many MapKeptForOpen objects are alive; the map is dropped when this returns to 0.
  int opens = 0;
  int level = 0;
  std::uint64_t generation = 0;  // of the content roots and search paths it was found with
  std::optional<LoadResult<TmxMap>> map;
};

KeptMap& keptMap() {
  static KeptMap kept;
  return kept;
}

}  // namespace

KernelGame::MapKeptForOpen::MapKeptForOpen() { ++keptMap().opens; }

KernelGame::MapKeptForOpen::~MapKeptForOpen() {
  KeptMap& kept = keptMap();
  // Only the outermost guard drops the map, so an inner open cannot take it from the outer one.
  // References handed out by levelMap end here.
  if (--kept.opens == 0) kept.map.reset();
}

const LoadResult<TmxMap>& KernelGame::levelMap(int level) {
  KeptMap& kept = keptMap();
  const std::uint64_t generation = FileUtils::instance().generation();
  // A kept map serves only the same level, found under the same content generation, while a guard
  // is alive. A failed read is kept like a good one. The returned reference points into the kept
  // slot, so the next read replaces what it refers to; initMap therefore copies the map.
  if (!kept.map || kept.level != level || kept.generation != generation || kept.opens == 0) {
    kept.map = readTmxFile(mapFileName(level));
    kept.level = level;
    kept.generation = generation;
  }
  return *kept.map;
}

void KernelGame::takeLevelRecord(int level) {
  const CheckPointScene* record = CheckPointScene::level(level);
  // An unknown level leaves the statics as they were.
  if (!record) return;
  const CheckPointScene& rec = *record;
  curr_Level = level;
  Target_Type = rec.targetType;
  Game_Moves = rec.moves;
  spawnWeights = rec.weights;
  // Points at the copy just made, not at the record, so the level's weights can change without
  // touching the table.
  Probabity_type = spawnWeights.data();
  Witch_show = rec.witch;
  for (int i = 0; i < 3; ++i) Star_Score[i] = rec.stars[i];
  if (rec.targetType == 1) {
    CollectTarget_num = rec.targetCount;
    MycollectTag = rec.collectPairs;
  } else {
    FormTarget_num = rec.targetCount;
    FormTargetTag = rec.shapeTargets;
  }
}

// Returns the first fault found, going from the record to the map's size, its objects and last the
// spawn weights, which need the ice and chains counted on the way.
std::string KernelGame::checkLevel(int level) {
  const CheckPointScene* record = CheckPointScene::level(level);
  if (!record) return "target.plist: level " + std::to_string(level) + ": there is no such level";
  const CheckPointScene& rec = *record;
  if (!rec.fault.empty()) return rec.fault;

  const std::string file = mapFileName(level);
  const std::string where = file + ": level " + std::to_string(level) + ": ";
  const auto& map = levelMap(level);
  if (!map.ok()) return where + "the level map cannot be read (" + map.error().text() + ")";
  const TmxMap& info = map.value();
  int cols = info.width, rows = info.height;
  // Cell indexes are row * 20 + column, so a 21st column would run into the next row: row 0,
  // column 20 would give 20, the index of row 1, column 0.
  if (cols < 1 || rows < 1 || cols > kGrid || rows > kGrid)
    return where + "the map is " + std::to_string(cols) + " x " + std::to_string(rows) +
           " tiles; a board has 1 to 20 rows and columns";

  int ice = 0, chains = 0;
  std::set<int> vegetables, obstacles;
  const TmxObjectGroup* group = info.objectGroup("obj");
  if (group) {
    int n = 0;
    for (const Value& obj : group->objects) {
      ++n;
      MapObject o = decodeMapObject(obj);
      if (!o.fault.empty()) return where + "object " + std::to_string(n) + ": " + o.fault;
      std::string which = "object " + std::to_string(n) + " (code " + std::to_string(o.code) + ")";
      if (o.row < 0 || o.row >= rows || o.col < 0 || o.col >= cols)
        return where + which + " lies outside the " + std::to_string(cols) + " x " + std::to_string(rows) + " map";
      if (o.code >= 200) return where + which + " is above 199, the last tutorial code (101 to 199)";
      // The last digit chooses the tip group, and groups run from 1 to 9.
      if (o.code > 100 && o.code % 10 == 0) return where + which + " is a tutorial code whose last digit is 0";
      int cell = cellIndex(o.row, o.col);
      if (isObstacleCode(o.code)) {
        // Only the first obstacle of a cell counts, because initMap places only that one.
        if (obstacles.insert(cell).second) {
          if (isIceCode(o.code)) ++ice;
          if (isChainCode(o.code)) ++chains;
        }
      }
    }
  }

  // The refill must be able to draw enough kinds (three): with fewer, a full
  // board lines up whatever is drawn and refills for ever. Ice, chains and the
  // shape target only ever switch weights on as the level goes on, so the
  // start is the hardest moment.
  int kinds = 0;
  // The last two digits are the weight and the hundreds its condition. A weight of 130 counts as 0
  // while the map has ice and as 30 without; 230 depends on chains in the same way, and 330 is
  // always off at the start.
  for (int k = 0; k < 6; ++k) {
    int n = rec.weights[k];
    int w = n % 100;
    if (n >= 100 && n <= 199 && ice > 0) w = 0;
    if (n >= 200 && n <= 299 && chains > 0) w = 0;
    if (n >= 300 && n <= 399) w = 0;
    if (w > 0) ++kinds;
  }
  if (kinds < CheckPointScene::minSpawnKinds)
    return "target.plist: level " + std::to_string(level) + ": the spawn weights in \"show\" let the refill draw " +
           std::to_string(kinds) + (kinds == 1 ? " kind" : " kinds") + " at the start of the level; it needs " +
           std::to_string(CheckPointScene::minSpawnKinds);
  return "";
}

bool KernelGame::init() {
  if (!Layer::init()) return false;
  initUi();
  // Comes before the steps that need a laid-out board: it sets Row_InMap and Col_InMap and fills
  // the tables, from which the boosters pick their vegetables and the row search below reads.
  initMap();
  initLeftTop();
  initMapTools();
  initMapFrame();
  initTools();
  initTargetFrame();
  initTargetTip();
  initRole();
  initguandian();

  startHintTimer(6.0f);
  scheduleUpdate();

  // Ends at the lowest row without a vegetable: with rows 0 to 6 occupied and row 7 bare it is 7.
  // When no row is bare it equals Row_InMap.
  thiefRow = 0;
  while (thiefRow < Row_InMap && havePepperBox(thiefRow)) ++thiefRow;
  if (Witch_show) initWitchPieces();
  formGuard = true;

  // Has to precede scheduleOnce, which takes delayTime as the wait before the guides.
  if (curr_Level == 18) delayTime -= 0.5f;
  scheduleOnce(
      [this](float) {
        showNewComerGuideCenter();
        InitNew_ShowtipCenter();
      },
      delayTime, "guides");
  initWitchButtons();
  initBackKey();
  return true;
}

void KernelGame::initMap() {
  boardMapData = levelMap(curr_Level).value();  // an empty map when unreadable (refused by checkLevel)
  // The clamp keeps every index inside the 400-entry tables. Both bounds must be set before the
  // objects are read, since inGrid tests against them.
  Col_InMap = std::clamp(boardMapData.width, 0, kGrid);
  Row_InMap = std::clamp(boardMapData.height, 0, kGrid);
  boardMap = makeBoardMapNode(boardMapData);
  Size vis = Director::getInstance()->getVisibleSize();
  boardMap->setAnchorPoint(Vec2(0.5f, 0.5f));
  boardMap->setPosition(Vec2(vis.width / 2, vis.height / 2 - 120));
  addChild(boardMap, 0);

  if (const TmxObjectGroup* group = boardMapData.objectGroup("obj")) {
    for (const Value& obj : group->objects) {
      MapObject o = decodeMapObject(obj);
      if (!o.fault.empty() || !inGrid(o.row, o.col)) continue;  // refused by checkLevel; never placed
      int cell = cellIndex(o.row, o.col);
      if (isMapPieceCode(o.code)) {
        // The first piece listed for a cell wins; a later one is skipped before anything is
        // created. Obstacles follow the same rule, so a duplicate does not raise the ice or chain
        // count either.
        if (PepperBox_Arr[cell]) continue;
        PepperBox* p = PepperBox::create(o.code, o.code % 10, o.row, o.col);
        p->setPosition(getPoint(o.row, o.col));
        addChild(p, 3);
        PepperBox_Arr[cell] = p;
      } else if (isObstacleCode(o.code)) {
        if (ObstacleBox_Arr[cell]) continue;
        ObstacleBox* ob = ObstacleBox::create(o.code, o.row, o.col);
        ob->setPosition(getPoint(o.row, o.col));
        addChild(ob, 4);
        ObstacleBox_Arr[cell] = ob;
        if (isIceCode(o.code)) ++Contingent_IceNumber;
        if (isChainCode(o.code)) ++Contingent_IronNumber;
      } else if (o.code > 100 && o.code < 200) {  // tutorial positions; higher codes are refused
        readTipPosition(o.code, o.row, o.col);
      }
    }
  }
  // Runs last because it needs the obstacles to know which cells can hold a vegetable, and the
  // map's own pieces to see which lines a draw would complete.
  randomFill();
}

// Files one tutorial cell under its group. Code 133 goes to group 3: the cell joins tipCells[3],
// half its point is added to tipPointA[3], tipFlag[3] is set and tipNumber becomes at least 103.
void KernelGame::readTipPosition(int c, int row, int col) {
  int k = c % 10;
  if (k == 0) return;  // belongs to no tip group (refused by checkLevel)
  tipCells[k].push_back({row, col});
  if (c >= 101 && c <= 109) tipFirstCells[k].push_back({row, col});
  // Two cells with the same kind of code add up to the point midway between them: x 100 and x 178
  // give 50 + 89 = 139.
  Vec2 half = getPoint(row, col) * 0.5f;
  if ((c >= 110 && c <= 119) || (c >= 130 && c <= 139)) tipPointA[k] += half;
  if ((c >= 120 && c <= 129) || (c >= 140 && c <= 149)) tipPointB[k] += half;
  if (c >= 160 && c <= 169) tipPointC[k] += half;
  if (c >= 170 && c <= 179) tipPointD[k] += half;
  if (c >= 180 && c <= 189) tipPointE[k] += half;
  if (c >= 130 && c <= 149) tipFlag[k] = true;
  // The highest group on the map decides, whatever the order of the objects.
  tipNumber = std::max(tipNumber, 100 + k);
}

// Every free cell (and every cell under an obstacle above 70) gets a random
// vegetable that completes no line. The draw is bounded: once every kind the
// weights allow has been tried (or after 64 draws, each untried kind in turn),
// the last candidate stays even if it completes a line.
void KernelGame::randomFill() {
  // Cells still to be filled are empty, so a line can only appear with its last vegetable, and
  // testing each cell as it is filled is enough.
  for (int r = 0; r < Row_InMap; ++r)
    for (int c = 0; c < Col_InMap; ++c) {
      int cell = cellIndex(r, c);
      ObstacleBox* o = ObstacleBox_Arr[cell];
      if (PepperBox_Arr[cell] || (o && !holdsVegetable(o->code))) continue;
      int w[6];
      PepperBox::currentWeights(w);
      bool tried[6] = {};
      PepperBox* p = nullptr;
      for (int attempt = 0;; ++attempt) {
        // The candidate has no parent yet, so the retain below keeps it alive through the test. A
        // rejected one is released here, the chosen one after addChild has made it the field's
        // child.
        if (p) p->release();
        p = attempt < 64 ? PepperBox::createRandomBox(r, c) : nullptr;
        if (!p) {
          // Takes the lowest kind that has weight and has not been tried: with kind 0 at weight 0
          // and kind 1 tried, kind 2 is made as code 21. If none of the first five fits, kind 5 is
          // used.
          int k = 0;
          while (k < 5 && (tried[k] || w[k] <= 0)) ++k;
          p = PepperBox::create(k * 10 + 1, 1, r, c);
        }
        p->retain();
        // ValidationItem looks at the table, so the candidate must stand in its cell before the
        // test; the next candidate overwrites it.
        PepperBox_Arr[cell] = p;
        if (!ValidationItem(r, c, false)) break;
        tried[p->kind()] = true;
        bool all = true;
        // Kinds without weight are left out, so with three kinds allowed the search ends once
        // those three have each completed a line.
        for (int k = 0; k < 6; ++k)
          if (w[k] > 0 && !tried[k]) all = false;
        if (all) break;
      }
      p->setPosition(getPoint(r, c));
      addChild(p, 3);
      p->release();
    }
}
