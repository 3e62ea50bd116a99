// The lives dialog: the three offers for gold, the shop when gold is short,
// the 10-lives offer shown until bought, the video life.
#include <string>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/buy_life_layer.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/life_system.h"
#include "game/progress/settings.h"
#include "game/progress/shop_layer.h"
#include "tests/screen/screen_fixture.h"

using namespace engine;

namespace {

// Starts each test from known settings and an empty running scene. Dialogs are opened in that
// scene and worked by touches on named widgets.
class BuyLife : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SDKUtil::getInstance()->resetForNewRun();
    writeSetting(SaveKey::IsFirstPlayGame, false);
    // The maximum is written before LifeSystem reloads, because that singleton outlives a single
    // test and has to start again from these settings.
    writeSetting(SaveKey::MaxLife, 8);
    LifeSystem::getInstance()->reloadForNewRun();
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
    advance(0.1);
  }
  BuyLifeLayer* openDialog() {
    BuyLifeLayer* dialog = BuyLifeLayer::create();
    // Added under the dialog's own tag; the half second after it lets the dialog finish opening
    // before it is touched.
    scene_->addChild(dialog, 0, BuyLifeLayer::kTag);
    advance(0.5);
    return dialog;
  }
  // Searches the whole running scene, so it also finds widgets of a dialog that the test did not
  // open itself. The result is null when the name is absent.
  static ui::Widget* widget(const std::string& name) {
    return ui::findNode<ui::Widget>(Director::getInstance()->getRunningScene(), name);
  }
  // Taps the middle of the widget in world coordinates, so the press goes through touch handling
  // like a player's. A missing or hidden widget gives false without a tap, which lets callers
  // assert that the button was really there.
  bool press(const std::string& name) {
    ui::Widget* w = widget(name);
    if (!w || !w->isVisible()) return false;
    tap(w->convertToWorldSpace(Vec2(w->getContentSize().width / 2, w->getContentSize().height / 2)));
    advance(0.1);
    return true;
  }
  Scene* scene_ = nullptr;
};

struct OfferCase {
  const char* button;
  int gold;
  // The lives after the purchase are absolute values; the test starts from 2.
  int goldAfter, lifeAfter, maxLifeAfter;
  bool unlimited, shop;
};

class BuyLifeOffers : public BuyLife, public ::testing::WithParamInterface<OfferCase> {};

// Checks an offer first in memory and then in the reopened settings store, which shows what would
// survive the end of the process.
TEST_P(BuyLifeOffers, GoldBuysLivesOrOpensTheShop) {
  const OfferCase& c = GetParam();
  writeSetting(SaveKey::Life, 2);
  // Makes the 2 lives durable beforehand, so that the reopened store can be expected to hold them
  // when nothing was bought.
  flushSettings();
  // Sets the gold in memory only. When the shop opens instead of a purchase, the store therefore
  // still holds 100 and not, say, 199.
  GoldPropSystem::getInstance()->goldCount = c.gold;
  openDialog();
  ASSERT_TRUE(press(c.button));
  EXPECT_EQ(GoldPropSystem::getInstance()->goldCount, c.goldAfter);
  EXPECT_EQ(readSetting(SaveKey::LifeBare), c.lifeAfter);
  EXPECT_EQ(readSetting(SaveKey::MaxLife), c.maxLifeAfter);
  EXPECT_EQ(LifeSystem::getInstance()->regenerating, !c.unlimited);
  EXPECT_EQ(ShopLayer::myShop != nullptr, c.shop);
  // A purchase is durable at once: a kill right after keeps it.
  SettingsStore::instance().close();
  ASSERT_TRUE(SettingsStore::instance().open(store_));
  EXPECT_EQ(readSetting(SaveKey::Gold), c.shop ? 100 : c.goldAfter);
  EXPECT_EQ(readSetting(SaveKey::LifeBare), c.shop ? 2 : c.lifeAfter);
}

// Each offer is tried with its exact price and with one gold less: 200 fills the lives to 8, 500
// also stops them regenerating because they become unlimited, and 1000 raises both lives and
// maximum to 10.
INSTANTIATE_TEST_SUITE_P(Offers, BuyLifeOffers,
                         ::testing::Values(OfferCase{"buyBtn1", 200, 0, 8, 8, false, false},
                                           OfferCase{"buyBtn1", 199, 199, 2, 8, false, true},
                                           OfferCase{"buyBtn2", 500, 0, 8, 8, true, false},
                                           OfferCase{"buyBtn2", 499, 499, 2, 8, false, true},
                                           OfferCase{"buyBtn3", 1000, 0, 10, 10, false, false},
                                           OfferCase{"buyBtn3", 999, 999, 2, 8, false, true}));

TEST_F(BuyLife, TheTenLivesOfferIsGoneOnceBought) {
  GoldPropSystem::getInstance()->goldCount = 1000;
  openDialog();
  ASSERT_TRUE(press("buyBtn3"));
  EXPECT_FALSE(widget("buyBtn3")->isVisible());
  EXPECT_FALSE(ui::findNode(scene_, "liveTxt3")->isVisible());
  EXPECT_FALSE(ui::findNode(scene_, "liveImg3")->isVisible());
  EXPECT_EQ(LifeSystem::getInstance()->getMaxLife(), 10);
  ASSERT_TRUE(press("Button_3"));
  advance(1.0);
  EXPECT_EQ(ui::findNode(scene_, "BuyLifeLayer"), nullptr);
  // A second dialog is built here, so the offer's absence has to come from the kept progress and
  // not from the state of the first dialog.
  openDialog();
  EXPECT_FALSE(widget("buyBtn3")->isVisible());
  EXPECT_TRUE(widget("buyBtn1")->isVisible());
}

// Calls videoResult directly, without a video playing. Lives go from 4 to 5, and the second call
// leaves them at 5.
TEST_F(BuyLife, AWatchedVideoGivesOneLifeUpToTheMaximum) {
  writeSetting(SaveKey::MaxLevel, 5);
  // Written after the fixture loaded LifeSystem with a maximum of 8, so the limit of 5 has to be
  // taken from the current setting.
  writeSetting(SaveKey::MaxLife, 5);
  writeSetting(SaveKey::Life, 4);
  BuyLifeLayer* dialog = openDialog();
  ASSERT_TRUE(dialog->videoButton->isVisible());
  dialog->videoResult();
  EXPECT_EQ(readSetting(SaveKey::LifeBare), 5);
  dialog->videoResult();
  EXPECT_EQ(readSetting(SaveKey::LifeBare), 5);
  EXPECT_EQ(takeEvents().back(), "bonus=live_video, 1, 20");
}

// Level 4 is the last one without the offer; the test above has it at level 5.
TEST_F(BuyLife, NewPlayersAreNotOfferedTheVideo) {
  writeSetting(SaveKey::MaxLevel, 4);
  BuyLifeLayer* dialog = openDialog();
  EXPECT_FALSE(dialog->videoButton->isVisible());
}

}  // namespace
