// Headless demonstration of the engine core, until the game window arrives
// with the resources task: builds a small scene of pieces, runs swaps,
// drops, a blinking hint and a timer for a few virtual seconds on the exact
// clock, and prints what happened and when.
//
//   allotment [SECONDS]     (default 3)
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine.h"

using namespace engine;

namespace {

void say(const std::string& what) {
  std::printf("t=%8.6f s  %s\n", Director::getInstance()->nowSeconds(), what.c_str());
}

std::string where(const Node* n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", n->getPositionX(), n->getPositionY());
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  if (!(seconds > 0.0) || seconds > 3600.0) {
    std::fprintf(stderr, "usage: allotment [SECONDS]   (0 < SECONDS <= 3600)\n");
    return 2;
  }
  log::setLevel(log::Level::Warn);
  std::printf("Allotment, headless demo: the game window arrives with the resources task.\n");

  Director* d = Director::getInstance();
  HeadlessBackend backend;
  d->setRenderBackend(&backend);
  randomSeed(1);

  auto atlas = std::make_shared<Texture>();
  atlas->name = "demo-atlas";
  atlas->width = 468;
  atlas->height = 78;

  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(40, 90, 40, 255)), -1);
  Layer* board = Layer::create();
  scene->addChild(board);

  // A row of six pieces, 78 points apart, each a frame of the atlas.
  Sprite* pieces[6];
  for (int i = 0; i < 6; ++i) {
    Sprite* p = Sprite::createWithTexture(atlas);
    p->setTextureRect(Rect(78.f * i, 0, 78, 78));
    p->setPosition(200.f + 78.f * i, 400.f);
    p->setTag(i);
    board->addChild(p, 3);
    pieces[i] = p;
  }

  // Swap pieces 1 and 2 in 0.24 s; when the move ends, the centre grows and
  // the one on the right drops out of the board.
  Sprite* a = pieces[1];
  Sprite* b = pieces[2];
  a->runAction(MoveTo::create(0.24f, b->getPosition()));
  b->runAction(Sequence::create(
      MoveTo::create(0.24f, a->getPosition()), CallFunc::create([b] { say("swap ended, piece 2 at " + where(b)); }),
      EaseBackOut::create(ScaleTo::create(0.2f, 1.3f)), CallFunc::create([] { say("piece 2 grew"); })));
  pieces[5]->runAction(Sequence::create(DelayTime::create(0.44f),
                                        JumpBy::create(0.5f, Vec2(0, -400), 60.f, 1), FadeOut::create(0.2f),
                                        CallFunc::create([] { say("piece 5 dropped off and goes"); }),
                                        RemoveSelf::create()));

  // An idle hint that blinks piece 0 for ever, and a one-second tick.
  pieces[0]->runAction(RepeatForever::create(
      Sequence::create(FadeTo::create(0.3f, 120), FadeTo::create(0.3f, 255))));
  board->schedule([](float) { say("tick"); }, 1.0f, "tick");
  board->scheduleOnce([] (float) { say("hint timer: a random kind " + std::to_string(randomInt(0, 5))); },
                      1.5f, "hint");

  d->runWithScene(scene);
  say("scene running: " + std::to_string(board->getChildrenCount()) + " pieces");
  d->advance(seconds);
  say("done after " + std::to_string(d->getTotalFrames()) + " frames; " +
      std::to_string(board->getChildrenCount()) + " pieces left; last frame drew " +
      std::to_string(backend.lastFrame().quads) + " quads in " + std::to_string(backend.lastFrame().batches) +
      " batches");
  d->reset();
  return 0;
}
