/*
 * Passes the number unchanged to ShopPropGifLayer::create and returns the new layer.
 */
#include "game/progress/prop_demo_link.h"

#include "game/tutorial/shop_prop_gif_layer.h"

engine::Node* createPropDemonstration(int demonstration) { return ShopPropGifLayer::create(demonstration); }
