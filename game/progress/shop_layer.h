#pragma once
// The shop: gold packs for money and props for gold.

#include "game/progress/modal_placeholder.h"

class ShopLayer {
public:
    static engine::Layer* create();  // completed by the shop task
};
