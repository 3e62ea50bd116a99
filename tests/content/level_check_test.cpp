// The level validator over small fixture levels (each fault it must find,
// and a clean level that must pass) and over the shipped levels.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/res/file_utils.h"
#include "game/board/check_point_scene.h"
#include "tools/levels/level_check.h"

namespace {

// A level map from a text board, top row first: "." random, "#" hole,
// "|" fall-through hole, "S" stone 68, "I" ice 76, "C" chain 86, "X" the
// unknown code 83, "7" a placed vegetable 7 (a tool code, not a vegetable).
std::string tmx(const std::vector<std::string>& rows, const std::string& extra = "") {
  // The width comes from the first row, so the board needs at least one row and rows of equal
  // length.
  int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  std::string tiles, objects;
  int id = 1;
  for (int top = 0; top < h; ++top) {
    for (int c = 0; c < w; ++c) {
      char t = rows[top][c];
      bool hole = t == '#' || t == '|';
      tiles += std::string(hole ? "0" : "1") + (top == h - 1 && c == w - 1 ? "" : ",");
      int code = t == '#'   ? 0
                 : t == '|' ? -1
                 : t == 'S' ? 68
                 : t == 'I' ? 76
                 : t == 'C' ? 86
                 : t == 'X' ? 83
                 : t == '7' ? 7
                            : 1000;
      if (code == 1000) continue;
      int row = h - 1 - top;
      // The markers tileset starts at gid 2 with the tile for code -4, which makes a gid code + 6:
      // code 76 gets gid 82 and code -1 gets gid 5. A tile object is placed by its bottom left
      // corner, so y is the lower edge of the cell. In a board of three rows the middle one is row
      // 1, and y is (3 - 1) * 78 = 156.
      objects += "<object id=\"" + std::to_string(id++) + "\" name=\"" + std::to_string(code) + "\" gid=\"" +
                 std::to_string(2 + code + 4) + "\" x=\"" + std::to_string(c * 78) + "\" y=\"" +
                 std::to_string((h - row) * 78) + "\" width=\"78\" height=\"78\"/>\n";
    }
  }
  return "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"" + std::to_string(w) +
         "\" height=\"" + std::to_string(h) +
         "\" tilewidth=\"78\" tileheight=\"78\">\n<tileset firstgid=\"1\" name=\"b\" tilewidth=\"78\" "
         "tileheight=\"78\" tilecount=\"1\" columns=\"1\"><image source=\"t.png\" width=\"78\" height=\"78\"/>"
         "</tileset>\n<tileset firstgid=\"2\" name=\"markers\" tilewidth=\"78\" tileheight=\"78\" tilecount=\"204\" "
         "columns=\"16\"><image source=\"m.png\" width=\"1248\" height=\"1014\"/></tileset>\n<layer id=\"1\" "
         "name=\"board\" width=\"" +
         std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"><data encoding=\"csv\">" + tiles +
         "</data></layer>\n<objectgroup id=\"2\" name=\"obj\">\n" + objects + extra + "</objectgroup>\n</map>\n";
}

std::string entry(int level, const std::string& type, const std::string& condition, const std::string& show,
                  const std::string& star = "100:200:300") {
  // Type 1 separates its targets by commas and uses the colon inside each target; for the other
  // types the colon is the separator. So "0:10,3:5" of type 1 counts 2, and "67" of type 2 counts
  // 1.
  int count = 1;
  for (char ch : condition) count += ch == (type == "1" ? ',' : ':');
  return "<key>" + std::to_string(level) + "</key><dict><key>type</key><integer>" + type +
         "</integer><key>witch</key><false/><key>conditionnumber</key><integer>" + std::to_string(count) +
         "</integer><key>condition</key><string>" + condition +
         "</string><key>move</key><integer>20</integer>"
         "<key>show</key><string>" +
         show + "</string><key>star</key><string>" + star + "</string></dict>\n";
}

class LevelCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory carries the test's name, so tests do not share fixture files. For a
    // parameterised test that name holds a slash, as in AreFoundWithFileAndLevel/unknown_code, so
    // mkdir needs -p to make both levels.
    dir_ = std::string(::testing::TempDir()) + "level_check_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string cmd = "mkdir -p '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto& files = engine::FileUtils::instance();
    files.setContentRoots({dir_});
    files.setSearchPaths({"maps"});
  }
  void TearDown() override {
    // The file lookup is shared by the whole process. It is reset before the levels are reloaded,
    // so the reload no longer works from the fixture directory.
    engine::FileUtils::instance().reset();
    CheckPointScene::reloadLevels();
  }
  // The temporary stream is closed at the end of the statement, so the text is written out before
  // the next call reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }
  // Level 1 from the fixture; the table lists only level 1, so only it is checked.
  std::vector<std::string> faults(const std::string& map, const std::string& table_entry) {
    write("level1.tmx", map);
    write("target.plist",
          "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n" + table_entry + "</dict></plist>\n");
    // Both files must be written before this. A test may call faults several times with the same
    // file names, and without the reload a later call could be judged by an earlier table.
    CheckPointScene::reloadLevels();
    std::vector<std::string> out;
    for (const auto& f : checkLevel(1)) out.push_back(f.text());
    return out;
  }
  std::string dir_;
};

