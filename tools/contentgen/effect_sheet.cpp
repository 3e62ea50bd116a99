// Pictures drawn among the effects on the play field, moved onto the
// effects' sheet so that they batch with the effect frames around them:
// the colour jewel a bomb chain builds (over its ring and glow, under the
// chain's count), the corners of a completed shape's outline (among its
// cells' flashes), and the pictures of the sparkles and dots that the
// board's emitters scatter (their batches of one kind then join). The
// score font that rises with the chain's count lies on the same page
// (fonts.cpp). Each stays a picture file of its own too; the game draws
// the sheet's copy whenever the sheet is loaded.
#include <map>
#include <string>
#include <vector>

#include "tools/contentgen/gen.h"

namespace gen {

void add_effect_sheet_pictures(std::map<std::string, std::vector<std::string>>& sheets) {
  std::vector<std::string>& effects = sheets["Eff"];
  for (int n = 1; n <= 11; ++n) effects.push_back("Effect/Color_Jewel" + std::to_string(n) + ".png");
  for (const char* corner : {"LeftUp", "RightUp", "LeftDown", "RightDown"})
    effects.push_back(std::string("Effect/Form_") + corner + ".png");
  effects.push_back("particle/star.png");
  effects.push_back("particle/dot.png");
}

}  // namespace gen
