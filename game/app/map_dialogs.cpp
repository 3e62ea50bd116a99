/*
 * Creates the level map's dialogs on demand, a new one for each call. Most functions return a node
 * that still needs a parent, while the level start stores the chosen level and attaches its own
 * dialog to the map scene.
 */
#include "game/app/map_dialogs.h"

#include "game/app/game_start_layer.h"
#include "game/app/interface_scene.h"
#include "game/board/kernel_game.h"
#include "game/progress/buy_life_layer.h"
#include "game/progress/check_layer.h"
#include "game/progress/gift_layer.h"
#include "game/progress/package_layer_two.h"
#include "game/progress/shop_layer.h"
#include "game/progress/star_layer.h"
#include "game/tutorial/help.h"

void MapDialogs::openLevelStart(int level) {
  KernelGame::curr_Level = level;
  // Without a map scene no dialog opens, but the current level has already changed by then.
  if (InterFaceScene::myScene)
    InterFaceScene::myScene->addChild(GameStartLayer::create(level), GameStartLayer::kZOrder, MapTag::LevelStart);
}

engine::Node* MapDialogs::shop() { return ShopLayer::create(); }

engine::Node* MapDialogs::shopGold() {
  ShopLayer* shop = ShopLayer::create();
  // Turned to the gold page before the caller gets the shop.
  shop->getShopGold();
  return shop;
}

engine::Node* MapDialogs::buyLife() { return BuyLifeLayer::create(); }
engine::Node* MapDialogs::stars() { return StarLayer::create(); }
engine::Node* MapDialogs::backpack() { return PackageLayerTwo::create(); }
engine::Node* MapDialogs::checkIn() { return CheckLayer::create(); }
engine::Node* MapDialogs::gift() { return GiftLayer::create(); }
engine::Node* MapDialogs::help() { return Help::create(); }
