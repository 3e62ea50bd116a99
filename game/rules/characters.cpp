// The character above the board: the thief on thief levels, the friendly
// chili everywhere else, each with its shadow, and the friendly character's
// reactions to the player's moves, the tenth bomb, winning and running out of moves.
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/fx/armature.h"
#include "game/board/board_effects.h"
#include "game/board/kernel_game.h"
#include "game/rules/character_armatures.h"

using namespace engine;

namespace {

constexpr int kCharacterZ = 11;
constexpr int kShadowZ = 10;
constexpr int kOutOfMovesTag = 7301;  // the delayed second half of the out-of-moves movement

}  // namespace

void KernelGame::initRole() {
  const Size vis = Director::getInstance()->getVisibleSize();
  thief.shadow = boardSprite("imgs/role_shadow.png");
  if (Witch_show) {
    Armature* cat = createArmature("huaijuese");
    cat->setName("thief");
    cat->setScale(0.85f);
    cat->setPosition(vis.width / 2, 0.869f * vis.height - 148);
    addChild(cat, kCharacterZ);
    cat->playWithIndex(0, 1);
    bad_person = cat;
    const float height = cat->getContentSize().height * cat->getScale();
    thief.shadow->setPosition(cat->getPosition() - Vec2(0, height / 11));
  } else {
    Armature* chili = createArmature("lajiao");
    chili->setName("friend");
    chili->setScale(0.85f);
    chili->setPosition(vis.width / 2, 0.869f * vis.height - 130);
    addChild(chili, kCharacterZ);
    chili->playWithIndex(0);
    good_person = chili;
    const float height = chili->getContentSize().height * chili->getScale();
    thief.shadow->setPosition(chili->getPositionX(), chili->getPositionY() - height / 5);
  }
  addChild(thief.shadow, kShadowZ);
}

// 1 a swap, 2 the tenth bomb of a chain, 3 out of moves, 7 a win (each once;
// out of moves ends in a looping sob). Nothing on a thief level.
void KernelGame::GoodPersonAni(int index, int) {
  auto* chili = dynamic_cast<Armature*>(good_person);
  if (!chili) return;
  chili->stopAllActionsByTag(kOutOfMovesTag);
  if (index != 3) {
    chili->playWithIndex(index, 0);
    return;
  }
  chili->play("kufenduan1", 0);
  Action* sob = Sequence::create(DelayTime::create(0.5f), CallFunc::create([chili] { chili->play("kufenduan2", 1); }));
  sob->setTag(kOutOfMovesTag);
  chili->runAction(sob);
}

// Confetti in four colours bursting from the friendly character's hands.
void KernelGame::useParticle() {
  if (!good_person) return;
  for (const char* file : {"particle/sahua_blue.plist", "particle/sahua_green.plist", "particle/sahua_pink.plist",
                           "particle/sahua_yellow.plist"})
    playParticle(good_person, file, Vec2(-75, 115), 1.5f, 1000);
}

// A won thief level: she laughs on until the level ends.
void KernelGame::thiefWinLoop() {
  if (auto* cat = dynamic_cast<Armature*>(bad_person)) cat->playWithIndex(2, 1);
}
