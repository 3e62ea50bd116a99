#include "game/progress/rating_prompt.h"

#include "game/rules/game_end_layer.h"

// not built yet: the rating prompt (the win dialog opens directly)
void showRatingPrompt(engine::Node* field, int z, int level, int score, int stars) {
  field->addChild(GameEndLayer::create(level, stars, score), z);
}
