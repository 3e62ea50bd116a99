// levels check [--content DIR]...
// Checks "target.plist" and every "level%d.tmx" of the content tree (by
// default the one beside the program: <program dir>/../content) and prints
// every fault with its file and level. Exit status 0 when there is none,
// 1 when there are faults, 2 on a bad command line.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/res/file_utils.h"
#include "tools/levels/level_check.h"

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) != "check") {
    std::fprintf(stderr, "usage: levels check [--content DIR]...\n");
    return 2;
  }
  auto& files = engine::FileUtils::instance();
  files.setContentRoots({engine::FileUtils::defaultContentRoot()});
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      files.addContentRootFront(argv[++i]);
    } else {
      std::fprintf(stderr, "levels: unknown argument %s\nusage: levels check [--content DIR]...\n", a.c_str());
      return 2;
    }
  }
  files.setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
  std::vector<LevelFault> faults = checkAllLevels();
  for (const auto& f : faults) std::printf("%s\n", f.text().c_str());
  if (!faults.empty()) {
    std::fprintf(stderr, "levels: %zu fault(s)\n", faults.size());
    return 1;
  }
  std::printf("levels: all %d levels pass\n", 120);
  return 0;
}
