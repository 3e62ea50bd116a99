#pragma once
// Helpers shared by the target, shape and colour-jewel displays.
#include <string>

#include "engine/core/geometry.h"

class KernelGame;

// The point the target display hangs from: the score panel's x, and its y plus
// half the panel's height.
engine::Vec2 targetPanelPoint(const KernelGame* field);
// A slot's flying icon has arrived: the display count goes down, the label and
// the icon pulse, a finished slot shows its tick.
void slotIconArrived(KernelGame* field, int slot, int target);
// The picture of a collect slot's icon.
std::string slotIconPicture(int code);
