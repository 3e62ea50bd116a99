// What input listeners receive: a Touch (one finger, or the mouse on
// desktop), key codes, and the Event being dispatched.
//
// Touch locations are design points, origin bottom-left, y up - the same
// space as node positions (convert with Node::convertTouchToNodeSpace).
#pragma once

#include "engine/core/geometry.h"

namespace engine {

struct Touch {
  int id = 0;
  Vec2 location;          // now
  Vec2 previousLocation;  // at the previous event of this touch
  Vec2 startLocation;     // at touch began

  const Vec2& getLocation() const { return location; }
  const Vec2& getPreviousLocation() const { return previousLocation; }
  const Vec2& getStartLocation() const { return startLocation; }
  Vec2 getDelta() const { return location - previousLocation; }
  int getId() const { return id; }
};

enum class KeyCode {
  Unknown,
  Back,  // Android back; Escape or Backspace on desktop
  Menu,
  Enter,
  Space,
  Left,
  Right,
  Up,
  Down,
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Event {
 public:
  enum class Type { Touch, Keyboard };
  explicit Event(Type type) : type_(type) {}
  Type getType() const { return type_; }
  // No listener after the current one receives this event.
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }

 private:
  Type type_;
  bool stopped_ = false;
};

}  // namespace engine
