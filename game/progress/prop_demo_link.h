#pragma once
// The demonstration board of a prop (ids 1 to 7 as the shop and the backpack
// number them): a small board that shows the prop at work.
#include "engine/core/node.h"

engine::Node* createPropDemonstration(int demonstration);
