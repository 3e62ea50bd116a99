#include "game/board/map_object.h"

#include <cmath>

namespace {

// Far outside any map, yet far inside an int: a place beyond it lies outside
// every board and is refused as such before any conversion.
constexpr double kFarOutside = 1e6;

bool isWhole(double d) { return std::isfinite(d) && d == std::floor(d); }

}  // namespace

MapObject decodeMapObject(const engine::Value& obj) {
  MapObject o;
  const engine::Value& name = obj["name"];
  const double code = name.asDouble(NAN);
  if (!isWhole(code) || code < kLowestMapCode) {
    o.fault = "its name \"" + name.asString() + "\" is not a code the game knows (whole numbers " +
              std::to_string(kLowestMapCode) + " to " + std::to_string(kHighestMapCode) + ")";
    return o;
  }
  // Codes above the highest are refused by the caller, which names the
  // tutorial range; an absurd one is kept just above it rather than converted.
  o.code = code > kFarOutside ? kHighestMapCode + 1 : static_cast<int>(code);
  const double x = obj["x"].asDouble(0), y = obj["y"].asDouble(0);
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kFarOutside || std::fabs(y) > kFarOutside) {
    o.row = o.col = -1;  // outside every map; the caller says where it lies
    return o;
  }
  // Whole parts, integer division, as the board has always placed markers.
  const int xi = static_cast<int>(x), yi = static_cast<int>(y);
  o.row = yi / 78 + 1;
  o.col = xi / 78;
  return o;
}
