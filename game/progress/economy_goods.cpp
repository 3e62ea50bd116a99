/*
 * Turns a purchase index into gold and props and puts them into the inventory. requestPurchase
 * hands the host two callbacks, one for the screen's show and one that ends in creditPurchase,
 * which looks up the goods, adds them and saves.
 */
#include "game/progress/economy_goods.h"

#include <string>

#include "game/app/audio_system.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/settings.h"

namespace {

// The contents of each purchase index. Prop ids: 21 hammer, 22 torch,
// 24 potions, 25 cross, 26 jar.
const Goods kPurchases[PurchaseCount] = {
    {100, {21, 22}}, {500, {26, 24}}, {1200, {25, 22}},                                  // value packs
    {100, {0, 0}},   {500, {0, 0}},   {1200, {0, 0}},   {2000, {0, 0}}, {5000, {0, 0}},  // gold packs
    {100, {24, 0}},                                                                      // the gift pack
};

}  // namespace

void addGoods(const Goods& goods) {
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  inventory->goldCount += goods.gold;
  // An empty slot holds 0, for which countOfProp gives null, so nothing is added.
  for (int prop : goods.props)
    if (int* count = inventory->countOfProp(prop)) *count += 1;
}

const Goods* purchaseGoods(int index) {
  // The table is read by position, so its rows must keep the order of the indexes: 4 is the second
  // gold pack, 500 gold.
  if (index < 0 || index >= PurchaseCount) return nullptr;
  return &kPurchases[index];
}

void creditPurchase(int index) {
  const Goods* goods = purchaseGoods(index);
  if (!goods) return;
  SDKUtil::getInstance()->addUserEvent("pay", std::to_string(index));
  addGoods(*goods);
  // Written before the inventory is saved, so the flush at the end of that save covers this flag
  // too.
  if (index == GiftPack) writeSetting(SaveKey::FirstBuySuperSell, true);
  AudioSystem::PlaySound_AddGold();
  GoldPropSystem::getInstance()->SaveGoldPropSystemData();
}

void requestPurchase(engine::Node* screen, std::function<void(int, int)> bought, int index) {
  // The crediting callback captures the index alone and not the screen, so it does not depend on
  // the dialog still being there.
  SDKUtil::getInstance()->buyCoin(screen, std::move(bought), index, [index] { creditPurchase(index); });
}
