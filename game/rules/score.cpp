// The score: the score label, the progress ring, the three stars, and the
// praise after a cascade.
#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/res/label.h"
#include "engine/ui/progress_timer.h"
#include "game/board/action_chain.h"
#include "game/app/audio_system.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/board/play_tags.h"
#include "game/progress/daily_task_system.h"
#include "game/rules/rule_events.h"
#include "game/rules/score.h"

using namespace engine;

namespace {

// a / b, or 0 for a star score that is not above 0 (invalid level data).
float part(float a, int b) { return b > 0 ? a / static_cast<float>(b) : 0.f; }
}  // namespace

// The ring's percentage for score S: four bands, each divided by its own star
// score (not by the width of the band).
float scoreRingPercent(int score, const int stars[3]) {
  // With stars at 1000, 2000 and 3000, 1500 points give 42 + 20 x 500 / 2000 = 47, and 1999 points
  // just under 52; at 2000 the ring leaps to 62.5. The last band has no upper limit here, so
  // AddGameScoreAction caps what it hands to the ring.
  const float S = static_cast<float>(score);
  if (score <= stars[0]) return 12.5f + 30.5f * part(S, stars[0]);
  if (score < stars[1]) return 42.f + 20.f * part(S - stars[0], stars[1]);
  if (score < stars[2]) return 62.5f + 18.f * part(S - stars[1], stars[2]);
  return 80.5f + 10.f * part(S - stars[2], stars[2]);
}

void KernelGame::AddGameScoreAction(int points) {
  Game_Score += points;
  ruleEvent("score", {{"points", points}, {"total", Game_Score}});
  if (hud.scoreLabel) {
    hud.scoreLabel->setString(std::to_string(Game_Score));
    // A second score within 0.2 s finds the last pulse still running. It is stopped by its tag so
    // that two actions do not pull at one scale; the new pulse scales to absolute sizes and so
    // still ends at 1.
    hud.scoreLabel->stopActionByTag(playTags::kScorePulse);
    Action* a = ActionChain::create()->scaleTo(0.1f, 1.2f)->scaleTo(0.1f, 1.f);
    a->setTag(playTags::kScorePulse);
    hud.scoreLabel->runAction(a);
  }
  rules.scoreProgress = scoreRingPercent(Game_Score, Star_Score);
  if (hud.scoreRing) hud.scoreRing->setPercentage(std::min(rules.scoreProgress, 100.f));

  static const char* const pictures[3] = {"imgs/star_2.png", "imgs/star_1.png", "imgs/star_3.png"};
  for (int k = 0; k < 3; ++k) {
    // A star needs more than its score, not just as much, and starEarned keeps it from being
    // counted twice. One addition can pass several star scores: with stars at 1000 and 2000, going
    // from 900 to 2100 lights both in this call.
    if (!(Game_Score > Star_Score[k]) || rules.starEarned[k]) continue;
    rules.starEarned[k] = true;
    if (Node* mark = hud.starMarks[k]) {
      mark->setTag(0);
      if (auto* s = dynamic_cast<Sprite*>(mark)) setBoardPicture(s, pictures[k]);
      mark->runAction(Sequence::create(ScaleTo::create(0.2f, 0.4f), ScaleTo::create(0.2f, 0.5f)));
      if (Node* parent = mark->getParent()) {
        Sprite* sparkle = boardSprite("Game_StarEff1.png");
        sparkle->setPosition(mark->getPosition());
        if (k == 1) sparkle->setRotation(mark->getRotation());
        parent->addChild(sparkle, mark->getLocalZOrder() + 1);
        sparkle->runAction(Sequence::create(frameAnimate("Game_StarEff%d.png", 1, 10, 0.1f), RemoveSelf::create()));
      }
    }
    // Counted outside the mark check, so a star counts even when the display has no mark for it.
    ++GetStarNumber;
    ++DailyTaskSystem::getInstance()->starsToday;
    ruleEvent("star", {{"star", k + 1}, {"score", Game_Score}});
  }
}

// A cascade of 2 shows GOOD, 3 EXCELLENT, 4 or more AMAZING; below 2 there is no word, sound or
// event. The word removes itself after 0.7 s.
void KernelGame::ShowGoodAmazing(int n) {
  if (n <= 1) return;
  const char* picture = n == 2 ? "imgs/txt_kgGOOD.png" : n == 3 ? "imgs/txt_kgEXCELLENT.png" : "imgs/txt_kgAMAZING.png";
  const Director* d = Director::getInstance();
  const Size vis = d->getVisibleSize();
  const Vec2 origin = d->getVisibleOrigin();
  Sprite* word = boardSprite(picture);
  word->setPosition(origin + Vec2(vis.width / 2, vis.height / 2));
  addChild(word, 1999);
  word->runAction(Sequence::create(ScaleTo::create(0.3f, 1.3f), ScaleTo::create(0.2f, 1.f), DelayTime::create(0.2f),
                                   RemoveSelf::create()));
  AudioSystem::PlaySound_GamePraise(n);
  ruleEvent("praise", {{"cascade", n}});
}
