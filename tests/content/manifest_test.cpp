// Every content name the board, the play screen and the sound system use
// resolves to a file in the built content tree, through the same search
// paths the game sets; and the files that other readers take apart (sheets,
// layouts, emitters, fonts, levels) read without error.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/fx/armature_data.h"
#include "engine/fx/particle_settings.h"
#include "engine/res/bmfont.h"
#include "engine/res/file_utils.h"
#include "engine/res/plist.h"
#include "engine/res/tmx.h"
#include "engine/ui/layout_file.h"

namespace {

// A name, possibly built with numbers: "%d" is replaced by each value of the
// first list, and a second "%d" by each value of the second list.
struct Names {
  // Not explicit, so a table row can be just a braced name. With no lists the pattern is taken as
  // it stands.
  Names(const char* p) : pattern(p) {}
  Names(const char* p, std::vector<int> a, std::vector<int> b = {})
      : pattern(p), first(std::move(a)), second(std::move(b)) {}
  // Only the pointer is kept, so the text must outlive the table, as the string literals here do.
  // It serves as a printf format and needs one %d for each list that is filled.
  const char* pattern;
  std::vector<int> first;
  std::vector<int> second;
};

// Both ends are included: range(1, 3) gives 1, 2 and 3. If from is above to, the list is empty and
// expand returns the bare pattern.
std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

std::vector<int> vegetable_codes() {  // kind x 10 + grade, the tool pieces, the catalyst
  std::vector<int> v;
  // Gives 1 to 8, 11 to 18 and so on up to 51 to 58, which is 48 codes; the 9 added below makes
  // 49.
  for (int kind = 0; kind < 6; ++kind)
    for (int last = 1; last <= 8; ++last) v.push_back(kind * 10 + last);
  v.push_back(9);
  return v;
}

std::vector<std::string> expand(const Names& n) {
  std::vector<std::string> out;
  char buf[256];
  if (n.first.empty()) return {n.pattern};
  for (int a : n.first) {
    if (n.second.empty()) {
      std::snprintf(buf, sizeof buf, n.pattern, a);
      out.push_back(buf);
    } else {
      // Each value of the first list is paired with each of the second: obstacle%d_%d.png with
      // {66, 67} and {1} gives obstacle66_1.png and obstacle67_1.png.
      for (int b : n.second) {
        std::snprintf(buf, sizeof buf, n.pattern, a, b);
        out.push_back(buf);
      }
    }
  }
  return out;
}

class Content : public ::testing::Test {
 protected:
  // The file lookup is set once for the whole suite and reset after its last test. The tests share
  // it, so none of them may change the roots or search paths.
  static void SetUpTestSuite() {
    auto& files = engine::FileUtils::instance();
    files.setContentRoots({ALLOTMENT_BINARY_DIR "/content"});
    files.setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
  }
  static void TearDownTestSuite() { engine::FileUtils::instance().reset(); }

