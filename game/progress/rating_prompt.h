#pragma once
// The rating prompt (FiveStarsLayer) takes the win dialog's place after a
// won level 10, 15, 20, ... while the player has not rated the game; it
// shows the win dialog when it closes.
#include "engine/core/node.h"

// Opens the prompt on `field` at drawing order `z` for the level just won.
void showRatingPrompt(engine::Node* field, int z, int level, int score, int stars);
