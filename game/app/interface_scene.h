#pragma once
// The level map, through which the player chooses the next level. Until the
// real map exists a plain level chooser stands in for it: every level as a
// numbered button, the ones up to "maxlevel" lit.
//
//   engine::Director::getInstance()->replaceScene(InterFaceScene::createScene());

#include "engine/core/layer.h"
#include "engine/core/scene.h"

namespace engine {
class Label;
}

class InterFaceScene : public engine::Layer {
public:
    // The level to move to, and whether its start dialog opens by itself.
    static int NextLevel;
    static bool IsPopBegin;

    static engine::Scene* createScene();  // completed by the level-map task
    static InterFaceScene* create();
    bool init() override;

    // Opens the start dialog of `level`; a level that cannot be started
    // leaves the chooser up and says why.
    void chooseLevel(int level);

protected:
    InterFaceScene() = default;

private:
    engine::Label* message_ = nullptr;
};