  // Returns the absent names, each after a space, or an empty string when all are found. Comparing
  // the result with "" makes one failure list every missing name of the table.
  static std::string missing(const std::vector<Names>& table) {
    std::string out;
    for (const auto& n : table)
      for (const auto& name : expand(n))
        if (!engine::FileUtils::instance().exists(name)) out += " " + name;
    return out;
  }
  // A file that cannot be read gives an empty string, the same as an empty file, so the caller's
  // own check of the text has to catch it.
  static std::string read(const std::string& name) {
    auto text = engine::FileUtils::instance().readFile(name);
    return text.ok() ? text.value() : std::string();
  }
};

TEST_F(Content, BoardPicturesResolve) {
  // Some patterns fix the last digit: pepper%d1.png gives pepper11.png to pepper51.png, and
  // obstacle%d8.png gives 68, 78, 88 and 98, which the run from 60 to 99 also covers. The frame
  // pictures are listed with and without imgs/ because both spellings must resolve.
  const std::vector<Names> board = {
      {"pepper%d.png", vegetable_codes()},
      {"pepper%d1.png", range(1, 5)},  // target icons of kinds 1 to 5; kind 0 uses pepper1.png
      {"huo_eff_%d.png", range(1, 4)},
      {"pepperEff_%d.png", range(0, 5)},
      {"pepper_star%d.png", range(1, 6)},
      {"obstacle%d.png", range(60, 99)},
      {"obstacle%d_%d.png", {66, 67}, {1}},
      {"obstacle%d8.png", range(6, 9)},  // target icons of obstacle codes
      {"null.png"},
      {"frame_shu.png"},
      {"frame_wang.png"},
      {"imgs/frame_shu.png"},
      {"imgs/frame_wang.png"},
      {"Effect/xianshi_dian.png"},
      {"xuanzhong.png"},
  };
  EXPECT_EQ(missing(board), "");
}

TEST_F(Content, EffectFramesResolve) {
  // The first number of stone_eff%d%d.png is fixed at 2, so the row gives stone_eff21.png to
  // stone_eff25.png. The Form_ lists go from 5 to 7 and leave out 6.
  const std::vector<Names> effects = {
      {"Remove_Eff%d.png", range(1, 6)},
      {"Moteor%d.png", range(0, 5)},
      {"Moteor_Eff%d.png", range(1, 5)},
      {"Line_Eff%d.png", range(1, 6)},
      {"Edge_Eff%d.png", range(1, 3)},
      {"Circle_Eff%d.png", range(1, 6)},
      {"stone_eff%d%d.png", {2}, range(1, 5)},
      {"Ice_eff%d.png", range(1, 4)},
      {"chain_eff%d.png", range(1, 5)},
      {"bomb_eff%d.png", range(1, 6)},
      {"Color_quanEff%d.png", range(1, 6)},
      {"Color_eff%d.png", range(1, 3)},
      {"chen_%d.png", range(1, 9)},
      {"Effect/Color_Jewel%d.png", range(5, 11)},
      {"Color_Jewel11.png"},
      {"game_eff_c_%d.png", range(1, 5)},
      {"Game_StarEff%d.png", range(1, 10)},
      {"Effect/Form_%d.png", {0, 1, 2, 3, 4, 5, 7}},
      {"Form_%d.png", {0, 1, 2, 3, 4, 5, 7}},
      {"Effect/Form_LeftUp.png"},
      {"Effect/Form_RightUp.png"},
      {"Effect/Form_LeftDown.png"},
      {"Effect/Form_RightDown.png"},
      {"tool3_1.png"},
      {"bo_%d.png", range(1, 13)},
      {"baoshi_bao_%d.png", range(1, 8)},
  };
  EXPECT_EQ(missing(effects), "");
  // "Form_%d%d.png" takes the kind twice.
  for (int kind = 0; kind < 6; ++kind) {
    // Built by hand, because two lists in a Names row would pair each kind with all six and give
    // 36 names. Wanted are just the six with equal digits, Form_00.png to Form_55.png.
    std::string name = "Form_" + std::to_string(kind) + std::to_string(kind) + ".png";
    EXPECT_TRUE(engine::FileUtils::instance().exists(name)) << name;
  }
}

TEST_F(Content, PlayScreenPicturesResolve) {
  // This checks presence alone; the layouts and emitters listed here are opened by tests further
  // down. Scorefont4_00.fnt is given without a directory and so relies on the fonts search path.
  const std::vector<Names> screen = {
      {"init_bg.png"},
      {"img04.png"},
      {"img03.png"},
      {"main_SettingBar.png"},
      {"main_Setting.png"},
      {"main_music01.png"},
      {"main_music02.png"},
      {"music02.png"},
      {"main_sound1.png"},
      {"main_sound2.png"},
      {"main_help.png"},
      {"main_exit.png"},
      {"imgs/mengban1_1.png"},
      {"propPoint_bg.png"},
      {"propPoint_bg_up.png"},
      {"imgs/txt_kgMOVE.png"},
      {"imgs/txt_kgGOOD.png"},
      {"imgs/txt_kgEXCELLENT.png"},
      {"imgs/txt_kgAMAZING.png"},
      {"imgs/txt_kgLEVELCOMPLETED.png"},
      {"imgs/kg_targetLogo.png"},
      {"imgs/tick_correct.png"},
      {"imgs/star_%d.png", range(1, 3)},
      {"huan_coll.png"},
      {"imgs/huan_coll.png"},
      {"left5_Moves.png"},
      {"btn_hammer.png"},
      {"btn_wand.png"},
      {"btn_jar.png"},
      {"btn_torch.png"},
      {"grayBtn_hammer.png"},
      {"grayBtn_wand.png"},
      {"grayBtn_jar.png"},
      {"grayBtn_torch.png"},
      {"lock.png"},
      {"lock_no%d.png", range(1, 4)},
      {"initBg_grop.png"},
      {"addBtn.png"},
      {"addBtn_max.png"},
      {"imgs/role_shadow.png"},
      {"imgs/cat_paw%d.png", range(1, 3)},
      {"imgs/hhhhh.png"},
      {"hhhhh.png"},
      {"imgs/cat_cleanBg.png"},
      {"imgs/cat_cleanBtn.png"},
      {"imgs/cat_lockpaw.png"},
      {"csb/KG_right_top.csb"},
      {"csb/KG_left_top.csb"},
      {"fonts/shop2.fnt"},
      {"fonts/Scorefont3.fnt"},
      {"Scorefont4_00.fnt"},
      {"w9_BG.ttf"},
      {"particle/bianshen.plist"},
      {"particle/shangshengxingxing.plist"},
      {"particle/xiaochuxingxing2.plist"},
      {"particle/shoujinengliang.plist"},
      // the level's target banner and the guides' bubble on the play screen
      {"showBox1.png"},
      {"showBox1_in.png"},
      {"showBox2.png"},
      {"show_role1.png"},
      {"show_role3.png"},
      {"level.png"},
      {"fonts/level.fnt"},
      {"goBtn_up.png"},
      {"goBtn_down.png"},
  };
  EXPECT_EQ(missing(screen), "");
}

TEST_F(Content, SoundsResolve) {
  const std::vector<Names> sounds = {
      {"Level_bg.mid"},
      {"Level_bg.mp3"},
      {"Game_bg.mp3"},
      {"GameWin_Bg.mp3"},
      {"Btn_click.mp3"},
      {"Swap.mp3"},
      {"MatchLevel5.mp3"},
      {"PepperLevelAdd.mp3"},
      {"PepperBomb.mp3"},
      {"10Bomb_%d.mp3", range(1, 4)},
      {"PowerWff.mp3"},
      {"get_good.mp3"},
      {"get_excellent.mp3"},
      {"get_amazing.mp3"},
      {"iceBroken.mp3"},
      {"StoneBroken_True.mp3"},
      {"CollectTarget.mp3"},
      {"FormTarget.mp3"},
      {"eat.mp3"},
      {"StealPepper.mp3"},
      {"witch_dizziness.mp3"},
      {"StoneBroken.mp3"},
      {"PropCollect.mp3"},
      {"PorpMagicWand.mp3"},
      {"bomb.mp3"},
      {"switch.mp3"},
      {"toubaoshi.mp3"},
      {"MoveWinAction1.mp3"},
      {"event_level_fail.mp3"},
      {"LevelComplete.mp3"},
      {"YouAreSoCool.mp3"},
      {"Victory.mp3"},
      {"fail.mp3"},
      {"interface.mp3"},
      {"AddGold.mp3"},
      {"Matchsuc.mp3"},
      {"ShackleBroken.mp3"},
      {"five_erase.mp3"},
  };
  EXPECT_EQ(missing(sounds), "");
  // Real MIDI and mp3 data, not pictures or text under those names.
  EXPECT_EQ(read("Level_bg.mid").substr(0, 4), "MThd");
  std::string mp3 = read("Swap.mp3");
  // Guards the two indexes below, since read gives an empty string on failure.
  ASSERT_GE(mp3.size(), 2u);
  // An MPEG audio frame starts with eleven set bits: 0xff, then the top three bits of the next
  // byte. A second byte of 0xfb masked with 0xe0 gives 0xe0 and passes, while a file that opens
  // with an ID3 tag does not. Without the cast, 0xff in a signed char would compare as -1.
  EXPECT_EQ(static_cast<unsigned char>(mp3[0]), 0xff);
  EXPECT_EQ(static_cast<unsigned char>(mp3[1]) & 0xe0, 0xe0);
}

TEST_F(Content, LevelTableAndMapsRead) {
  auto table = engine::readPlistFile("target.plist");
  ASSERT_TRUE(table.ok()) << table.error().text();
  // The checks in this loop are expectations, not assertions, so it goes on after a bad level and
  // reports the later ones too. The text after << is evaluated only on failure, so error() is not
  // called on a good result.
  for (int n = 1; n <= 120; ++n) {
    EXPECT_TRUE(table.value().has(std::to_string(n))) << "level " << n;
    auto map = engine::readTmxFile("level" + std::to_string(n) + ".tmx");
    EXPECT_TRUE(map.ok()) << map.error().text();
  }
}

// The fourteen sheets the loading screen registers: each frame list reads,
// names its picture, and keeps every frame inside the atlas.
TEST_F(Content, SpriteSheetsRead) {
  const char* sheets[] = {"PepperBox",      "Eff",
                          "CheckLayer",     "GiftLayer",
                          "BuyLifeLayer",   "EndLayer",
                          "FiveStarsLayer", "KernelGame_initLayer",
                          "shop",           "ShopBuyGropLayer",
                          "StartLayer",     "common",
                          "StarLayer",      "EndEffect"};
  for (const char* sheet : sheets) {
    std::string name = std::string("plist/") + sheet;
    EXPECT_TRUE(engine::FileUtils::instance().exists(name + ".png")) << name;
    auto list = engine::readPlistFile(name + ".plist");
    // Asserted because value() is read below; the first unreadable sheet ends the test.
    ASSERT_TRUE(list.ok()) << list.error().text();
    EXPECT_EQ(list.value()["metadata"]["textureFileName"].asString(), std::string(sheet) + ".png");
    int aw = 0, ah = 0;
    ASSERT_EQ(std::sscanf(list.value()["metadata"]["size"].asString().c_str(), "{%d,%d}", &aw, &ah), 2) << name;
    const engine::Value& frames = list.value()["frames"];
    EXPECT_GT(frames.size(), 0u) << name;
    for (const auto& [key, frame] : frames.dict()) {
      int x, y, w, h;
      ASSERT_EQ(std::sscanf(frame["frame"].asString().c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4)
          << name << " " << key;
      // A frame may touch the right or lower edge but not pass it: in an atlas 1024 wide, x 1000
      // with width 24 fits and width 25 does not. Frames without width or height are refused.
      EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= aw && y + h <= ah) << name << " " << key;
    }
  }
  // The loop above has already asserted that this sheet reads, so value() is used without another
  // check.
  auto board = engine::readPlistFile("plist/PepperBox.plist");
  for (int code : vegetable_codes())
    EXPECT_TRUE(board.value()["frames"].has("pepper" + std::to_string(code) + ".png")) << code;
}

TEST_F(Content, LayoutsHoldTheNodesThePlayScreenUses) {
  struct Case {
    const char* file;
    std::vector<std::string> nodes;
  };
  const Case cases[] = {
      {"csb/KG_left_top.csb", {"level_bg", "gold_bg", "gold_addBtn", "move_bg2", "star1", "star2", "star3"}},
      {"csb/KG_right_top.csb", {"score_bg"}},
  };
  for (const auto& c : cases) {
    engine::ui::LayoutFile layout;
    std::string error;
    ASSERT_TRUE(engine::ui::parseLayout(read(c.file), layout, error)) << c.file << ": " << error;
    std::set<std::string> names;
    // Walks the tree with a list of nodes still to visit instead of recursion. The pointers lead
    // into layout, which does not change during the walk, so they stay valid.
    std::vector<const engine::ui::LayoutNode*> open = {&layout.root};
    while (!open.empty()) {
      const auto* n = open.back();
      open.pop_back();
      names.insert(n->name);
      if (!n->picture.name.empty()) {
        EXPECT_TRUE(engine::FileUtils::instance().exists(n->picture.name)) << c.file << ": " << n->picture.name;
      }
      for (const auto& child : n->children) open.push_back(&child);
    }
    for (const auto& want : c.nodes) EXPECT_TRUE(names.count(want)) << c.file << " lacks node " << want;
  }
  // The layouts parsed in the loop are gone by now, so this one is parsed again for its frame
  // count.
  engine::ui::LayoutFile left;
  std::string error;
  ASSERT_TRUE(engine::ui::parseLayout(read("csb/KG_left_top.csb"), left, error));
  EXPECT_GE(left.frames, 150);  // the play screen loops frames 0 to 150
}

TEST_F(Content, EmittersReadAndFindTheirTextures) {
  for (const char* name : {"bianshen", "shangshengxingxing", "xiaochuxingxing2", "shoujinengliang"}) {
    std::string file = std::string("particle/") + name + ".plist";
    engine::ParticleSettings settings;
    std::string error;
    EXPECT_TRUE(engine::loadParticleFile(file, settings, error)) << file << ": " << error;
    // Read a second time as a plain property list, to take the texture's name as the file writes
    // it and look that up.
    auto dict = engine::readPlistFile(file);
    EXPECT_TRUE(engine::FileUtils::instance().exists(dict.value()["texture"].asString())) << file;
  }
}

// Each bitmap font names a page picture that lies beside it and holds the
// digits every label shows.
TEST_F(Content, BitmapFontsHaveTheirPagesAndDigits) {
  for (const char* font : {"fonts/shop2.fnt", "fonts/Scorefont3.fnt", "Scorefont4_00.fnt"}) {
    std::string path = engine::FileUtils::instance().fullPathFor(font);
    ASSERT_FALSE(path.empty()) << font;
    std::istringstream text(read(font));
    std::string line, page;
    std::set<int> chars;
    while (std::getline(text, line)) {
      // The + 6 skips file=" and pop_back drops the closing quote, so the name must be the last
      // thing on the line: page id=0 file="a.png" yields a.png. With several page lines the last
      // one counts.
      if (line.rfind("page ", 0) == 0) page = line.substr(line.find("file=\"") + 6), page.pop_back();
      int id;
      // A heading line such as "chars count=95" does not match, since its s stands where id is
      // expected.
      if (std::sscanf(line.c_str(), "char id=%d", &id) == 1) chars.insert(id);
    }
    // Keeps the final slash. The page is opened beside the font and not through the search paths,
    // so a picture of that name elsewhere does not count.
    std::string dir = path.substr(0, path.rfind('/') + 1);
    EXPECT_TRUE(std::ifstream(dir + page).good()) << font << " page " << page;
    // Glyph ids are compared with character codes, 48 to 57 for the digits and 43 for the plus
    // sign.
    for (char c : std::string("0123456789+")) EXPECT_TRUE(chars.count(c)) << font << " lacks " << c;
  }
}

// Fonts drawn among a sheet's pictures draw from its page, so their digits
// batch with those pictures (the heads-up display's, the effects' under the
// scores a bomb chain raises): every glyph lies on that page, clear of every
// frame of the sheet and of every other glyph.
TEST_F(Content, SheetFontsLieOnTheirSheetClearOfItsFrames) {
  struct Box {
    std::string what;
    int x, y, w, h;
  };
  struct Case {
    const char* sheet;
    std::vector<const char*> fonts;
  };
  const Case cases[] = {
      {"plist/KernelGame_initLayer", {"fonts/shop2.fnt", "fonts/Scorefont3.fnt"}},
      {"plist/Eff", {"fonts/Scorefont4_00.fnt"}},
  };
  for (const Case& c : cases) {
    auto list = engine::readPlistFile(std::string(c.sheet) + ".plist");
    ASSERT_TRUE(list.ok()) << list.error().text();
    int aw = 0, ah = 0;
    ASSERT_EQ(std::sscanf(list.value()["metadata"]["size"].asString().c_str(), "{%d,%d}", &aw, &ah), 2);
    // Starts with the sheet's frames and grows by each glyph once it has been compared, so a glyph
    // is not tested against itself. All fonts of the sheet share the list, which also keeps one
    // font's glyphs off another's.
    std::vector<Box> taken;
    for (const auto& [key, frame] : list.value()["frames"].dict()) {
      Box b{key, 0, 0, 0, 0};
      ASSERT_EQ(std::sscanf(frame["frame"].asString().c_str(), "{{%d,%d},{%d,%d}}", &b.x, &b.y, &b.w, &b.h), 4);
      taken.push_back(b);
    }
    const std::string page = engine::FileUtils::instance().fullPathFor(std::string(c.sheet) + ".png");
    for (const char* file : c.fonts) {
      auto font = engine::readBMFontFile(file);
      ASSERT_TRUE(font.ok()) << font.error().text();
      ASSERT_EQ(font.value().pages.size(), 1u) << file;
      // Full paths are compared, so the font's page must resolve to the sheet's own picture and
      // not to a copy elsewhere.
      EXPECT_EQ(engine::FileUtils::instance().fullPathFor(font.value().pages[0]), page) << file;
      for (const auto& [id, g] : font.value().glyphs) {
        Box b{std::string(file) + " glyph " + std::to_string(id), g.x, g.y, g.width, g.height};
        // Unlike a sheet's frame, a glyph may have no width or height, as a space can.
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= aw && b.y + b.h <= ah) << b.what;
        // Two boxes overlap when they cross on both axes, and the strict comparisons let them
        // touch. A glyph at x 10 with width 5 and a frame at x 15 are clear, because 15 < 15 is
        // false.
        for (const Box& o : taken)
          EXPECT_FALSE(b.x < o.x + o.w && o.x < b.x + b.w && b.y < o.y + o.h && o.y < b.y + b.h)
              << b.what << " overlaps " << o.what;
        taken.push_back(b);
      }
    }
  }
}

