#pragma once
// The play field's heads-up display: the widgets KernelGame::initUi and
// initLeftTop build (board/play_hud.cpp) and the rules update (score, stars,
// moves, gold). The pointers are non-owning: each widget is a child of the
// play field or of one of its panels and goes with it.
namespace engine {
class Armature;
class Label;
class Node;
class Sprite;
}  // namespace engine
namespace engine::ui {
class ProgressTimer;
}

struct PlayHud {
  engine::Sprite* background = nullptr;   // "init_bg.png"
  engine::Sprite* topBand = nullptr;      // "img04.png"
  engine::Node* rightTopPanel = nullptr;  // "csb/KG_right_top.csb"
  engine::Node* leftTopPanel = nullptr;   // "csb/KG_left_top.csb"
  engine::Label* levelLabel = nullptr;
  engine::Label* goldLabel = nullptr;
  int goldShown = 0;  // the gold count goldLabel's text spells
  engine::Label* scoreLabel = nullptr;
  engine::Label* movesLabel = nullptr;
  engine::Sprite* movesCaption = nullptr;
  engine::ui::ProgressTimer* scoreRing = nullptr;  // driven by the score
  engine::Node* starMarks[3] = {};                 // "star1" to "star3"
  engine::Sprite* toolBand = nullptr;              // "img03.png"
  engine::Sprite* aimOverlayDown = nullptr;        // "propPoint_bg.png", shown while a tool is armed
  engine::Sprite* aimOverlayUp = nullptr;          // "propPoint_bg_up.png"
  // The friend's and the thief's nodes as last seen each frame, and as armatures.
  const engine::Node* characterSeen[2] = {};
  engine::Armature* characterArmature[2] = {};
};
