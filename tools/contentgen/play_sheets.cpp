// The play screen's own pictures in the sheets it already draws from, so a
// frame of the play screen needs few textures: the bands, the settings bar,
// the moves caption, the stars, the target logo, marks and shape grids, the
// thief's shadow, the add buttons, copies of the target panel's pictures of
// pieces, the tick of a finished target and a plain white frame the shades
// are drawn from join the heads-up display's sheet; the out-of-moves
// dialog's pictures join its box; the board's dots, the idle
// hint's glow and arrow and the target panel's colour jewel join the pieces;
// the guides' arrow, mascot and corner marks and the thief's row marks, paws
// and panel join the bubble in the shared sheet; the shape target's cells
// join their outline in the effects. Each stays a picture file of its own
// too; the game draws the sheet's copy whenever the sheet is loaded.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

const std::vector<std::string> kHud = {
    "img04.png",
    "img03.png",
    "main_SettingBar.png",
    "imgs/txt_kgMOVE.png",
    "imgs/star_0.png",
    "imgs/star_1.png",
    "imgs/star_2.png",
    "imgs/star_3.png",
    "imgs/role_shadow.png",
    "imgs/kg_targetLogo.png",
    "Effect/Form_7.png",
    "Effect/FormGrid_1.png",
    "Effect/FormGrid_2.png",
    "Effect/FormGrid_3.png",
    "Effect/FormGrid_4.png",
    "Effect/FormGrid_5.png",
    "imgs/kg_white.png",
    "imgs/tick_correct.png",
};
const std::vector<std::string> kBoard = {"Effect/xianshi_dian.png", "Effect/hint_glow.png", "Effect/hint_arrow.png",
                                         "Color_Jewel11.png"};
// (The tip frames of the combination guides stay files: they would double the sheet.)
const std::vector<std::string> kGuides = {
    "HelpLayer/help_arrow.png",    "HelpLayer/help_mao.png",
    "HelpLayer/help_LeftTop.png",  "HelpLayer/help_RightTop.png",
    "HelpLayer/help_LeftDown.png", "HelpLayer/help_RightDown.png",
    "imgs/huan_coll.png",          "imgs/hhhhh.png",
    "imgs/cat_cleanBg.png",        "imgs/cat_cleanBtn.png",
    "imgs/cat_paw1.png",           "imgs/cat_paw2.png",
    "imgs/cat_paw3.png",           "imgs/cat_lockpaw.png",
};
const std::vector<std::string> kEffects = {"Effect/Form_0.png", "Effect/Form_1.png", "Effect/Form_2.png",
                                           "Effect/Form_3.png", "Effect/Form_4.png", "Effect/Form_5.png"};
// The target panel's pictures of pieces and obstacles: copies on the
// heads-up sheet (named "target_" + the board's name), so the panel, its
// pictures and their counts are one batch even where a guide lifts them
// above its shade; from the pieces' sheet they sat between the panel and
// the counts drawn over them.
const std::vector<std::string> kTargetIcons = {"pepper1.png",    "pepper11.png",   "pepper21.png",   "pepper31.png",
                                               "pepper41.png",   "pepper51.png",   "obstacle68.png", "obstacle78.png",
                                               "obstacle88.png", "obstacle98.png", "Color_Jewel11.png"};
// The out-of-moves dialog's pictures, with the box it stands on.
const std::vector<std::string> kOutOfMoves = {"imgs/outLabel_txt.png",  "imgs/outLabel_word.png", "imgs/btn_outMove1.png",
                                              "imgs/btn_outMove2.png",  "btnCom_close.png",       "HelpLayer/help_loser.png"};
// Drawn among the heads-up pictures on the play screen and the map.
const std::vector<std::string> kToShared = {"addBtn.png", "addBtn_max.png"};

}  // namespace

void make_play_sheet_pictures(Pictures& p) {
  p.add("imgs/kg_white.png", "", 4, 4, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  });
  // The target panel names the jewel without its folder.
  p.alias("Color_Jewel11.png", "Effect", "Effect/Color_Jewel11.png");
  for (const auto& name : kTargetIcons) p.alias("target_" + name, "imgs", name);
}

void add_play_sheet_pictures(std::map<std::string, std::vector<std::string>>& sheets) {
  std::vector<std::string>& screen = sheets["KernelGame_initLayer"];
  screen.insert(screen.end(), kHud.begin(), kHud.end());
  for (const auto& name : kTargetIcons) screen.push_back("target_" + name);
  std::vector<std::string>& dialog = sheets["StartLayer"];
  dialog.insert(dialog.end(), kOutOfMoves.begin(), kOutOfMoves.end());
  std::vector<std::string>& board = sheets["PepperBox"];
  board.insert(board.end(), kBoard.begin(), kBoard.end());
  std::vector<std::string>& shared = sheets["common"];
  for (const auto& name : kToShared) {
    shared.erase(std::remove(shared.begin(), shared.end(), name), shared.end());
    screen.push_back(name);
  }
  shared.insert(shared.end(), kGuides.begin(), kGuides.end());
  std::vector<std::string>& effects = sheets["Eff"];
  effects.insert(effects.end(), kEffects.begin(), kEffects.end());
}

}  // namespace gen
