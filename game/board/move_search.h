#pragma once
// The idle hint's state (board/move_search.cpp): when it next shows, and the
// piece the last search found to swap in. The piece is a non-owning view of a
// child of the play field, like the board tables.
class PepperBox;

struct HintState {
  float period = 0.f;           // seconds of idling before the hint shows; 0 while off
  PepperBox* swapIn = nullptr;  // the piece to swap in, found by the hint search
};
