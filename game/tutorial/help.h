#pragma once
// The help screen: the rules of the game with demonstration boards.

#include "game/progress/modal_placeholder.h"

class Help {
public:
    static engine::Layer* create();  // not built yet: the help screen
};