// One share for each of the kinds 0 to 5; a share of 0 keeps that kind from appearing. The fault
// cases below keep a pointer into this text, so it must be defined before them and live as long as
// they do.
const std::string kAll = "20:20:20:20:20:20";

TEST_F(LevelCheck, AFullBoardWithReachableTargetsPasses) {
  EXPECT_EQ(faults(tmx({"....", "....", "...."}), entry(1, "1", "0:10,3:5", kAll)), std::vector<std::string>{});
}

struct FaultCase {
  // This also becomes the end of the test's name, so it must differ from case to case.
  const char* what;
  std::vector<std::string> board;
  const char* type;
  const char* condition;
  const char* show;
  const char* star;
  const char* expected;  // a part of the one fault text
};

class LevelFaults : public LevelCheck, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LevelFaults, AreFoundWithFileAndLevel) {
  const FaultCase& c = GetParam();
  auto found = faults(tmx(c.board), entry(1, c.type, c.condition, c.show, c.star));
  // Exactly one fault is wanted, so a case must break a single rule. The assertion also stops the
  // test before found[0] is read from an empty list.
  ASSERT_EQ(found.size(), 1u) << c.what << (found.empty() ? "" : ": " + found[0]);
  EXPECT_NE(found[0].find(c.expected), std::string::npos) << found[0];
  EXPECT_NE(found[0].find("level 1"), std::string::npos) << found[0];
}

