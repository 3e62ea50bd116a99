#include "game/app/interface_target.h"

#include <string>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/res/label.h"
#include "engine/ui/make.h"
#include "game/board/kernel_game.h"

using namespace engine;

InterFaceTarget* InterFaceTarget::create() { return ui::finishCreate(new InterFaceTarget()); }

bool InterFaceTarget::init() {
    if (!Layer::init()) return false;
    KernelGame::delayTime = 0.f;
    KernelGame::delayTime += kShowSeconds;

    const Size visible = Director::getInstance()->getVisibleSize();
    Label* title = Label::createWithBMFont("fonts/level.fnt", "Level " + std::to_string(KernelGame::curr_Level));
    title->setPosition(visible.width / 2, visible.height + 60);
    title->setScale(1.6f);
    addChild(title);
    title->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(0.5f, Vec2(visible.width / 2, visible.height * 0.62f))),
                                      DelayTime::create(kShowSeconds - 1.0f), FadeOut::create(0.5f)));
    runAction(Sequence::create(DelayTime::create(kShowSeconds), RemoveSelf::create()));
    return true;
}
