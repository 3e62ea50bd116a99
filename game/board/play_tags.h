#pragma once
// The node and action tags of the play screen, in one place. A tag only has to be
// unique among the children (or running actions) of one node, so the same number
// may stand twice below when the owners differ; each name says whose it is.
namespace playTags {

// ---- children of the play field (KernelGame) ----
constexpr int kTargetIconBase = 100;    // + target code: a collect target's picture
constexpr int kTargetCountBase = 2000;  // + target code: its remaining number
constexpr int kShapePreviewBase = 300;  // + shape index: the shape target's preview
constexpr int kShapesLeft = 399;        // the count of shapes still to form
constexpr int kBombRing = -87211;       // the ring of a building chain or colour jewel
constexpr int kBombGlow = -87212;       // its glow
constexpr int kDemoBoard = 5551;        // a guide's demonstration board (also on the play screen)
constexpr int kPineConeBoard = 57871;   // level 9's board that explains the pine cone
constexpr int kHintMark = 7400;         // the idle hint's glow or arrow (also the tag of their actions)

// ---- children and actions of a piece (PepperBox, ObstacleBox) ----
constexpr int kTipMark = 100;        // the mark on a piece an armed prop would hit
constexpr int kTopGradeFire = 7302;  // child: the fire of a grade-6 vegetable
constexpr int kGrowthBreath = 7301;  // action: the breathing of a grade-5 vegetable
constexpr int kHintAction = 222;     // action: the idle hint's wobble
constexpr int kSelection = 223;      // action: the touched vegetable's pulse

// ---- the heads-up display ----
constexpr int kStarMark = 1;          // a lit star on the score ring
constexpr int kMovesPulse = 7302;     // action on the moves label
constexpr int kScorePulse = 4712;     // action on the score label
constexpr int kTargetPulse = 4711;    // action on a target's icon or number
constexpr int kOfferMovesLabel = 11;  // the moves number on the five-more-moves offer

// ---- the play screen (GameScene) ----
constexpr int kMenuAction = 7301;  // action: the settings menu folding in or out

}  // namespace playTags
