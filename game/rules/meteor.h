#pragma once
// Meteors of the same-kind effect and of a bomb: one flies from the source
// piece to every other vegetable of its kind that can still grow.
#include <functional>
#include <vector>

#include "engine/core/geometry.h"

class KernelGame;
class PepperBox;

// Every vegetable other than `source` of its kind, not a tool piece, below grade 6,
// in board order (rows from the bottom, columns from the left).
std::vector<PepperBox*> meteorTargets(PepperBox* source);

// Sends a meteor "Moteor<kind>.png" from `from` to the target's cell at 1200
// points a second, pointing along its flight; `arrive` runs with the target's
// row and column when it lands. Returns the flight time in seconds.
float launchMeteor(KernelGame* field, engine::Vec2 from, int sourceRow, int kind, PepperBox* target,
                   std::function<void(int row, int col)> arrive);

// Queues the vegetable in the cell as a bomb when it has reached grade 6: appended
// to an empty queue, else inserted by kind.
void queueIfBomb(KernelGame* field, int row, int col);
