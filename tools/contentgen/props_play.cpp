// Content of props in play: the hint panel shown while a tool is armed.
#include <string>

#include "tools/contentgen/gen.h"

namespace gen {

namespace {

// "csb/Point_useProp.csb": a speech box above the board holding the armed
// tool's picture (p1 to p4, all hidden; the play field shows one) and room for
// its hint text on the right. Frames 0-25 pop the box in.
std::string point_use_prop() {
  std::string s =
      "allotment-layout 1\n"
      "# The hint of an armed tool: the tool's picture and its text in a box.\n"
      "timeline frames=25\n"
      "animation name=show from=0 to=25\n"
      "node type=node name=Point_useProp size=640,150\n"
      "  node type=image name=showBox pos=0,0 size=640,150 picture=showBox2.png insets=30,30,30,30\n"
      "    key prop=scale frame=0 value=0.2 ease=out\n"
      "    key prop=scale frame=15 value=1.08 ease=inout\n"
      "    key prop=scale frame=25 value=1\n"
      "    key prop=opacity frame=0 value=0 ease=out\n"
      "    key prop=opacity frame=10 value=255\n";
  const char* tools[4] = {"hammer", "wand", "jar", "torch"};
  for (int i = 0; i < 4; ++i)
    s += "    node type=sprite name=p" + std::to_string(i + 1) + " pos=58,75 scale=0.75 visible=0 picture=btn_" +
         tools[i] + ".png\n    end\n";
  s += "  end\nend\n";
  return s;
}

}  // namespace

bool write_props_play_layouts(const std::string& root) {
  return write_file(root + "/csb/Point_useProp.csb", point_use_prop());
}

}  // namespace gen
