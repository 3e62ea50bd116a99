// The piece and obstacle codes: every map code falls in exactly one class, and the
// rules' boundaries (ice blocks a line, the chain does not; only codes above the
// chain's let a vegetable be moved) sit where the levels expect them.
#include <gtest/gtest.h>

#include "game/board/piece_codes.h"

namespace {

TEST(PieceCodes, ToolPiecesAreToldApartFromVegetablesOfEveryKind) {
  for (int kind = 0; kind < kKinds; ++kind) {
    for (int grade = 1; grade <= kTopGrade; ++grade) {
      const int code = vegetableCode(kind, grade);
      EXPECT_EQ(pieceKind(code), kind) << code;
      EXPECT_FALSE(isBombPiece(code) || isCrossPiece(code) || isCatalystPiece(code)) << code;
      EXPECT_EQ(isTopGrade(grade), grade == 6) << code;
    }
    EXPECT_TRUE(isBombPiece(bombPieceCode(kind)));
    EXPECT_TRUE(isCrossPiece(crossPieceCode(kind)));
    EXPECT_EQ(pieceKind(bombPieceCode(kind)), kind);
    EXPECT_EQ(pieceKind(crossPieceCode(kind)), kind);
  }
  EXPECT_TRUE(isCatalystPiece(kCatalystCode));
  EXPECT_EQ(bombPieceCode(2), 27);
  EXPECT_EQ(crossPieceCode(1), 18);
}

TEST(PieceCodes, EveryMapCodeUpTo99IsAPieceOrAnObstacleButNeverBoth) {
  for (int code = -4; code <= 99; ++code) {
    EXPECT_NE(isMapPieceCode(code), isObstacleCode(code)) << code;
    const int classes = isHoleCode(code) + isStoneCode(code) + isIceCode(code) + isChainCode(code);
    EXPECT_LE(classes, 1) << code;
  }
  EXPECT_FALSE(isObstacleCode(101)) << "tutorial positions are not obstacles";
  EXPECT_FALSE(isMapPieceCode(101));
}

TEST(PieceCodes, LinesAndSwapsStopAtTheObstaclesTheLevelsExpect) {
  struct Case {
    int code;
    bool match, move, vegetable;
  };
  const Case cases[] = {
      {-1, false, false, false},  // a hole
      {kStoneThreeLayers, false, false, false},
      {kIceFirst, false, false, false},  // 70 itself stays empty at set-up
      {kIceTwoLayers, false, false, true},
      {85, false, false, true},
      {kChainCode, true, false, true},
      {87, true, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(letsMatch(c.code), c.match) << c.code;
    EXPECT_EQ(letsMove(c.code), c.move) << c.code;
    EXPECT_EQ(holdsVegetable(c.code), c.vegetable) << c.code;
  }
  EXPECT_TRUE(isFeederHole(-2) && isFeederHole(-4) && !isFeederHole(kFallThroughHole));
}

}  // namespace