// In a type 1 condition the first number is a kind or code and the second an amount: 68:2 asks for
// two stones where the board has one S, and 76:3 for three ice where it has one I. The scores
// 300:200:400 fail because 200 is below 300.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelFaults,
    ::testing::Values(
        FaultCase{"unknown code",
                  {"...", ".X.", "..."},
                  "1",
                  "0:5",
                  kAll.c_str(),
                  "100:200:300",
                  "level1.tmx: level 1: object 1 (code 83)"},
        FaultCase{"tool code in a map",
                  {"...", ".7.", "..."},
                  "1",
                  "0:5",
                  kAll.c_str(),
                  "100:200:300",
                  "not a code the game knows"},
        // Below a hole whose upper right neighbour is a hole too nothing can arrive.
        FaultCase{"unreachable cell",
                  {"...", "##.", "..."},
                  "1",
                  "0:5",
                  kAll.c_str(),
                  "100:200:300",
                  "cell (0, 0) can never be refilled"},
        FaultCase{"kind never appears",
                  {"...", "...", "..."},
                  "1",
                  "5:5",
                  "20:20:20:20:20:0",
                  "100:200:300",
                  "kind 5, which never appears"},
        FaultCase{"too few stones",
                  {"S..", "...", "..."},
                  "1",
                  "68:2",
                  kAll.c_str(),
                  "100:200:300",
                  "more broken stones than the map has (1)"},
        FaultCase{"too little ice", {"I..", "...", "..."}, "1", "76:3", kAll.c_str(), "100:200:300", "more broken ice"},
        FaultCase{"no such shape", {"...", "...", "..."}, "2", "67", kAll.c_str(), "100:200:300", "names no shape"},
        FaultCase{
            "stars fall", {"...", "...", "..."}, "1", "0:5", kAll.c_str(), "300:200:400", "star scores do not rise"},
        FaultCase{"loader refuses a zero star",
                  {"...", "...", "..."},
                  "1",
                  "0:5",
                  kAll.c_str(),
                  "0:200:400",
                  "target.plist: level 1"}),
    [](const ::testing::TestParamInfo<FaultCase>& i) {
      std::string n = i.param.what;
      // Test names may hold only letters, digits and underscores. The cast is needed because
      // isalnum is undefined for a negative char.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(LevelCheck, HolesShapeTheColumnsThatCanBeRefilled) {
  // A fall-through hole passes vegetables to the cell below it, and a column
  // whose top cells are holes takes new vegetables in below them.
  EXPECT_EQ(faults(tmx({"...", ".|.", "..."}), entry(1, "1", "0:5", kAll)), std::vector<std::string>{});
  // The outer columns take new vegetables in at the bottom row, under two holes. The middle column
  // fills from its top cell through the fall-through hole.
  auto cut = faults(tmx({"#.#", "#|#", "..."}), entry(1, "1", "0:5", kAll));
  EXPECT_EQ(cut, std::vector<std::string>{});
  // This passes too: the middle column is fed right below its top hole, and the outer columns have
  // no cell beneath their holes. In the unreachable cell case above, column 0 has a cell both
  // above and below its hole.
  auto blocked = faults(tmx({".#.", "#.#", "#.#"}), entry(1, "1", "0:5", kAll));
  EXPECT_EQ(blocked, std::vector<std::string>{});
}

// Each marker must be a tile of "markers" that shows its own code, so the map
// editor draws the level as it plays.
TEST_F(LevelCheck, MarkersShowTheirOwnCodeAsTiles) {
  struct Case {
    const char* what;
    const char* object;  // an extra object for cell (1, 1) of a 3 x 3 board
    const char* expected;
  };
  // The gid decides which code is shown: 83 - 6 = 77, which disagrees with the name 76. Gid 1
  // belongs to the board's own tileset.
  const Case cases[] = {
      {"plain shape", "<object id=\"9\" name=\"76\" x=\"78\" y=\"156\" width=\"78\" height=\"78\"/>",
       "object 1 (code 76) at cell (1, 1) is a plain shape"},
      {"another code's tile", "<object id=\"9\" name=\"76\" gid=\"83\" x=\"78\" y=\"156\" width=\"78\" height=\"78\"/>",
       "shows the marker of code 77"},
      {"a board tile", "<object id=\"9\" name=\"76\" gid=\"1\" x=\"78\" y=\"156\" width=\"78\" height=\"78\"/>",
       "is not a tile of the tileset \"markers\""},
  };
  for (const Case& c : cases) {
    // The board adds no markers, so the extra object comes first and is reported as object 1
    // although its id is 9.
    auto found = faults(tmx({"...", "...", "..."}, c.object), entry(1, "1", "0:5", kAll));
    ASSERT_EQ(found.size(), 1u) << c.what;
    EXPECT_NE(found[0].find(c.expected), std::string::npos) << c.what << ": " << found[0];
  }
}

TEST(ShippedLevels, AllPassTheValidator) {
  auto& files = engine::FileUtils::instance();
  files.setContentRoots({ALLOTMENT_BINARY_DIR "/content"});
  files.setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
  std::string all;
  // The faults are gathered in one string, so a failure shows them together.
  for (const auto& f : checkAllLevels()) all += f.text() + "\n";
  EXPECT_EQ(all, "");
  files.reset();
  CheckPointScene::reloadLevels();
}

}  // namespace
