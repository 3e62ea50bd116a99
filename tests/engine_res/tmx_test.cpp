// Tile-map reader: the level markers, their upward y, and bad maps turned
// into clear errors.
#include <gtest/gtest.h>

#include <string>

#include "engine/res/file_utils.h"
#include "engine/res/tmx.h"

using engine::parseTmx;
using engine::TmxMap;
using engine::Value;

namespace {

// A map of cols x rows 78-point tiles with the given objects and no layer.
std::string mapText(int cols, int rows, const std::string& objects, const std::string& extra = "") {
  return "<?xml version=\"1.0\"?>\n<map width=\"" + std::to_string(cols) + "\" height=\"" + std::to_string(rows) +
         "\" tilewidth=\"78\" tileheight=\"78\">\n" + extra + "<objectgroup name=\"obj\">\n" + objects +
         "</objectgroup>\n</map>\n";
}

// A 78 x 78 tile object as the level editor writes it: y at its bottom edge.
std::string marker(int row, int col, int rows, int code) {
  // Rows count up from the bottom, the file's y counts down from the top. In a map of 9 rows, row
  // 0 is written with y = 702, the bottom edge of the map, and row 8 with y = 78.
  return "<object name=\"" + std::to_string(code) + "\" gid=\"1\" x=\"" + std::to_string(col * 78) + "\" y=\"" +
         std::to_string((rows - row) * 78) + "\" width=\"78\" height=\"78\"/>\n";
}

}  // namespace

TEST(Tmx, ReadsTheFixtureMap) {
  engine::FileUtils::instance().setContentRoots({ALLOTMENT_TEST_DIR "/fixtures"});
  auto r = engine::readTmxFile("small.tmx");
  // Reset before the first assertion, so that a failure which leaves the test early cannot leave
  // the fixture folder set for later tests.
  engine::FileUtils::instance().reset();
  ASSERT_TRUE(r.ok()) << r.error().text();
  const TmxMap& m = r.value();
  EXPECT_EQ(m.width, 5);
  EXPECT_EQ(m.height, 4);
  EXPECT_EQ(m.tileWidth, 78);
  EXPECT_EQ(m.tileHeight, 78);
  EXPECT_EQ(m.properties["theme"].asString(), "garden");

  ASSERT_EQ(m.tilesets.size(), 1u);
  EXPECT_EQ(m.tilesets[0].image, "cells.png");
  EXPECT_EQ(m.tilesets[0].columns, 2);

  ASSERT_EQ(m.layers.size(), 1u);
  const engine::TmxLayer& bg = m.layers[0];
  // One entry per cell, 5 x 4, with empty cells included.
  EXPECT_EQ(bg.gids.size(), 20u);
  // tileAt takes the column first and then the row, both from 0, so (4, 3) below is the last cell
  // of the 5 x 4 layer.
  EXPECT_EQ(bg.tileAt(1, 1), 2u);
  EXPECT_EQ(bg.tileAt(2, 2), 0u);
  EXPECT_EQ(bg.tileAt(4, 3), 2u);  // flipped tile: flags removed
  // A cell outside the layer reads as 0, the same as an empty one, so a caller cannot tell the two
  // apart by the result.
  EXPECT_EQ(bg.tileAt(9, 9), 0u);

  const engine::TmxObjectGroup* obj = m.objectGroup("obj");
  ASSERT_NE(obj, nullptr);
  ASSERT_EQ(obj->objects.size(), 3u);
  const Value& bottom = obj->objects[0];
  EXPECT_EQ(bottom["name"].asInt(), 11);
  EXPECT_EQ(bottom["x"], Value(0));
  // The upward y is the map's height less the file's y less the object's own height. For a tile on
  // the bottom row that is 312 - 312 - 78 = -78: the lowest row sits one tile below zero.
  EXPECT_EQ(bottom["y"], Value(-78));
  EXPECT_EQ(bottom["gid"], Value(1));
  const Value& top = obj->objects[1];
  // The top row of four is row 3 counted from 0, and 156 / 78 + 1 gives 3.
  EXPECT_EQ(top["y"].asInt(), 2 * 78);
  // Custom properties lie beside the built-in attributes in one value and keep their declared
  // type: whole number, boolean, fraction and text. This is why a property may not repeat an
  // attribute's name, as the error table checks.
  EXPECT_EQ(top["hits"], Value(2));
  EXPECT_EQ(top["frozen"], Value(true));
  EXPECT_EQ(top["speed"], Value(0.25));
  EXPECT_EQ(top["note"], Value("top row"));
  const Value& point = obj->objects[2];
  // A point has no height to take off, so its y is simply measured from the bottom: 77.5.
  EXPECT_EQ(point["y"], Value(312 - 234.5));
  // An object without a tile has no gid key at all, instead of a gid of 0, so has() is the way to
  // tell the kinds apart.
  EXPECT_FALSE(point.has("gid"));

  // A group that exists without objects is returned empty, while an unknown name gives null;
  // callers have to check the pointer before using it.
  ASSERT_NE(m.objectGroup("empty"), nullptr);
  EXPECT_TRUE(m.objectGroup("empty")->objects.empty());
  EXPECT_EQ(m.objectGroup("none"), nullptr);
}

