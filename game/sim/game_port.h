// What the driver needs from a running game: the virtual clock, the inputs a
// player (or the host) gives, and a view of the board. The live game
// (live_game.h) implements it on the engine and the play field; tests may
// implement it with a small scripted board.
//
// Everything the game sends out (sounds, music, host messages, scene
// changes) reaches the trace through the TraceWriter the port was given,
// stamped with the virtual time at which it happened.
#pragma once

#include "game/sim/trace.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sim {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class GamePort {
 public:
  virtual ~GamePort() = default;

  // Virtual time in microseconds since the run started.
  virtual int64_t nowUs() const = 0;
  // Moves the clock forward by `dt` microseconds, firing every due call-back
  // in time order, then runs the per-frame updates once. nowUs() must grow
  // by dt even while the game's frame loop is stopped (the application in
  // the background: the time then passes outside the game); a step that
  // leaves nowUs() unchanged stops the run with an error.
  virtual void advanceUs(int64_t dt) = 0;

  // One touch event at a point of the design canvas (origin bottom-left).
  virtual void touch(TouchPhase phase, double x, double y) = 0;
  virtual void keyBack() = 0;
  // A message from the host, as text; the game parses it.
  virtual void hostMessage(const std::string& json) = 0;

  // The centre of a board cell on the design canvas; false with a reason
  // when there is no board or the cell lies outside it.
  virtual bool cellCentre(int row, int col, double* x, double* y, std::string* why) const = 0;
  virtual BoardState board() const = 0;
  // The board takes touches again (nothing moving, no lock, no blocking
  // layer) or the level has ended: what `settle` waits for.
  virtual bool settled() const = 0;

  // What is on screen now (the `ui` event).
  virtual UiState ui() const { return {}; }
  // Aims a press at the `index`-th pressable widget called `name` (drawing
  // order): the point to touch; false with a reason (listing what can be
  // pressed) when there is none, or when the scene is on its way out.
  virtual bool aimPress(const std::string& name, int index, double* x, double* y, std::string* why) {
    (void)name, (void)index, (void)x, (void)y;
    *why = "this game shows no widgets";
    return false;
  }
  // Asked once the press's touch went down at the aimed point: whether the
  // aimed widget took it; false with what took it instead (a dialog or a
  // layer above it).
  virtual bool pressTaken(std::string* why) {
    (void)why;
    return true;
  }

  // A settings key written and its value as text ("100", "true", "-1.5").
  using SavedKey = std::pair<std::string, std::string>;
  // What going to the background saved: the keys written, in order, and
  // whether the store wrote them (false when a flush failed: a full disk).
  struct BackgroundSaves {
    std::vector<SavedKey> saved;
    bool written = true;
  };

  // The application's life cycle. background(): it goes to the background
  // (the player's state is written back, the frame loop stops); returns the
  // settings keys written and the flushes' result. foreground(): it returns. restart(): the
  // process dies without warning (what was not flushed is lost) and starts
  // again on the same level; false with a reason when it cannot.
  virtual BackgroundSaves background() { return {}; }
  virtual void foreground() {}
  virtual bool restart(std::string* why) {
    *why = "this game cannot restart";
    return false;
  }
};

}  // namespace sim
