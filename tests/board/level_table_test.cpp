// The level table, the level map and the checks that refuse bad level data.
#include <cstdio>
#include <fstream>

#include "engine/core/director.h"
#include "engine/core/random.h"

#include "game/board/check_point_scene.h"
#include "game/board/kernel_game.h"
#include "game/board/obstacle_box.h"
#include "game/board/pepper_box.h"
#include "tests/board/board_fixture.h"

namespace {

// A field's value is the run of digits at its start. In "12:5x:" the x ends the second number at
// 5, and the trailing separator opens a third, empty field, so two separators give three numbers.
// In " 7:x9" the leading space is skipped, while the x before the 9 leaves nothing to read and
// gives 0.
TEST(LevelNumbers, FieldsStopAtTheFirstNonDigitAndEmptyFieldsAreZero) {
  EXPECT_EQ(CheckPointScene::splitNumbers("12:5x:", ":"), (std::vector<int>{12, 5, 0}));
  EXPECT_EQ(CheckPointScene::splitNumbers("", ":"), (std::vector<int>{0}));
  EXPECT_EQ(CheckPointScene::splitNumbers(" 7:x9", ":"), (std::vector<int>{7, 0}));
}

// Builds one level's dictionary as the table would hold it. The defaults carry six weights and
// three star scores, the largest counts fromEntry accepts, so a test that overrides one argument
// produces one fault.
engine::Value entry(int type, int count, const std::string& condition, const std::string& show = "10:10:10:10:10:10",
                    const std::string& star = "100:200:300") {
  engine::Value::Dict d;
  d["type"] = type;
  d["conditionnumber"] = count;
  d["condition"] = condition;
  d["move"] = 25;
  d["show"] = show;
  d["star"] = star;
  d["witch"] = true;
  return engine::Value(d);
}

TEST(LevelRecord, CollectionPairsAndShapeTargets) {
  // A type 1 condition is split at the commas first and then at the colons, so "11:20,76:10" is
  // two pairs and matches the announced count of 2. The last argument is the level number, which
  // fault texts quote.
  std::unique_ptr<CheckPointScene> collect(CheckPointScene::fromEntry(entry(1, 2, "11:20,76:10"), 3));
  EXPECT_EQ(collect->fault, "");
  EXPECT_EQ(collect->collectPairs, (std::vector<std::array<int, 2>>{{11, 20}, {76, 10}}));
  EXPECT_EQ(collect->moves, 25);
  EXPECT_TRUE(collect->witch);

  // For type 2 the colon separates the targets themselves: "32:47" is two shapes here, where type
  // 1 would read a single pair.
  std::unique_ptr<CheckPointScene> shapes(CheckPointScene::fromEntry(entry(2, 2, "32:47"), 3));
  EXPECT_EQ(shapes->shapeTargets, (std::vector<int>{32, 47}));

  // Fewer targets than announced are accepted, and the list is padded with zeros up to
  // "conditionnumber": one target with a count of 3 gives 32, 0, 0. Code that walks shapeTargets
  // must therefore expect zeros.
  std::unique_ptr<CheckPointScene> fewer(CheckPointScene::fromEntry(entry(2, 3, "32"), 3));
  EXPECT_EQ(fewer->fault, "");
  EXPECT_EQ(fewer->shapeTargets, (std::vector<int>{32, 0, 0}));
}

// The fault here is the complete text, compared for equality, so a change of wording in fromEntry
// has to be repeated in these cases.
struct BadEntry {
  const char* name;
  engine::Value value;
  const char* fault;
};

TEST(LevelRecord, MalformedEntriesAreRefusedNamingFileLevelAndFault) {
  // The counts in the messages follow the type: "11:20,76:10" has 2 entries as pairs, "32:47" has
  // 2 as single codes. Star scores are numbered from 1, so the zero in "100:0:300" is reported as
  // score 2.
  const BadEntry cases[] = {
      {"more_conditions_than_announced", entry(1, 1, "11:20,76:10"),
       "target.plist: level 7: \"condition\" has 2 entries but \"conditionnumber\" is 1"},
      {"more_shapes_than_announced", entry(2, 1, "32:47"),
       "target.plist: level 7: \"condition\" has 2 entries but \"conditionnumber\" is 1"},
      {"seven_weights", entry(1, 1, "11:2", "1:1:1:1:1:1:1"),
       "target.plist: level 7: \"show\" has 7 numbers, at most 6 are allowed"},
      {"four_star_scores", entry(1, 1, "11:2", "1:1:1:1:1:1", "1:2:3:4"),
       "target.plist: level 7: \"star\" has 4 numbers, at most 3 are allowed"},
      {"star_score_zero", entry(1, 1, "11:2", "1:1:1:1:1:1", "100:0:300"), "target.plist: level 7: star score 2 is 0"},
      {"no_entry", engine::Value(), "target.plist: level 7: no entry in the level table"},
  };
  for (const BadEntry& c : cases) {
    // Even an empty value yields a record, one that carries a fault, so the result can be read
    // without a null check.
    std::unique_ptr<CheckPointScene> rec(CheckPointScene::fromEntry(c.value, 7));
    EXPECT_EQ(rec->fault, c.fault) << c.name;
  }
}

class LevelMap : public BoardTest {};

TEST_F(LevelMap, ObjectCodesCreateTheirPieces) {
  // The rows are written top first while row numbers count from the bottom, so the first string is
  // row 2. In a cell, the part before the slash is the vegetable and the part after it the
  // obstacle.
  openAsWritten({"23 .     /0", ".  31/77 /70", ".  .     /68"});
  EXPECT_EQ(cell(2, 0), "23");
  // A vegetable's code is its kind times ten plus its grade: 23 is kind 2, grade 3.
  auto* p = KernelGame::getPepperItem(2, 0);
  EXPECT_EQ(p->grade, 3);
  EXPECT_EQ(p->kind(), 2);
  EXPECT_EQ(cell(1, 1), "31/77");
  EXPECT_EQ(cell(1, 2), "/70") << "code 70 is ice whose cell gets no vegetable";
  EXPECT_EQ(cell(2, 2), "/0") << "a hole gets no vegetable";
  EXPECT_EQ(cell(0, 2), "/68");
  // The two counted are 77 at (1, 1) and 70 at (1, 2); the stone 68 and the hole 0 add nothing.
  EXPECT_EQ(KernelGame::Contingent_IceNumber, 2);
  EXPECT_EQ(KernelGame::Row_InMap, 3);
  EXPECT_EQ(KernelGame::Col_InMap, 3);
}

TEST_F(LevelMap, TheFirstObjectOfACellStays) {
  // Two vegetables and two obstacles for cell (0, 0), one vegetable for (0, 1).
  std::ofstream(dir_ + "/level1.tmx")
      << "<map width=\"2\" height=\"1\" tilewidth=\"78\" tileheight=\"78\"><objectgroup name=\"obj\">"
         "<object id=\"1\" name=\"23\" x=\"0\" y=\"78\" width=\"78\" height=\"78\"/>"
         "<object id=\"2\" name=\"45\" x=\"0\" y=\"78\" width=\"78\" height=\"78\"/>"
         "<object id=\"3\" name=\"77\" x=\"0\" y=\"78\" width=\"78\" height=\"78\"/>"
         "<object id=\"4\" name=\"76\" x=\"0\" y=\"78\" width=\"78\" height=\"78\"/>"
         "<object id=\"5\" name=\"12\" x=\"78\" y=\"78\" width=\"78\" height=\"78\"/>"
         "</objectgroup></map>";
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is read. The table has to be reloaded afterwards, because records already made would otherwise
  // still describe the previous file.
  std::ofstream(dir_ + "/target.plist") << plistFor(LevelEntry());
  CheckPointScene::reloadLevels();
  level_ = openLevel(1);
  ASSERT_TRUE(level_.ok()) << level_.error;
  // A cell has one place for a vegetable and a separate one for an obstacle. So 23 and 77 share
  // the cell, while 45 and 76 each find their place taken and are dropped.
  EXPECT_EQ(board(), (std::vector<std::string>{"23/77 12"}));
  EXPECT_EQ(KernelGame::Contingent_IceNumber, 1) << "the ignored ice is not counted";
}

TEST_F(LevelMap, ObjectAtX160Y80IsColumn2Row2) {
  // Written by hand: the marker's upward y is 80 after the reader's conversion.
  std::ofstream(dir_ + "/level1.tmx")
      << "<map width=\"5\" height=\"5\" tilewidth=\"78\" tileheight=\"78\"><objectgroup name=\"obj\">"
         "<object id=\"1\" name=\"23\" x=\"160\" y=\""
      << 5 * 78 - 80 - 78
      << "\" width=\"78\" height=\"78\"/>"
         "</objectgroup></map>";
  // The y attribute written above is 390 - 80 - 78 = 232, and the reader turns it back into 390 -
  // 232 - 78 = 80. The column is 160 / 78, which is 2 whole cells. The row is 80 / 78, which is 1
  // whole cell, plus one, because the converted y lies one cell below the marker's row.
  std::ofstream(dir_ + "/target.plist") << plistFor(LevelEntry());
  CheckPointScene::reloadLevels();
  level_ = openLevel(1);
  ASSERT_TRUE(level_.ok()) << level_.error;
  EXPECT_EQ(cell(2, 2), "23");
}

TEST_F(LevelMap, TheRandomFillLeavesNoLineOfThree) {
  for (int seed = 1; seed <= 5; ++seed) {
    // The seed has to be set before the level is opened, since opening it draws the 81 vegetables.
    // A failing seed can then be repeated on its own.
    engine::randomSeed(seed);
    LevelEntry entry;
    entry.show = "10:10:10:0:0:0";  // three kinds make lines likely
    open(std::vector<std::string>(9, ". . . . . . . . ."), entry);
    EXPECT_FALSE(KernelGame::MyKernelGame->ValidationAll(false)) << "seed " << seed;
    // The finished level is let go before the director is reset, so the next seed does not start
    // with this board still in place.
    level_ = OpenedLevel();
    engine::Director::getInstance()->reset();
  }
}

TEST_F(LevelMap, TheRandomFillIsBoundedWhenEveryKindCompletesALine) {
  LevelEntry entry;
  entry.show = "10:0:0:0:0:0";  // one kind only: the fill takes it even where it lines up
  // Both free cells end a row that already holds two of kind 0, so the only kind on offer
  // completes a line in each. A fill that redrew until no line appeared would never return. The
  // code 01 reads back as "1".
  open({"01 01 .", "01 01 ."}, entry);
  EXPECT_EQ(cell(0, 2), "1");
  EXPECT_EQ(cell(1, 2), "1");
}

TEST_F(LevelMap, TutorialPositionsSumHalfPointsPerGroup) {
  // The last digit of a tutorial code is its group: 115 and 135 both belong to group 5, 101 to
  // group 1 and 102 to group 2.
  KernelGame* field = open({"115 . 135", ". 101 .", "102 . ."});
  engine::Vec2 a = field->getPoint(2, 0), b = field->getPoint(2, 2);
  // Each marker adds half of its own point, so a group of two ends up at the midpoint between
  // them.
  EXPECT_FLOAT_EQ(field->tipPointA[5].x, (a.x + b.x) / 2);
  EXPECT_FLOAT_EQ(field->tipPointA[5].y, (a.y + b.y) / 2);
  EXPECT_TRUE(field->tipFlag[5]);
  EXPECT_EQ(field->tipCells[5].size(), 2u);
  EXPECT_EQ(field->tipFirstCells[1], (std::vector<std::pair<int, int>>{{1, 1}}));
  // 105 is 100 plus the group digit 5, the highest group on this board.
  EXPECT_EQ(field->tipNumber, 105);
}

TEST_F(LevelMap, GetPointOfRowZeroLies39PointsAboveTheBoardsBottom) {
  KernelGame* field = open({". . .", ". . ."});
  engine::Size vis = engine::Director::getInstance()->getVisibleSize();
  // The board is centred 120 points below the middle of the screen. Two rows of 78 are 156 high,
  // so its bottom lies 78 below that centre, and the factor 2 must follow the number of rows
  // opened above. The 39 added below is half a cell, as getPoint gives a cell's centre.
  float bottom = vis.height / 2 - 120 - 2 * 78 / 2.f;
  EXPECT_FLOAT_EQ(field->getPoint(0, 0).y, bottom + 39);
  EXPECT_FLOAT_EQ(field->getPoint(0, 1).x - field->getPoint(0, 0).x, 78);
}

struct RefusedLevel {
  const char* name;
  std::vector<std::string> rows;
  LevelEntry entry;
  const char* fault;  // the start of the error text
};

TEST_F(LevelMap, BadLevelDataIsRefusedAndCannotBeStarted) {
  LevelEntry zeroWeights;
  // With every weight at 0 the refill could draw no kind at all.
  zeroWeights.show = "0:0:0:0:0:0";
  LevelEntry iceOnly;
  // The last two digits are the weight and the hundreds are a condition: 110 is weight 10 that
  // counts only while no ice is left.
  iceOnly.show = "0:110:110:110:0:0";  // kinds 1 to 3 only once the ice has gone
  LevelEntry shapeOnly;
  // Hundreds of 3 make the weight of 10 wait for a shape, so at the start no kind can be drawn.
  shapeOnly.show = "310:0:0:0:0:0";
  LevelEntry noStars;
  noStars.star = "0:0:0";
  // The refill needs three kinds; signs are not part of a number ("-25" reads
  // as 0) and a huge number is capped at 1e9, whose weight (n % 100) is 0.
  auto weights = [](const char* show) {
    LevelEntry e;
    e.show = show;
    return e;
  };
  // Unlike the weights, "move" is an integer element of the table and keeps its sign, which is why
  // -5 appears as -5 in the fault.
  auto moves = [](int n) {
    LevelEntry e;
    e.moves = n;
    return e;
  };
  // This limit is a static and must be set before the first case is checked. The one-kind fill
  // tested above can open only under a lower limit.
  CheckPointScene::minSpawnKinds = 3;  // the game's own rule
  // The signed and the huge weights are chosen so that the reading decides the result.
  // "-25:-25:25:25:0:0" leaves two kinds, but would give four if the signs were skipped.
  // "99999999999:1:0:0:0:1" also leaves two, but without the cap its last two digits, 99, would
  // add a third kind and the level would pass. In the map cases a dot writes no object, so the bad
  // name is object 1 although it stands in the second column.
  const RefusedLevel cases[] = {
      {"one_kind",
       {". .", ". ."},
       weights("0:25:0:0:0:0"),
       "target.plist: level 1: the spawn weights in \"show\" let the refill draw 1 kind"},
      {"two_kinds",
       {". .", ". ."},
       weights("0:0:25:25:0:0"),
       "target.plist: level 1: the spawn weights in \"show\" let the refill draw 2 kinds"},
      {"negative_weights", {". .", ". ."}, weights("-25:-25:25:25:0:0"), "target.plist: level 1: the spawn weights"},
      {"huge_weight", {". .", ". ."}, weights("99999999999:1:0:0:0:1"), "target.plist: level 1: the spawn weights"},
      {"no_moves", {". .", ". ."}, moves(0), "target.plist: level 1: \"move\" is 0"},
      {"negative_moves", {". .", ". ."}, moves(-5), "target.plist: level 1: \"move\" is -5"},
      {"name_not_a_number",
       {". carrot .", ". . ."},
       {},
       "level1.tmx: level 1: object 1: its name \"carrot\" is not a code"},
      {"name_too_big", {". 1e10 .", ". . ."}, {}, "level1.tmx: level 1: object 1 (code 200) is above 199"},
      {"name_too_small", {". -1e10 .", ". . ."}, {}, "level1.tmx: level 1: object 1: its name \"-1e10\" is not a code"},
      {"name_below_the_holes", {". -5 .", ". . ."}, {}, "level1.tmx: level 1: object 1: its name \"-5\" is not a code"},
      {"name_with_a_fraction",
       {". 60.5 .", ". . ."},
       {},
       "level1.tmx: level 1: object 1: its name \"60.5\" is not a code"},
      {"tutorial_code_ending_in_0",
       {". 110 .", ". . ."},
       {},
       "level1.tmx: level 1: object 1 (code 110) is a tutorial code"},
      {"code_above_the_tutorial_codes",
       {". 205 .", ". . ."},
       {},
       "level1.tmx: level 1: object 1 (code 205) is above 199"},
      {"all_weights_zero", {". .", ". ."}, zeroWeights, "target.plist: level 1: the spawn weights"},
      {"weights_waiting_for_the_ice", {". 11/77", ". ."}, iceOnly, "target.plist: level 1: the spawn weights"},
      {"weights_waiting_for_a_shape", {". .", ". ."}, shapeOnly, "target.plist: level 1: the spawn weights"},
      {"star_score_zero", {". .", ". ."}, noStars, "target.plist: level 1: star score 1 is 0"},
  };
  for (const RefusedLevel& c : cases) {
    writeLevel(c.rows, c.entry);
    OpenedLevel lv = openLevel(1);
    EXPECT_FALSE(lv.ok()) << c.name;
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // error starts with the expected text.
    EXPECT_EQ(lv.error.rfind(c.fault, 0), 0u) << c.name << ": " << lv.error;
    EXPECT_EQ(lv.field, nullptr) << c.name;
  }
  // The same weights are fine on a board without ice.
  writeLevel({". .", ". ."}, iceOnly);
  // Without ice the three weights of 110 count at once and give exactly the three kinds required.
  // checkLevel returns the verdict without opening a level.
  EXPECT_EQ(KernelGame::checkLevel(1), "");
}

// The table is checked whole when it is read, though a level's record is made
// only when asked for: a fault far down the file refuses level 1 too, and an
// entry's own fault stays with its level.
TEST_F(LevelMap, ATableBrokenAnywhereRefusesEveryLevel) {
  std::string table = plistFor(LevelEntry(), 90);
  const std::string broken = " <key>91</key>\n <dict><key>move</key><integer>many</integer></dict>\n</dict>";
  // The last closing tag is the one that ends the whole table. Its 7 characters give way to entry
  // 91 followed by a new closing tag, so the file stays well formed and the only fault is the word
  // "many" where an integer belongs.
  table.replace(table.rfind("</dict>"), 7, broken);
  std::ofstream(dir_ + "/target.plist") << table;
  CheckPointScene::reloadLevels();
  const std::string fault = CheckPointScene::level(1)->fault;
  EXPECT_EQ(fault.rfind("target.plist: level 1: the level table cannot be read (", 0), 0u) << fault;
  EXPECT_NE(fault.find("\"many\" is not an integer"), std::string::npos) << fault;

  std::ofstream(dir_ + "/target.plist") << plistFor(LevelEntry(), 2);
  CheckPointScene::reloadLevels();
  // A level number within the range but absent from the file still has a record, which carries the
  // fault. A number beyond 120 has none, and callers get a null pointer.
  EXPECT_EQ(CheckPointScene::level(3)->fault, "target.plist: level 3: no entry in the level table");
  EXPECT_EQ(CheckPointScene::level(2)->fault, "");
  EXPECT_EQ(CheckPointScene::level(121), nullptr);
  // The list has a place for each of the 120 levels even though this file holds two. Index 0 is
  // level 1, so index 1 must be the very object that level(2) returns.
  EXPECT_EQ(CheckPointScene::getLevels().size(), 120u);
  EXPECT_EQ(CheckPointScene::getLevels()[1], CheckPointScene::level(2)) << "one record per level";
}

TEST_F(LevelMap, MissingOversizedOrOverflowingMapsAreRefused) {
  writeLevel({". ."});
  // Only the map is removed; the table just written remains valid, so the fault has to name the
  // map.
  std::remove((dir_ + "/level1.tmx").c_str());
  OpenedLevel missing = openLevel(1);
  EXPECT_EQ(missing.error.rfind("level1.tmx: level 1: the level map cannot be read", 0), 0u) << missing.error;

  writeLevel(std::vector<std::string>(21, ". . ."));
  OpenedLevel tall = openLevel(1);
  EXPECT_EQ(tall.error.rfind("level1.tmx: level 1: ", 0), 0u) << tall.error;
  EXPECT_FALSE(tall.ok());

  std::ofstream(dir_ + "/level1.tmx")
      << "<map width=\"3\" height=\"3\" tilewidth=\"78\" tileheight=\"78\"><objectgroup name=\"obj\">"
         "<object id=\"1\" name=\"11\" x=\"400\" y=\"0\"/></objectgroup></map>";
  // At x 400 the marker falls in column 5 of a map whose columns end at 2.
  OpenedLevel outside = openLevel(1);
  EXPECT_FALSE(outside.ok());
  EXPECT_EQ(outside.error.rfind("level1.tmx: level 1: ", 0), 0u) << outside.error;

  // A height far beyond the map puts the converted y far below it: refused as
  // outside, never converted to an int.
  std::ofstream(dir_ + "/level1.tmx")
      << "<map width=\"3\" height=\"3\" tilewidth=\"78\" tileheight=\"78\"><objectgroup name=\"obj\">"
         "<object id=\"1\" name=\"60\" x=\"0\" y=\"78\" width=\"78\" height=\"1e300\"/></objectgroup></map>";
  // The range check has to come while y is still a floating-point number, because converting a
  // value outside the range of int is undefined in C++.
  OpenedLevel tallObject = openLevel(1);
  EXPECT_FALSE(tallObject.ok());
  EXPECT_NE(tallObject.error.find("lies outside"), std::string::npos) << tallObject.error;

  EXPECT_FALSE(openLevel(121).ok());
}

// A marker belongs to the cell of its x and its converted y, wherever the rest
// of its 78-point square lies; only a marker whose cell is off the board is refused.
TEST_F(LevelMap, AMarkerIsPlacedByItsCell) {
  struct Case {
    const char* name;
    int x, y;      // a stone as the editor writes a tile object on a 3 x 3 map (y its bottom edge)
    int row, col;  // -1: refused
  };
  // The map is 234 points high and y is measured from its top. A bottom edge at 78 is 156 points
  // above the map's bottom, two full rows, hence row 2. An offset of 5 to any side leaves the
  // marker in its cell, even at -5 or 239, while a full cell of 78 beyond the edge is refused.
  const Case cases[] = {
      {"exactly_on_the_top_right_cell", 156, 78, 2, 2},
      {"last_column_nudged_right", 156 + 5, 78, 2, 2},
      {"top_row_nudged_up", 156, 78 - 5, 2, 2},
      {"bottom_row_nudged_down", 0, 234 + 5, 0, 0},
      {"first_column_nudged_left", -5, 156, 1, 0},
      {"right_of_the_map", 234, 78, -1, -1},
      {"left_of_the_map", -78, 78, -1, -1},
      {"above_the_map", 0, 0, -1, -1},
      {"below_the_map", 0, 234 + 78, -1, -1},
  };
  for (const Case& c : cases) {
    std::ofstream(dir_ + "/level1.tmx")
        << "<map width=\"3\" height=\"3\" tilewidth=\"78\" tileheight=\"78\"><objectgroup name=\"obj\">"
           "<object id=\"1\" name=\"68\" gid=\"1\" x=\""
        << c.x << "\" y=\"" << c.y << "\" width=\"78\" height=\"78\"/></objectgroup></map>";
    std::ofstream(dir_ + "/target.plist") << plistFor(LevelEntry());
    CheckPointScene::reloadLevels();
    level_ = openLevel(1);
    if (c.row < 0) {
      EXPECT_FALSE(level_.ok()) << c.name;
      EXPECT_NE(level_.error.find("outside"), std::string::npos) << c.name << ": " << level_.error;
      continue;
    }
    // This has to end the test on failure, because the next line reads the board of an opened
    // level.
    ASSERT_TRUE(level_.ok()) << c.name << ": " << level_.error;
    EXPECT_EQ(cell(c.row, c.col), "/68") << c.name;
  }
}

TEST_F(LevelMap, TakingARecordFillsTheStatics) {
  LevelEntry entry;
  entry.type = 2;
  entry.conditionNumber = 2;
  entry.condition = "32:47";
  entry.moves = 17;
  entry.star = "10:20:30";
  entry.witch = true;
  writeLevel({". ."}, entry);
  // No level is opened here: the record alone sets these statics, so they can be checked without a
  // scene.
  KernelGame::takeLevelRecord(1);
  EXPECT_EQ(KernelGame::Target_Type, 2);
  EXPECT_EQ(KernelGame::Game_Moves, 17);
  EXPECT_EQ(KernelGame::FormTarget_num, 2);
  EXPECT_EQ(KernelGame::FormTargetTag, (std::vector<int>{32, 47}));
  EXPECT_TRUE(KernelGame::Witch_show);
  EXPECT_EQ(KernelGame::Star_Score[2], 30);
  // The weights are copied by value because the reload below frees the record they come from; a
  // reference would be left dangling. Comparing again after the reload shows that the statics do
  // not point into the record either.
  const std::array<int, 6> weights = CheckPointScene::getLevels()[0]->weights;
  EXPECT_EQ(std::vector<int>(KernelGame::Probabity_type, KernelGame::Probabity_type + 6),
            std::vector<int>(weights.begin(), weights.end()));
  CheckPointScene::reloadLevels();  // frees the records read before
  EXPECT_EQ(std::vector<int>(KernelGame::Probabity_type, KernelGame::Probabity_type + 6),
            std::vector<int>(weights.begin(), weights.end()))
      << "the play field keeps its own copy of the weights";
}

}  // namespace