// The level's row formula, y / 78 + 1 with truncation, must land on the row
// the marker was drawn on, whatever the map's height.
struct MarkerCase {
  // Height of the map in tiles; it moves the file's y but must not move the result.
  int rows;
  // Counted from 0 at the bottom of the map.
  int row;
  // The y after the reader has turned it upward, in points.
  int expectedY;
};

// Adds nothing to the gtest base; it ties the parameter type to the suite name that TEST_P and the
// table share.
class TmxUpwardY : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(TmxUpwardY, RowFormulaLandsOnTheMarkedRow) {
  const MarkerCase& c = GetParam();
  // The column stays at 2 in a map 4 wide, so x is 156 in each case and only the rows vary.
  auto r = parseTmx(mapText(4, c.rows, marker(c.row, 2, c.rows, 13)), "rows.tmx");
  ASSERT_TRUE(r.ok()) << r.error().text();
  const Value& o = r.value().objectGroup("obj")->objects.at(0);
  EXPECT_EQ(o["y"].asInt(), c.expectedY);
  // Traced for the table: -78 / 78 + 1 = 0, 0 / 78 + 1 = 1 and 546 / 78 + 1 = 8. A y measured to
  // the marker's top edge would land one row too high.
  EXPECT_EQ(o["y"].asInt() / 78 + 1, c.row);
  EXPECT_EQ(o["x"].asInt() / 78, 2);
}

// Covers the lowest and highest rows at different heights. Twenty rows is the tallest map the
// reader takes without raised limits, so the last case is the largest y a marker on the grid can
// have by default.
INSTANTIATE_TEST_SUITE_P(Table, TmxUpwardY,
                         ::testing::Values(MarkerCase{9, 0, -78},          // bottom row
                                           MarkerCase{9, 1, 0},            // second row
                                           MarkerCase{9, 8, 7 * 78},       // top row
                                           MarkerCase{1, 0, -78},          // one-row map
                                           MarkerCase{20, 19, 18 * 78}));  // top of the largest map

TEST(Tmx, ReadsBase64AndElementTileData) {
  // Two tiles 1 and 2 as little-endian words, then the same as elements.
  const std::string tileset =
      "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"78\" tileheight=\"78\" tilecount=\"4\" columns=\"2\"/>\n";
  // The spaces around the base64 text are deliberate: the reader has to ignore them, as editors
  // put white space around the data.
  auto b64 = parseTmx(mapText(2, 1, "",
                              tileset + "<layer name=\"a\" width=\"2\" height=\"1\">"
                                        "<data encoding=\"base64\"> AQAAAAIAAAA= </data></layer>\n"));
  ASSERT_TRUE(b64.ok()) << b64.error().text();
  EXPECT_EQ(b64.value().layers[0].gids, (std::vector<uint32_t>{1, 2}));
  // The second element has no gid, which stands for an empty cell and must read as 0 while still
  // taking its place in the list.
  auto xml = parseTmx(mapText(2, 1, "",
                              tileset + "<layer name=\"a\" width=\"2\" height=\"1\"><data>"
                                        "<tile gid=\"2\"/><tile/></data></layer>\n"));
  ASSERT_TRUE(xml.ok()) << xml.error().text();
  EXPECT_EQ(xml.value().layers[0].gids, (std::vector<uint32_t>{2, 0}));
}

// One faulty map and the error it must give. The text is a std::string because most rows are put
// together by the helpers at run time.
struct BadMap {
  // Also becomes part of the test's name, through the function at the end of the table.
  const char* label;
  std::string text;
  // Counted from 1, as an editor shows it; adding a line break to a row's text changes the number
  // expected.
  int line;
  // Any part of the error text, so the wording around it may change without touching the table.
  const char* message;
};

class TmxErrors : public ::testing::TestWithParam<BadMap> {};

