#pragma once
// What the economy screens hand out: some gold and up to two props, added to
// the inventory in one step, and the money purchases (value packs, gold
// packs, the gift pack) with what each one credits.
//
//   addGoods(Goods{20, {23, 22}});          // +20 gold, +1 wand, +1 torch
//   GoldPropSystem::getInstance()->SaveGoldPropSystemData();
//
//   // A shop button: the host is asked; the goods arrive when it says bought,
//   // once, whether or not the shop is still open then.
//   requestPurchase(this, &ShopLayer::SucceedCallBack, 4);

#include <functional>

#include "engine/core/node.h"

struct Goods {
  int gold = 0;
  int props[2] = {0, 0};  // prop ids 21 to 28, one of each; 0 = none
};

// Adds the goods to the inventory (does not save).
void addGoods(const Goods& goods);

// Purchase indexes 0 to 8: 0-2 the value packs, 3-7 the gold packs, 8 the
// gift pack.
inline constexpr int FirstGoldPack = 3;
inline constexpr int GiftPack = 8;
inline constexpr int PurchaseCount = 9;

// What purchase `index` credits; null for an index outside 0 to 8.
const Goods* purchaseGoods(int index);

// Credits purchase `index` as a successful answer from the host does: the
// analytics event "pay", the goods, "FirstBuySuperSell" for the gift pack,
// the gold sound and the inventory saved (flushed). Nothing for an unknown
// index.
void creditPurchase(int index);

// Asks the host for purchase `index`; on success the bridge credits it once
// (creditPurchase) and then tells `screen`, if still open, through `bought`
// with (index, 1), for its success animation only.
void requestPurchase(engine::Node* screen, std::function<void(int index, int result)> bought, int index);
template <class T>
void requestPurchase(T* screen, void (T::*bought)(int, int), int index) {
  requestPurchase(
      static_cast<engine::Node*>(screen), [screen, bought](int i, int r) { (screen->*bought)(i, r); }, index);
}
