// The shop and the buy-one dialog: prices with the quantity discount, gold
// never below zero, the unlock levels, and money purchases credited once
// for the request that is pending, also after the shop has closed.
#include <string>

#include "engine/core/ref.h"
#include "game/progress/economy_goods.h"
#include "game/progress/gift_layer.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/settings.h"
#include "game/progress/shop_buy_grop_layer.h"
#include "game/progress/shop_layer.h"
#include "tests/economy/economy_fixture.h"

namespace {

// Checks the shop's rules at two depths. The price and unlock rules are static functions called
// straight from tables, with no scene. The other tests open a dialog on the fixture, press its
// buttons by name, play the host's answers and then read the inventory. Most of them call
// `restart` before that reading, so a value that was only in memory and not flushed would not be
// found.
struct Price {
  int unit;
  int quantity;
  int total;
};

class BuyOnePrice : public ::testing::TestWithParam<Price> {};

TEST_P(BuyOnePrice, TwoCostTenLessEachThreeOrMoreTwentyLess) {
  EXPECT_EQ(ShopBuyGropLayer::totalPrice(GetParam().unit, GetParam().quantity, 1.0f), GetParam().total);
}

// The discount counts per piece: two at 150 cost 2 x 140 = 280, three cost 3 x 130 = 390, and ten
// at 100 cost 10 x 80 = 800. It stays at twenty from three pieces on.
INSTANTIATE_TEST_SUITE_P(Hammers, BuyOnePrice,
                         ::testing::Values(Price{150, 1, 150}, Price{150, 2, 280}, Price{150, 3, 390},
                                           Price{100, 10, 800}, Price{200, 4, 720}));

// Buys `quantity` hammers through the dialog with `goldBefore` gold.
struct HammerBuy {
  int goldBefore;
  int quantity;
  int goldAfter;
  // Counted from the three hammers of a fresh store, so three bought make six and a refused
  // purchase leaves three.
  int hammersAfter;
  // True where the gold is short: the refused purchase leads to the shop, opened on its gold tab.
  bool shopOnGoldPage;
};

class BuyHammers : public EconomyTest, public ::testing::WithParamInterface<HammerBuy> {};

TEST_P(BuyHammers, ChargedOnlyWhenTheGoldIsThereAndSavedAtOnce) {
  const HammerBuy& c = GetParam();
  GoldPropSystem::getInstance()->goldCount = c.goldBefore;
  // `restart` loads the inventory from the store again, so the starting gold has to be saved too.
  // Otherwise a refused purchase, which has nothing to save, could come back with the older
  // amount.
  GoldPropSystem::getInstance()->SaveGoldPropSystemData();
  show(ShopBuyGropLayer::create(21, 1.0f));
  // The dialog opens at a quantity of one, so the loop starts at 1: three hammers take two
  // presses.
  for (int i = 1; i < c.quantity; ++i) ASSERT_TRUE(press("addBtn"));
  ASSERT_TRUE(press("buyBtn"));
  advance(2.0);
  restart();
  EXPECT_EQ(gold(), c.goldAfter);
  EXPECT_EQ(GoldPropSystem::getInstance()->hammerCount, c.hammersAfter);
  EXPECT_EQ(ShopLayer::myShop != nullptr, c.shopOnGoldPage);
  if (ShopLayer::myShop) {
    EXPECT_EQ(ShopLayer::myShop->currentTab, ShopLayer::GoldTab);
  }
}

// The rows sit on both sides of the exact price. 390 pays for three and leaves 0, while 389 buys
// nothing and stays whole; 279 is one short of the 280 for two.
INSTANTIATE_TEST_SUITE_P(Gold, BuyHammers,
                         ::testing::Values(HammerBuy{390, 3, 0, 6, false}, HammerBuy{389, 3, 389, 3, true},
                                           HammerBuy{150, 1, 0, 4, false}, HammerBuy{279, 2, 279, 3, true}));

TEST_F(EconomyTest, TheMinusButtonStopsAtOne) {
  show(ShopBuyGropLayer::create(27, 1.0f));
  // At one piece the minus button takes no touch at all, and it must go dead again after the step
  // up to two and back.
  EXPECT_FALSE(canPress("cutBtn"));
  ASSERT_TRUE(press("addBtn"));
  ASSERT_TRUE(press("cutBtn"));
  EXPECT_FALSE(canPress("cutBtn"));
}

struct PropLock {
  int maxLevel;
  int button;  // props page button 1 to 8
  bool open;
};

class PropUnlock : public ::testing::TestWithParam<PropLock> {};

TEST_P(PropUnlock, EachPropOpensAboveItsLevel) {
  EXPECT_EQ(ShopLayer::propUnlocked(GetParam().button, GetParam().maxLevel), GetParam().open);
}

// The thresholds show in neighbouring rows: button 3 is closed at 15 and open at 16, button 4
// closed at 16 and open at 17. Button 8 is open from level 0.
INSTANTIATE_TEST_SUITE_P(Levels, PropUnlock,
                         // The torch opens above 16, as its value pack does.
                         ::testing::Values(PropLock{16, 1, true}, PropLock{16, 2, true}, PropLock{16, 3, true},
                                           PropLock{16, 4, false}, PropLock{16, 5, false}, PropLock{16, 6, false},
                                           PropLock{16, 7, false}, PropLock{15, 3, false}, PropLock{17, 4, true},
                                           PropLock{9, 1, false}, PropLock{0, 8, true}));

struct PackLock {
  int maxLevel;
  int pack;
  bool requested;
  // Compared just for locked packs; the empty text in the open rows is a filler.
  const char* notice;
};

class ValuePack : public EconomyTest, public ::testing::WithParamInterface<PackLock> {};

TEST_P(ValuePack, ALockedPackShowsItsLevelAndAsksTheHostNothing) {
  writeSetting(SaveKey::MaxLevel, GetParam().maxLevel);
  show(ShopLayer::create());
  advance(1.0);  // the packs slide in
  // Packs count from 0 and their buttons from 1, so pack 0 is "buyBtn1". The press must succeed
  // for a locked pack too: the lock refuses the purchase, not the touch.
  ASSERT_TRUE(press("buyBtn" + std::to_string(GetParam().pack + 1)));
  EXPECT_EQ(buyRequests().size(), GetParam().requested ? 1u : 0u);
  if (!GetParam().requested) {
    EXPECT_STREQ(ShopLayer::valuePackNotice(GetParam().pack), GetParam().notice);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ValuePack,
                         ::testing::Values(PackLock{15, 0, false, "Unlock in level 17"}, PackLock{16, 0, true, ""},
                                           PackLock{19, 1, false, "Unlock in level 21"}, PackLock{20, 1, true, ""},
                                           PackLock{21, 2, false, "Unlock in level 23"}, PackLock{22, 2, true, ""}));

// Gold page purchases: the host's answers in some order, the shop open or
// closed; gold is credited once per successful answer to a request.
struct Answers {
  // Becomes the end of the test's name, so it must be unique and hold just letters, digits and
  // underscores.
  const char* name;
  std::vector<int> packs;  // gold page buttons pressed, 1 to 5
  bool closeBeforeAnswers;
  // On the gold page the product is the button's number plus two: button 2 asks for product 4,
  // button 5 for product 7.
  std::vector<std::pair<int, int>> answers;  // (product, code)
  int goldAfter;
};

class GoldPurchase : public EconomyTest, public ::testing::WithParamInterface<Answers> {};

TEST_P(GoldPurchase, CreditedOncePerSuccessfulAnswerAndFlushed) {
  const Answers& c = GetParam();
  // A weak reference, so that the test can see the shop deleted without keeping it alive itself.
  engine::WeakRef<ShopLayer> shop(show(ShopLayer::create(), ShopLayer::kTag));
  ASSERT_TRUE(press("goldBtn"));
  // All buttons are pressed before the first answer, so several requests can be pending together.
  for (int pack : c.packs) ASSERT_TRUE(press("buyBtn" + std::to_string(pack)));
  EXPECT_EQ(gold(), 100) << "nothing before the host answers";
  if (c.closeBeforeAnswers) {
    ASSERT_TRUE(press("Button_3"));
    advance(1.0);
    // The answers below then arrive with no shop left, and the credit cannot depend on the dialog.
    ASSERT_TRUE(shop.expired());
  }
  for (const auto& [product, code] : c.answers) buyAnswer(product, code);
  advance(3.0);
  restart();
  EXPECT_EQ(gold(), c.goldAfter);
}

// Starting from 100 gold, product 4 adds 500, products 3 and 5 together 1300, and product 7 adds
// 5000. A second answer for the same request adds nothing, nor does one for product 7 when button
// 1 asked for product 3.
INSTANTIATE_TEST_SUITE_P(
    Host, GoldPurchase,
    ::testing::Values(Answers{"Bought", {2}, false, {{4, 1}}, 600}, Answers{"Failed", {2}, false, {{4, 0}}, 100},
                      Answers{"Repeated", {2}, false, {{4, 1}, {4, 1}}, 600},
                      Answers{"SecondTappedBeforeFirstAnswered", {1, 3}, false, {{3, 1}, {5, 1}}, 1400},
                      Answers{"AnsweredInReverse", {1, 3}, false, {{5, 1}, {3, 1}}, 1400},
                      Answers{"NeverAskedFor", {1}, false, {{7, 1}}, 100},
                      Answers{"AfterTheShopClosed", {5}, true, {{7, 1}, {7, 1}}, 5100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EconomyTest, AValuePackGivesGoldAndTwoProps) {
  writeSetting(SaveKey::MaxLevel, 30);
  show(ShopLayer::create());
  advance(1.0);
  ASSERT_TRUE(press("buyBtn2"));
  EXPECT_EQ(buyRequests(), std::vector<int>{1});
  buyAnswer(1, 1);
  EXPECT_TRUE(sent("pay=1"));
  advance(3.0);
  restart();
  GoldPropSystem* inventory = GoldPropSystem::getInstance();
  EXPECT_EQ(inventory->goldCount, 600);
  EXPECT_EQ(inventory->jarCount, 4);
  EXPECT_EQ(inventory->potionsCount, 4);
}

TEST_F(EconomyTest, TheShopVideoGivesFiveGold) {
  show(ShopLayer::create());
  ASSERT_TRUE(press("propBtn"));
  ASSERT_TRUE(press("buyBtn9"));
  rewardAnswer(1);
  videoAnswer(1);
  // No time passes between the video's answer and the restart, so the five gold must be flushed
  // while the answer is handled.
  restart();
  EXPECT_EQ(gold(), 105);
}

TEST_F(EconomyTest, TheGiftPackIsBoughtOnceAndItsButtonGoes) {
  // A plain node stands in for the map's gift button; the dialog has to find it by this tag to
  // remove it.
  layer->addChild(engine::Node::create(), 1, GiftLayer::kMapButtonTag);
  show(GiftLayer::create(), GiftLayer::kTag);
  ASSERT_TRUE(press("buyBtn1"));
  EXPECT_FALSE(canPress("Button_close")) << "hidden while the purchase runs";
  advance(5.5);
  EXPECT_TRUE(canPress("Button_close")) << "back when the host does not answer";
  // This answer comes after the dialog has given up waiting and shown its close button again, and
  // it must still be credited.
  buyAnswer(8, 1);
  advance(4.0);
  EXPECT_EQ(layer->getChildByTag(GiftLayer::kMapButtonTag), nullptr);
  EXPECT_EQ(layer->getChildByTag(GiftLayer::kTag), nullptr) << "the dialog left";
  restart();
  EXPECT_TRUE(readSetting(SaveKey::FirstBuySuperSell));
  EXPECT_EQ(gold(), 200);
  EXPECT_EQ(GoldPropSystem::getInstance()->potionsCount, 4);
}

}  // namespace