TEST_P(TmxErrors, NameTheFileTheLineAndTheFault) {
  const BadMap& c = GetParam();
  // The name is used to label the error; the map itself comes from the text, so no such file is
  // needed.
  auto r = parseTmx(c.text, "bad.tmx");
  ASSERT_FALSE(r.ok()) << c.label;
  EXPECT_EQ(r.error().file, "bad.tmx");
  EXPECT_EQ(r.error().line, c.line) << r.error().text();
  EXPECT_NE(r.error().text().find(c.message), std::string::npos) << r.error().text();
}

namespace {

const std::string kTiles =
    "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"78\" tileheight=\"78\" tilecount=\"2\" columns=\"2\"/>\n";

std::string header(const std::string& attrs) { return "<?xml version=\"1.0\"?>\n<map " + attrs + ">\n</map>\n"; }

std::string nestedGroups(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<group>";
  for (int i = 0; i < depth; ++i) s += "</group>";
  return "<?xml version=\"1.0\"?>\n<map width=\"2\" height=\"2\" tilewidth=\"78\" tileheight=\"78\">\n" + s +
         "\n</map>\n";
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Table, TmxErrors,
    ::testing::Values(
        BadMap{"malformed XML", "<?xml version=\"1.0\"?>\n<map width=\"2\">\n<objectgroup>\n</map>", 4,
               "malformed XML"},
        BadMap{"not a map", "<?xml version=\"1.0\"?>\n<plist/>\n", 2, "must be <map>"},
        BadMap{"missing width", header("height=\"2\" tilewidth=\"78\" tileheight=\"78\""), 2, "width is missing"},
        BadMap{"zero width", header("width=\"0\" height=\"2\" tilewidth=\"78\" tileheight=\"78\""), 2,
               "width must be positive"},
        BadMap{"negative tile height", header("width=\"2\" height=\"2\" tilewidth=\"78\" tileheight=\"-78\""), 2,
               "tileheight must be positive"},
        BadMap{"width is a word", header("width=\"wide\" height=\"2\" tilewidth=\"78\" tileheight=\"78\""), 2,
               "is not a whole number"},
        BadMap{"wider than 20", header("width=\"21\" height=\"20\" tilewidth=\"78\" tileheight=\"78\""), 2,
               "more than 20 x 20"},
        BadMap{"taller than 20", header("width=\"3\" height=\"25\" tilewidth=\"78\" tileheight=\"78\""), 2,
               "more than 20 x 20"},
        BadMap{"object left of the map",
               mapText(3, 3, "<object id=\"7\" x=\"-78\" y=\"78\" gid=\"1\" width=\"78\" height=\"78\"/>\n"), 4,
               "object 7 at (-78, 78) lies outside the 3 x 3 map"},
        BadMap{"object right of the map",
               mapText(3, 3, "<object x=\"234\" y=\"78\" gid=\"1\" width=\"78\" height=\"78\"/>\n"), 4, "lies outside"},
        BadMap{"object below the map",
               mapText(3, 3, "<object x=\"0\" y=\"312\" gid=\"1\" width=\"78\" height=\"78\"/>\n"), 4, "lies outside"},
        BadMap{"object above the map",
               mapText(3, 3, "<object x=\"0\" y=\"0\" gid=\"1\" width=\"78\" height=\"78\"/>\n"), 4, "lies outside"},
        BadMap{"object x is a word", mapText(3, 3, "<object x=\"left\" y=\"78\"/>\n"), 4, "x=\"left\" is not a number"},
        BadMap{"negative object size", mapText(3, 3, "<object x=\"0\" y=\"78\" width=\"-1\"/>\n"), 4, "negative size"},
        BadMap{"duplicate property",
               mapText(3, 3,
                       "<object x=\"0\" y=\"78\">\n<properties>\n<property name=\"a\" value=\"1\"/>\n"
                       "<property name=\"a\" value=\"2\"/>\n</properties></object>\n"),
               7, "property \"a\" is given twice"},
        BadMap{"property repeats an attribute",
               mapText(3, 3,
                       "<object name=\"5\" x=\"0\" y=\"78\"><properties>\n"
                       "<property name=\"name\" value=\"6\"/></properties></object>\n"),
               5, "property \"name\" is given twice"},
        BadMap{"int property holds a word",
               mapText(3, 3,
                       "<object x=\"0\" y=\"78\"><properties>\n<property name=\"hits\" type=\"int\" value=\"many\"/>"
                       "</properties></object>\n"),
               5, "\"many\" is not an integer"},
        BadMap{"bool property holds a number",
               mapText(3, 3,
                       "<object x=\"0\" y=\"78\"><properties>\n<property name=\"on\" type=\"bool\" value=\"1\"/>"
                       "</properties></object>\n"),
               5, "is not true or false"},
        BadMap{
            "layer size differs from the map",
            mapText(
                2, 2, "",
                kTiles +
                    "<layer name=\"bg\" width=\"3\" height=\"2\"><data encoding=\"csv\">1,1,1,1,1,1</data></layer>\n"),
            4, "layer \"bg\" is 3 x 2, the map 2 x 2"},
        BadMap{
            "too few tiles",
            mapText(2, 2, "",
                    kTiles +
                        "<layer name=\"bg\" width=\"2\" height=\"2\">\n<data encoding=\"csv\">1,1,1</data></layer>\n"),
            5, "holds 3 tiles, not 4"},
        BadMap{"tile without tileset",
               mapText(2, 1, "",
                       kTiles +
                           "<layer name=\"bg\" width=\"2\" height=\"1\">\n<data encoding=\"csv\">1,3</data></layer>\n"),
               5, "tile 3 belongs to no tileset"},
        BadMap{"word in tile data",
               mapText(2, 1, "",
                       kTiles +
                           "<layer name=\"bg\" width=\"2\" height=\"1\">\n<data encoding=\"csv\">1,x</data></layer>\n"),
               5, "not a tile number"},
        BadMap{"compressed tile data",
               mapText(2, 1, "",
                       kTiles + "<layer name=\"bg\" width=\"2\" height=\"1\">\n<data encoding=\"base64\" "
                                "compression=\"zlib\">eJw=</data></layer>\n"),
               5, "compressed tile data"},
        BadMap{"layer without data", mapText(2, 1, "", "<layer name=\"bg\" width=\"2\" height=\"1\"/>\n"), 3,
               "has no <data>"},
        BadMap{"more objects than four a tile",
               mapText(1, 1,
                       std::string("<object x=\"0\" y=\"78\"/>\n") +
                           "<object x=\"0\" y=\"78\"/>\n<object x=\"0\" y=\"78\"/>\n"
                           "<object x=\"0\" y=\"78\"/>\n<object x=\"0\" y=\"78\"/>\n"),
               8, "more than 4 objects"},
        BadMap{"absurd nesting", nestedGroups(5000), 3, "nested deeper than"}),
    [](const ::testing::TestParamInfo<BadMap>& info) {
      // gtest takes letters, digits and underscores in these names, so "wider than 20" becomes
      // wider_than_20. Labels must stay different after this change, because test names in a suite
      // have to be unique.
      std::string n = info.param.label;
      // The cast matters because isalnum is undefined for a negative char.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Which cell a marker marks is the game's rule; the reader keeps any object
// that lies on the map in part, a tile object hanging above its y.
TEST(Tmx, AMarkerNudgedOverTheEdgeIsKept) {
  // The map spans 0 to 234 both ways and each tile sticks out by 5 points: x = 161 covers 161 to
  // 239, and y = 73 covers -5 to 73. The point lies exactly on the corner and is kept, though a
  // tile starting at x = 234 is refused in the table above.
  const char* objects[] = {
      "<object x=\"161\" y=\"78\" gid=\"1\" width=\"78\" height=\"78\"/>\n",  // right edge
      "<object x=\"0\" y=\"73\" gid=\"1\" width=\"78\" height=\"78\"/>\n",    // top edge
      "<object x=\"0\" y=\"239\" gid=\"1\" width=\"78\" height=\"78\"/>\n",   // bottom edge
      "<object x=\"-5\" y=\"78\" gid=\"1\" width=\"78\" height=\"78\"/>\n",   // left edge
      "<object x=\"234\" y=\"234\"/>\n",                                      // a point on the corner
  };
  for (const char* o : objects) {
    auto r = parseTmx(mapText(3, 3, o));
    EXPECT_TRUE(r.ok()) << o << (r.ok() ? "" : r.error().text());
  }
}

TEST(Tmx, LimitsCanBeRaisedForLargerMaps) {
  // Over the default limit both ways, 30 and 40 against 20. It has no layers or groups, which is
  // valid in itself, so the size is the one reason to refuse it.
  std::string big = "<?xml version=\"1.0\"?>\n<map width=\"30\" height=\"40\" tilewidth=\"16\" tileheight=\"16\"/>\n";
  EXPECT_FALSE(parseTmx(big).ok());
  // The same text now passes, which shows that the first refusal came from the limit and not from
  // the map.
  EXPECT_TRUE(parseTmx(big, "", engine::TmxLimits{64, 64}).ok());
}

TEST(Tmx, MissingFileSaysSo) {
  // The message must carry the name that was asked for, so that a missing level can be found from
  // the log.
  auto r = engine::readTmxFile("no_such_level.tmx");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().text().find("no_such_level.tmx"), std::string::npos);
  EXPECT_NE(r.error().text().find("not found"), std::string::npos);
}
