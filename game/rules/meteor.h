#pragma once
// Meteors of the same-kind effect and of a bomb: one flies from the source
// piece to every other vegetable of its kind that can still grow.
#include <functional>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {
class Node;
}

class KernelGame;
class PepperBox;

// Every vegetable other than `source` of its kind, not a tool piece, below grade 6,
// in board order (rows from the bottom, columns from the left).
std::vector<PepperBox*> meteorTargets(PepperBox* source);

// A meteor on its way: its picture, already on the field, where it flies to,
// how long it flies, and the cell it lands on.
struct MeteorFlight {
  engine::Node* meteor;
  engine::Vec2 to;
  float seconds;
  int row, col;
};
// Puts a meteor "Moteor<kind>.png" at `from`, pointing at the target's cell.
MeteorFlight aimMeteor(KernelGame* field, engine::Vec2 from, int sourceRow, int kind, PepperBox* target);
// Flies it there, calls `landed` with the cell's row and column, and removes it.
void flyMeteor(const MeteorFlight& flight, std::function<void()> landed);

// Sends a meteor "Moteor<kind>.png" from `from` to the target's cell at 1200
// points a second, pointing along its flight; `arrive(row, col)` runs with the
// target's row and column when it lands. Returns the flight time in seconds.
// (`arrive` is kept as it is inside the landing call-back, so a small one, such
// as a call-back that holds only the field, is carried without an allocation.)
template <class Arrive>
float launchMeteor(KernelGame* field, engine::Vec2 from, int sourceRow, int kind, PepperBox* target, Arrive arrive) {
  const MeteorFlight flight = aimMeteor(field, from, sourceRow, kind, target);
  const int row = flight.row, col = flight.col;
  flyMeteor(flight, [arrive, row, col] { arrive(row, col); });
  return flight.seconds;
}

// Queues the vegetable in the cell as a bomb when it has reached grade 6: appended
// to an empty queue, else inserted by kind.
void queueIfBomb(KernelGame* field, int row, int col);
