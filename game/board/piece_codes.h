#pragma once
// The codes of the board's pieces, in one place, so that a rule can be found by
// its name ("grade 6", "chain", "bomb piece") rather than by a number.
//
// A piece's typeCode (PepperBox):
//   kind x 10 + grade   a vegetable, kinds 0 to 5, grades 1 to 6 (6 = top grade)
//   kind x 10 + 7       a bomb piece of that kind
//   kind x 10 + 8       a cross piece of that kind
//   9                   the catalyst
// An obstacle's code (ObstacleBox), also the codes of the level map's objects:
//   0 and below         holes: -1 lets vegetables fall through, -2 and -4 feed the cell below
//   1 to 59             (map only) a vegetable or tool piece with that type code
//   60 to 69            stones; 68, 67 and 66 are three, two and one layers left
//   70 to 79            ice; 77 and 76 are two and one layers left
//   86                  the chain
//   101 to 199          (map only) tutorial positions of tip group code % 10
// ---- vegetables and tool pieces ----
constexpr int kKinds = 6;
constexpr int kTopGrade = 6;    // a vegetable of this grade is a bomb
constexpr int kBombDigit = 7;   // last digit of a bomb piece's code
constexpr int kCrossDigit = 8;  // last digit of a cross piece's code
constexpr int kCatalystCode = 9;

constexpr int pieceKind(int typeCode) { return typeCode / 10; }
constexpr int vegetableCode(int kind, int grade) { return kind * 10 + grade; }
constexpr int bombPieceCode(int kind) { return kind * 10 + kBombDigit; }
constexpr int crossPieceCode(int kind) { return kind * 10 + kCrossDigit; }
constexpr bool isBombPiece(int typeCode) { return typeCode % 10 == kBombDigit; }
constexpr bool isCrossPiece(int typeCode) { return typeCode % 10 == kCrossDigit; }
constexpr bool isCatalystPiece(int typeCode) { return typeCode % 10 == kCatalystCode; }
constexpr bool isTopGrade(int grade) { return grade >= kTopGrade; }

// ---- obstacles ----
constexpr int kFallThroughHole = -1;
constexpr int kStoneFirst = 60, kStoneLast = 69;
constexpr int kIceFirst = 70, kIceLast = 79;
constexpr int kChainCode = 86;
constexpr int kLastObstacleCode = 99;
constexpr int kStoneOneLayer = 66, kStoneTwoLayers = 67, kStoneThreeLayers = 68;
constexpr int kIceOneLayer = 76, kIceTwoLayers = 77;

constexpr bool isHoleCode(int code) { return code <= 0; }
constexpr bool isFeederHole(int code) { return code == -2 || code == -4; }
constexpr bool isStoneCode(int code) { return code >= kStoneFirst && code <= kStoneLast; }
constexpr bool isIceCode(int code) { return code >= kIceFirst && code <= kIceLast; }
constexpr bool isChainCode(int code) { return code == kChainCode; }
// A code the map lays down as an obstacle (holes, stones, ice, the chain and 80 to 99).
constexpr bool isObstacleCode(int code) { return code <= 0 || (code >= kStoneFirst && code <= kLastObstacleCode); }
// A code the map lays down as a vegetable or tool piece.
constexpr bool isMapPieceCode(int code) { return code >= 1 && code < kStoneFirst; }
// A vegetable under this obstacle still stands in a line (the chain and above; ice does not).
constexpr bool letsMatch(int code) { return code >= kChainCode; }
// A vegetable under this obstacle may be moved by a swap the move search tries.
constexpr bool letsMove(int code) { return code > kChainCode; }
// The cell under this obstacle receives a vegetable at set-up (codes above 70).
constexpr bool holdsVegetable(int code) { return code > kIceFirst; }

// ---- the effect code of a match (ValidationItem, doEffectDispatch) ----
constexpr int kMatchThree = 1;        // a plain line of three: no effect
constexpr int kMatchRowFour = 12;     // four in a row: the row beam
constexpr int kMatchColumnFour = 22;  // four in a column: the column beam
constexpr int kMatchT = 3;            // a T: the cross beams
constexpr int kMatchL = 5;            // an L (or other crossing): the cross beams
constexpr int kMatchFive = 4;         // five or more in a line: every vegetable of the kind grows