// What the loading screen preloads: its own pictures, seventeen single
// pictures and six armatures whose movements use frames of their own sheet.
TEST_F(Content, LoadingScreenContentResolves) {
  const std::vector<Names> loading = {
      {"home.jpg"},
      {"loading_txt.png"},
      {"loading_under.png"},
      {"loading_top.png"},
      {"imgs/map_%d.png", range(1, 3)},
      {"imgs/mengban1_1.png"},
      {"imgs/frame_wang.png"},
      {"imgs/frame_shu.png"},
      {"imgs/txt_videoFail.png"},
      {"imgs/check_gold.png"},
      {"imgs/WHT_VideogoldBtu.png"},
      {"imgs/WHT_videoguang.png"},
      {"imgs/WHT_videoBtn.png"},
      {"imgs/WHT_videospr.png"},
      {"imgs/WHT_VideoLifeBtu.png"},
      {"imgs/loadingEffect.png"},
      {"imgs/btn_role01.png"},
      {"imgs/Package_btnuse.png"},
      {"imgs/Package_btnplay.png"},
  };
  EXPECT_EQ(missing(loading), "");
  EXPECT_EQ(read("home.jpg").substr(0, 3), "\xff\xd8\xff");  // a real JPEG

  struct Case {
    const char* picture;
    const char* frames;
    const char* description;
    std::vector<int> movements;      // indices the game plays
    std::vector<std::string> named;  // movements the game plays by name
  };
  // The frame list need not lie beside the picture: the first two rows pair a picture from plist/
  // with a list named without a directory.
  const Case cases[] = {
      {"plist/KernelGame_initLayer.png", "lajiao0.plist", "lajiao.ExportJson", {0, 1, 2, 7}, {"kufenduan1", "kufenduan2"}},
      {"plist/common.png", "huaijuese0.plist", "huaijuese.ExportJson", {0, 1, 2, 3}, {}},
      {"animation/chuizi/chuizi0.png", "animation/chuizi/chuizi0.plist", "animation/chuizi/chuizi.ExportJson", {0}, {}},
      {"animation/tuishou/tuishou0.png",
       "animation/tuishou/tuishou0.plist",
       "animation/tuishou/tuishou.ExportJson",
       {0},
       {}},
      {"animation/NewAnimation/NewAnimation0.png",
       "animation/NewAnimation/NewAnimation0.plist",
       "animation/NewAnimation/NewAnimation.ExportJson",
       {0, 1},
       {}},
      {"animation/leveldh/leveldh0.png",
       "animation/leveldh/leveldh0.plist",
       "animation/leveldh/leveldh.ExportJson",
       {0, 1},
       {}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(engine::FileUtils::instance().exists(c.picture)) << c.picture;
    auto frames = engine::readPlistFile(c.frames);
    ASSERT_TRUE(frames.ok()) << frames.error().text();
    engine::ArmatureData data;
    std::string error;
    ASSERT_TRUE(engine::parseArmature(read(c.description), "", data, error)) << c.description << ": " << error;
    // The highest index sets how many movements a file needs: 7 for lajiao.ExportJson asks for at
    // least eight.
    for (int i : c.movements)
      EXPECT_LT(i, static_cast<int>(data.movements.size())) << c.description << " movement " << i;
    for (const auto& n : c.named) EXPECT_GE(data.indexOf(n), 0) << c.description << " lacks " << n;
    // Goes through all movements of the file, also those the row does not list, so a picture
    // absent from the frame list is found there too.
    for (const auto& m : data.movements)
      for (const auto& f : m.frames)
        EXPECT_TRUE(frames.value()["frames"].has(f.picture)) << c.description << ": " << f.picture;
  }
}

}  // namespace
