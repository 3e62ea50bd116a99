#pragma once
// The one saved value the bridge reads: the highest level reached,
// "maxlevel" in the settings store (default 1). The ads gates look at it.
int bridgeMaxLevel();
