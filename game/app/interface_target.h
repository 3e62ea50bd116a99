#pragma once
// The level target banner shown as the play screen opens: the level's number
// and targets, and the start delay (KernelGame::delayTime) before the guides
// begin.
//
//   screen->addChild(InterFaceTarget::create(), 10001);   // over the play screen

#include "engine/core/layer.h"

class InterFaceTarget : public engine::Layer {
public:
    static constexpr float kShowSeconds = 3.0f;

    // Stands in for the real banner: the level number drops in and fades out
    // over the start delay; touches pass through. Completed by the level-start task.
    static InterFaceTarget* create();
    bool init() override;

protected:
    InterFaceTarget() = default;
};
