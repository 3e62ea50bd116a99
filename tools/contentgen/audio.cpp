#include "tools/contentgen/gen.h"
namespace gen {
bool write_sounds(const std::string&, const std::string&, const std::string&) { return true; }
}
