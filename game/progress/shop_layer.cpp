#include "game/progress/shop_layer.h"

engine::Layer* ShopLayer::create() { return ModalPlaceholder::create("addBtn.png", "ShopLayer"); }  // completed by the shop task
