#include "tools/contentgen/gen.h"
namespace gen {
bool write_fonts(const std::string&, const std::string&) { return true; }
}
