/*
 * Creates the prompt, gives it the result, then adds it to the field; setLevel takes stars before
 * score, unlike the parameters here.
 */
#include "game/progress/rating_prompt.h"

#include "game/progress/five_stars_layer.h"

void showRatingPrompt(engine::Node* field, int z, int level, int score, int stars) {
  FiveStarsLayer* prompt = FiveStarsLayer::create();
  prompt->setLevel(level, stars, score);
  field->addChild(prompt, z);
}
