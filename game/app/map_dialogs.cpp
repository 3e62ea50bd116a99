#include "game/app/map_dialogs.h"

#include "game/app/interface_scene.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"
#include "game/progress/modal_placeholder.h"
#include "game/progress/shop_layer.h"
#include "game/tutorial/help.h"

void MapDialogs::openLevelStart(int level) {
    KernelGame::curr_Level = level;
    // not built yet: the level start dialog; until it exists the level opens directly.
    GameScene::startLevel(level);
}

engine::Node* MapDialogs::shop() { return ShopLayer::create(); }
engine::Node* MapDialogs::shopGold() { return ShopLayer::create(); }  // not built yet: the shop's gold page
engine::Node* MapDialogs::buyLife() { return ModalPlaceholder::create("btn_live.png", "BuyLifeLayer"); }  // not built yet: the lives dialog
engine::Node* MapDialogs::stars() { return ModalPlaceholder::create("imgs/main_star.png", "StarLayer"); }  // not built yet: star rewards
engine::Node* MapDialogs::backpack() { return ModalPlaceholder::create("main_package.png", "PackageLayerTwo"); }  // not built yet: the backpack
engine::Node* MapDialogs::checkIn() { return ModalPlaceholder::create("main_dailyReward.png", "CheckLayer"); }  // not built yet: the daily check-in
engine::Node* MapDialogs::gift() { return ModalPlaceholder::create("superl_mapbtn.png", "GiftLayer"); }  // not built yet: the gift offer
engine::Node* MapDialogs::help() { return Help::create(); }

