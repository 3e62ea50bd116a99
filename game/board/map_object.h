#pragma once
// One object of a level map's group "obj", as the board reads it: the cell it
// marks and its code (a vegetable, an obstacle or hole, or a tutorial
// position). The level loader and the level validator read objects through
// this one decoder, so both see the same cell and the same refusals.
//
//   MapObject o = decodeMapObject(obj);
//   if (!o.fault.empty()) refuse(o.fault);   // e.g. "its name \"carrot\" is not a code"
//   if (o.code > kHighestMapCode) refuse("above 199");   // an absurd one reads as 200
//
// The column is the whole part of x / 78 and the row the whole part of the
// upward y / 78, plus one (the bottom row's markers read y = -78). Numbers are
// range-checked before they become ints: a name of 1e10 or a height of 1e300
// is refused here, never converted.
#include <string>

#include "engine/res/value.h"

struct MapObject {
  int row = 0, col = 0, code = 0;
  std::string fault;  // empty when the object can be placed by its cell and code
};

// The lowest and highest codes an object may carry: holes are 0 and below
// down to -4 (the feeding holes), tutorial positions end at 199.
constexpr int kLowestMapCode = -4;
constexpr int kHighestMapCode = 199;

MapObject decodeMapObject(const engine::Value& obj);
