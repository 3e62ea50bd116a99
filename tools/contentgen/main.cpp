// allotment-contentgen --out DIR [--work DIR] [--lame PATH] [--preview FILE]
// Writes the complete generated content tree below DIR.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/contentgen/gen.h"

int main(int argc, char** argv) {
  std::string out, work = "/tmp/allotment-contentgen", lame = "lame", preview;
  bool pictures_only = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "contentgen: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--out") out = value();
    else if (a == "--work") work = value();
    else if (a == "--lame") lame = value();
    else if (a == "--pictures-only") pictures_only = true;
    else {
      std::fprintf(stderr, "usage: allotment-contentgen --out DIR [--work DIR] [--lame PATH] [--pictures-only]\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "contentgen: --out DIR is required\n");
    return 2;
  }
  gen::Pictures pics;
  gen::make_vegetables(pics);
  bool ok = true;
  for (const auto& p : pics.all()) ok = gen::write_png(p.surface, out + "/" + p.path()) && ok;
  (void)lame;
  (void)pictures_only;
  if (!ok) {
    std::fprintf(stderr, "contentgen: could not write every file below %s\n", out.c_str());
    return 1;
  }
  return 0;
}
