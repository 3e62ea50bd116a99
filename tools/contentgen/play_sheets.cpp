// The play screen's own pictures in the sheets it already draws from, so a
// frame of the play screen needs few textures: the bands, the settings bar,
// the moves caption, the stars, the target logo, marks and shape grids, the
// thief's shadow and a plain white frame the guides' shade is drawn from join
// the heads-up display's sheet; the board's dots and the idle hint's glow and
// arrow join the pieces. Each stays a picture file of its own too; the game
// draws the sheet's copy whenever the sheet is loaded.
#include <map>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

const std::vector<std::string> kHud = {
    "img04.png",       "img03.png",       "main_SettingBar.png", "imgs/txt_kgMOVE.png",  "imgs/star_0.png",
    "imgs/star_1.png", "imgs/star_2.png", "imgs/star_3.png",     "imgs/role_shadow.png", "imgs/kg_targetLogo.png",
    "Effect/Form_7.png", "Effect/FormGrid_1.png", "Effect/FormGrid_2.png", "Effect/FormGrid_3.png",
    "Effect/FormGrid_4.png", "Effect/FormGrid_5.png", "imgs/kg_white.png",
};
const std::vector<std::string> kBoard = {"Effect/xianshi_dian.png", "Effect/hint_glow.png", "Effect/hint_arrow.png"};

}  // namespace

void make_play_sheet_pictures(Pictures& p) {
  p.add("imgs/kg_white.png", "", 4, 4, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  });
}

void add_play_sheet_pictures(std::map<std::string, std::vector<std::string>>& sheets) {
  std::vector<std::string>& screen = sheets["KernelGame_initLayer"];
  screen.insert(screen.end(), kHud.begin(), kHud.end());
  std::vector<std::string>& board = sheets["PepperBox"];
  board.insert(board.end(), kBoard.begin(), kBoard.end());
}

}  // namespace gen
