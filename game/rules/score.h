#pragma once
// What the rules score, in one place (the callers add the points with
// KernelGame::AddGameScoreAction, rules/score.cpp):
//   a match          matchPoints: board/resolution.cpp, doPepperActionWithEff
//   a bomb of a chain  chainBombPoints: rules/bombs.cpp, doBombQueueStep
//   the grand clearance  clearancePoints: rules/bombs.cpp, doFinalBigBombAction

// A match whose pieces' grades add up to `gradeSum` grows its centre to grade
// gradeSum - 1 and scores (gradeSum - 2) x 200; a match that would pass grade 5
// makes a bomb instead and scores nothing (the bomb scores when it goes off).
constexpr int matchPoints(int gradeSum) { return (gradeSum - 2) * 200; }
constexpr bool matchMakesBomb(int gradeSum) { return gradeSum - 1 > 5; }
// The n-th bomb of a chain (n from 1): 1000 + 100 n.
constexpr int chainBombPoints(int n) { return n * 100 + 1000; }
// A vegetable the grand clearance at the end of a won level clears: 2000 for a
// grade-6 vegetable, (grade - 1) x 200 for the others.
constexpr int kTopGradeClearancePoints = 2000;
constexpr int clearancePoints(int grade) { return grade * 200 - 200; }

// The score ring's percentage for a score and the three star scores:
//   S <= s1: 12.5 + 30.5 S / s1;  s1 < S < s2: 42 + 20 (S - s1) / s2;
//   s2 <= S < s3: 62.5 + 18 (S - s2) / s3;  S >= s3: 80.5 + 10 (S - s3) / s3.
// A star score that is not above 0 (invalid level data) adds nothing to its band.
float scoreRingPercent(int score, const int stars[3]);
