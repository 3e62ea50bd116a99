#pragma once
// The score ring's percentage for a score and the three star scores:
//   S <= s1: 12.5 + 30.5 S / s1;  s1 < S < s2: 42 + 20 (S - s1) / s2;
//   s2 <= S < s3: 62.5 + 18 (S - s2) / s3;  S >= s3: 80.5 + 10 (S - s3) / s3.
// A star score that is not above 0 (invalid level data) adds nothing to its band.
float scoreRingPercent(int score, const int stars[3]);
