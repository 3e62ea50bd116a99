#pragma once
// After a reward claimed on the map (check-in, star rewards) the game leads
// the player on: the current level becomes "maxlevel" and its start dialog
// opens in the map scene (z order 100, tag 10000), if the map is still up.

void openLevelStartForMaxLevel();
