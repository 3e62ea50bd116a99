#pragma once
// What the play field keeps of its character beyond the countdown and the
// row: the shadow, the thief's paw and the drive-away panel. The nodes are
// children of the play field and go with it.
//
// Stable names: "thief" (the thief), "friend" (the friendly character), and
// the three buttons of the drive-away panel, which all drive her away:
// "thief_drive_away" (the clean button, shown with the panel), "thief_panel"
// (the panel) and "thief_lockpaw" (the lock-paw button, shown once the panel is in).
namespace engine {
class Node;
class Sprite;
}  // namespace engine

struct ThiefParts {
  static constexpr int kPawTag = 999999;
  static constexpr int kPanelTag = 98358;
  // The drive-away panel's x and the heights where it waits hidden and stands shown.
  static constexpr float kPanelX = 250.f;
  static constexpr float kPanelShownY = 1238.f;
  static constexpr float kPanelHiddenY = 1500.f;
  static constexpr int kMarkerTagBase = -6000;  // row marker of column c: c - 6000
  static constexpr int kDrivenAway = 10000;     // a countdown above this: she is gone

  // Per process: the way her row moves, up at the start (true) or down.
  static bool goingUp;

  engine::Sprite* shadow = nullptr;
  engine::Sprite* paw = nullptr;    // tag kPawTag, null until made or once removed
  engine::Node* panel = nullptr;    // tag kPanelTag, null once removed
  engine::Node* lockPaw = nullptr;  // the panel's hidden lock-paw button
  int dizzyCount = 0;               // times she was made dizzy in this level
  int blockers = 0;                 // her touch-blocking overlays now on screen
};
