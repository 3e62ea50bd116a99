// SDKUtil on the virtual clock: the waiting overlay, answers reaching the
// screen that asked (once), and the ads gates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/layer.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/store/settings_store.h"
#include "game/bridge/ndk_helper.h"
#include "game/bridge/sdk_util.h"
#include "tests/bridge/bridge_test_util.h"

namespace {

using bridge_test::SentMessages;

// A dialog that asks for videos and purchases and notes what it hears.
class AskingScreen : public engine::Layer {
 public:
  // Takes no code, because SDKUtil calls it for a watched video and stays silent on other results.
  void videoResult() { heard.push_back("watched"); }
  void hasVideo(int code) { heard.push_back("available " + std::to_string(code)); }
  void buyResult(int product, int code) {
    heard.push_back("bought " + std::to_string(product) + " " + std::to_string(code));
  }
  std::vector<std::string> heard;
};

// The method name goes in twice, as calling_method_name and as the key that holds the result. For
// "hasReward" and "{}" the parameters become {"hasReward":{}}.
std::string answerText(const char* method, const std::string& result) {
  return std::string(R"({"to_group":"Ads_Group","calling_method_name":")") + method +
         R"(","calling_method_params":{")" + method + R"(":)" + result + "}}";
}
void videoAnswer(int code) {
  HandleHostMessage(
      answerText("VideoCallBack", R"({"resultCode":)" + std::to_string(code) + R"(,"sku":"Video_Coin"})"));
}
// A purchase names its product by a bare number in sku, whereas the video answers carry a slot
// name as text.
void buyAnswer(int product, int code) {
  HandleHostMessage(answerText(
      "BuyCallBack", R"({"resultCode":)" + std::to_string(code) + R"(,"sku":)" + std::to_string(product) + "}"));
}
void rewardAnswer(int code) {
  HandleHostMessage(answerText("hasReward", R"({"resultCode":)" + std::to_string(code) + R"(,"sku":"Video_Coin"})"));
}

class SdkUtilTest : public ::testing::Test {
 protected:
  // Director and SDKUtil are singletons, so both are reset before use as well as after. Level 5
  // opens the ads gates, which lets tests about other things send freely.
  void SetUp() override {
    director = engine::Director::getInstance();
    director->reset();
    scene = engine::Scene::create();
    director->runWithScene(scene);
    sdk = SDKUtil::getInstance();
    sdk->resetForNewRun();
    setMaxLevel(5);
  }
  void TearDown() override {
    sdk->resetForNewRun();
    director->reset();
    engine::SettingsStore::instance().close();
  }

  static void setMaxLevel(int level) { engine::SettingsStore::instance().setInt("maxlevel", level); }

  // The pointer is borrowed. The scene keeps the screen alive, and after removeFromParent it may
  // be gone once the director advances, so tests that close screens hold a WeakRef.
  AskingScreen* addScreen() {
    auto* screen = engine::create<AskingScreen>();
    scene->addChild(screen);
    return screen;
  }

  engine::Director* director = nullptr;
  engine::Scene* scene = nullptr;
  SDKUtil* sdk = nullptr;
  // Created with the fixture, so host.texts gathers what is sent during the whole test; the size
  // checks count from its start.
  SentMessages host;
};

TEST_F(SdkUtilTest, VideoOverlayCoversTheWindowUntilTheAnswer) {
  AskingScreen* screen = addScreen();
  sdk->playVideo(screen, &AskingScreen::videoResult, Video_Coin);
  ASSERT_EQ(host.texts.size(), 1u);
  EXPECT_NE(host.texts[0].find(R"("type":"Video")"), std::string::npos);

  engine::Node* overlay = sdk->waitingOverlay();
  ASSERT_NE(overlay, nullptr);
  // The overlay hangs on the running scene, not on the asking screen, so it can cover the whole
  // window.
  EXPECT_EQ(overlay->getParent(), scene);
  EXPECT_EQ(overlay->getLocalZOrder(), SDKUtil::kOverlayZOrder);
  EXPECT_EQ(overlay->getOpacity(), 100);
  EXPECT_EQ(overlay->getColor(), engine::Color3B::BLACK);
  const engine::Size win = director->getWinSize();
  EXPECT_EQ(overlay->getContentSize().width, win.width);
  EXPECT_EQ(overlay->getContentSize().height, win.height);
  ASSERT_EQ(overlay->getChildrenCount(), 1u);
  engine::Node* spinner = overlay->getChildren()[0];
  EXPECT_FLOAT_EQ(spinner->getPositionX(), win.width / 2);
  EXPECT_FLOAT_EQ(spinner->getPositionY(), win.height * 0.6f);
  director->advance(1.5);
  // Half of the 3 s turn has passed: 1.5 / 3 * 360 = 180 degrees.
  EXPECT_FLOAT_EQ(spinner->getRotation(), 180.0f);  // a turn every 3 s

  videoAnswer(1);
  // The answer takes the overlay away at once, without waiting for the clock.
  EXPECT_EQ(sdk->waitingOverlay(), nullptr);
  EXPECT_EQ(screen->heard, std::vector<std::string>{"watched"});
  videoAnswer(1);  // the same answer again grants nothing more
  EXPECT_EQ(screen->heard, std::vector<std::string>{"watched"});
}

TEST_F(SdkUtilTest, OverlaySwallowsTouchesMeantForTheScreenBelow) {
  AskingScreen* screen = addScreen();
  int touches = 0;
  auto* listener = engine::EventListenerTouchOneByOne::create();
  // Returning true claims the touch. The counter goes up on the beginning of a touch, so injecting
  // the end does not count twice.
  listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
    ++touches;
    return true;
  };
  director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
  director->advance(0.1);
  director->getEventDispatcher()->injectTouchBegan(0, {400, 640});
  director->getEventDispatcher()->injectTouchEnded(0, {400, 640});
  // This first touch proves that the listener hears this point. The unchanged count after
  // playVideo can then be put down to the overlay and not to a deaf listener.
  EXPECT_EQ(touches, 1);
  sdk->playVideo(screen, &AskingScreen::videoResult, Video_Coin);
  director->advance(0.1);
  director->getEventDispatcher()->injectTouchBegan(1, {400, 640});
  director->getEventDispatcher()->injectTouchEnded(1, {400, 640});
  EXPECT_EQ(touches, 1);
}

// rewarded is true for code 1 alone; 0 and -1 stand for an answer that arrives but pays nothing.
struct LateAnswer {
  const char* name;
  int code;
  bool rewarded;
};

class OverlayTimeoutTest : public SdkUtilTest, public ::testing::WithParamInterface<LateAnswer> {};

// No answer: the overlay goes at 5 s by itself. An answer after that still
// belongs to the request: watched pays, anything else does nothing.
TEST_P(OverlayTimeoutTest, OverlayGoesAtFiveSecondsAndTheLateAnswerStillCounts) {
  AskingScreen* screen = addScreen();
  sdk->playVideo(screen, &AskingScreen::videoResult, Video_Step);
  // The clock stops just short of the limit, and the next 0.01 s completes 4.99 + 0.01 = 5 s. The
  // two checks together pin the time-out from both sides.
  director->advance(4.99);
  EXPECT_NE(sdk->waitingOverlay(), nullptr);
  director->advance(0.01);
  EXPECT_EQ(sdk->waitingOverlay(), nullptr);
  EXPECT_EQ(scene->getChildrenCount(), 1u);  // only the screen
  // The answer comes about 25 s after the request. The time-out removes the overlay but leaves the
  // request open, or the Watched case would hear nothing.
  director->advance(20.0);
  videoAnswer(GetParam().code);
  EXPECT_EQ(screen->heard.size(), GetParam().rewarded ? 1u : 0u);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  // The late answer closes the request whatever its code, so an unpaid one does not leave the
  // video pending for good.
  EXPECT_FALSE(sdk->isVideoPending());
}

INSTANTIATE_TEST_SUITE_P(Video, OverlayTimeoutTest,
                         ::testing::Values(LateAnswer{"NotWatched", 0, false}, LateAnswer{"Failure", -1, false},
                                           LateAnswer{"Watched", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkUtilTest, MalformedVideoAnswerRemovesTheOverlayAndGrantsNothing) {
  AskingScreen* screen = addScreen();
  sdk->playVideo(screen, &AskingScreen::videoResult, Video_Coin);
  // resultCode is the text "1", not the number, so it counts as a failure and must not be
  // converted into a success.
  HandleHostMessage(answerText("VideoCallBack", R"({"resultCode":"1","sku":"Video_Coin"})"));
  EXPECT_EQ(sdk->waitingOverlay(), nullptr);
  EXPECT_TRUE(screen->heard.empty());
  // Six seconds take the clock past the 5 s limit that was set going by playVideo. The screen has
  // to remain as the scene's one child.
  director->advance(6.0);  // the overlay's own time-out finds nothing to remove
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SdkUtilTest, AnswerAfterTheScreenClosedReachesNobody) {
  AskingScreen* screen = addScreen();
  // A weak reference watches the screen without keeping it alive, so the test does not change what
  // it measures.
  engine::WeakRef<AskingScreen> weak(screen);
  sdk->playVideo(screen, &AskingScreen::videoResult, Video_Coin);
  sdk->hasVideo(screen, &AskingScreen::hasVideo);
  sdk->buyCoin(screen, &AskingScreen::buyResult, 2);
  screen->removeFromParent();
  director->advance(0.1);  // the frame pool lets the closed dialog go
  // Three requests are still open here, so this also proves that SDKUtil does not own the screens
  // it remembers. The test stops if the screen lives on, since the answers below would then prove
  // nothing.
  ASSERT_TRUE(weak.expired());
  videoAnswer(1);
  rewardAnswer(1);
  buyAnswer(2, 1);
  // The requests are used up even though nobody is left to hear the result; otherwise they would
  // stay pending after the dialog closed.
  EXPECT_FALSE(sdk->isVideoPending());
  EXPECT_EQ(sdk->pendingPurchases(), 0);
}

TEST_F(SdkUtilTest, TwoScreensAskingInTurnEachHearTheirOwnAnswer) {
  AskingScreen* map = addScreen();
  AskingScreen* shop = addScreen();
  sdk->playVideo(map, &AskingScreen::videoResult, Video_Coin);
  videoAnswer(1);
  sdk->playVideo(shop, &AskingScreen::videoResult, Video_Coin);
  director->advance(2.0);
  videoAnswer(1);
  EXPECT_EQ(map->heard, std::vector<std::string>{"watched"});
  EXPECT_EQ(shop->heard, std::vector<std::string>{"watched"});

  // A second request before the first answer takes the place of the first.
  sdk->playVideo(map, &AskingScreen::videoResult, Video_Coin);
  // The map's request is dropped here together with its overlay, and no result is delivered for
  // it.
  sdk->playVideo(shop, &AskingScreen::videoResult, Video_Coin);
  EXPECT_EQ(scene->getChildrenCount(), 3u);  // two screens, one overlay
  // The first answer goes to the shop and uses up the request; the second finds none. The map
  // therefore stays at one result while the shop reaches two.
  videoAnswer(1);
  videoAnswer(1);
  EXPECT_EQ(map->heard.size(), 1u);
  EXPECT_EQ(shop->heard.size(), 2u);

  sdk->hasVideo(map, &AskingScreen::hasVideo);
  rewardAnswer(1);
  // The latest asker replaces the former one, so the 0 that follows goes to the shop and the map
  // keeps its "available 1".
  sdk->hasVideo(shop, &AskingScreen::hasVideo);
  rewardAnswer(0);
  EXPECT_EQ(map->heard.back(), "available 1");
  EXPECT_EQ(shop->heard.back(), "available 0");
}

TEST_F(SdkUtilTest, AvailabilityAnswerPassesAnyCode) {
  AskingScreen* screen = addScreen();
  sdk->hasVideo(screen, &AskingScreen::hasVideo);
  EXPECT_TRUE(host.texts.empty());  // remembered only; the screen asks itself
  // This call sends the question to the host. The hasVideo call before it just stores who wants to
  // hear the reply.
  sdk->hasRewardEvent(Video_Life);
  ASSERT_EQ(host.texts.size(), 1u);
  rewardAnswer(1);
  rewardAnswer(0);
  // An empty result has no resultCode and is delivered as -1. It is the third answer to one
  // registration: the availability listener stays, unlike a video request, which a single answer
  // uses up.
  HandleHostMessage(answerText("hasReward", "{}"));
  EXPECT_EQ(screen->heard, (std::vector<std::string>{"available 1", "available 0", "available -1"}));
}

// A purchase table: the player asks for products (one screen each, some
// closed before the answers), the host answers in some order; the goods are
// credited once per successful answer to a pending request of that product.
struct PurchaseCase {
  const char* name;
  std::vector<int> asked;                    // products, in the order the player tapped them
  std::vector<int> closedBeforeAnswers;      // indexes into `asked` whose screen has closed
  std::vector<std::pair<int, int>> answers;  // (product, code) in arrival order
  std::vector<int> credited;                 // products credited, in order
  std::vector<std::string> heard;            // what the screens still open heard, in order
  int stillPending;
};

class PurchaseTest : public SdkUtilTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(PurchaseTest, CreditedOncePerPendingRequest) {
  const PurchaseCase& c = GetParam();
  // Credits and notices are gathered apart because they travel separately: the credit call-back
  // does not touch the screen and can run after it has closed.
  std::vector<int> credited;
  std::vector<std::string> heard;
  // Strong references would keep the closed dialogs alive and defeat the late cases.
  std::vector<engine::WeakRef<AskingScreen>> screens;
  for (int product : c.asked) {
    AskingScreen* screen = addScreen();
    screens.emplace_back(screen);
    // product is captured by value, since the loop variable is gone by the time the answer runs
    // the credit.
    sdk->buyCoin(screen, &AskingScreen::buyResult, product, [&credited, product] { credited.push_back(product); });
  }
  ASSERT_EQ(host.texts.size(), c.asked.size());
  // The product goes out as text in eventcode, for example "3", although the answer names it by
  // number.
  EXPECT_NE(host.texts[0].find(R"("eventcode":")" + std::to_string(c.asked[0]) + "\""), std::string::npos);
  for (int index : c.closedBeforeAnswers) screens[index].get()->removeFromParent();
  director->advance(0.1);  // closed dialogs are let go
  for (const auto& [product, code] : c.answers) buyAnswer(product, code);
  // Notices are collected in the order of asking, not of arrival. OverlappingReordered therefore
  // credits 4 then 3, yet lists "bought 3 1" before "bought 4 1". Closed screens are skipped.
  for (auto& weak : screens)
    if (AskingScreen* screen = weak.get()) heard.insert(heard.end(), screen->heard.begin(), screen->heard.end());
  EXPECT_EQ(credited, c.credited);
  EXPECT_EQ(heard, c.heard);
  EXPECT_EQ(sdk->pendingPurchases(), c.stillPending);
}

// An answer is matched by product and uses up one request. In SameProductTwice three answers meet
// two requests and credit twice. A cancel also uses up its request, so a later success for it pays
// nothing. Malformed delivers product -1, which matches no request, and the purchase stays
// pending.
INSTANTIATE_TEST_SUITE_P(
    Purchase, PurchaseTest,
    ::testing::Values(
        PurchaseCase{"Bought", {3}, {}, {{3, 1}}, {3}, {"bought 3 1"}, 0},
        PurchaseCase{"RepeatedAnswer", {3}, {}, {{3, 1}, {3, 1}}, {3}, {"bought 3 1"}, 0},
        PurchaseCase{"Cancelled", {3}, {}, {{3, 0}}, {}, {}, 0},
        PurchaseCase{"CancelledThenRepeatedAsBought", {3}, {}, {{3, 0}, {3, 1}}, {}, {}, 0},
        PurchaseCase{"UnknownProductThenOwn", {3}, {}, {{4, 1}, {3, 1}}, {3}, {"bought 3 1"}, 0},
        PurchaseCase{"Malformed", {3}, {}, {{-1, -1}}, {}, {}, 1},
        // The second tap must not lose the first, paid purchase.
        PurchaseCase{"OverlappingInOrder", {3, 4}, {}, {{3, 1}, {4, 1}}, {3, 4}, {"bought 3 1", "bought 4 1"}, 0},
        PurchaseCase{"OverlappingReordered", {3, 4}, {}, {{4, 1}, {3, 1}}, {4, 3}, {"bought 3 1", "bought 4 1"}, 0},
        PurchaseCase{"OverlappingOneCancelled", {3, 4}, {}, {{3, 0}, {4, 1}}, {4}, {"bought 4 1"}, 0},
        PurchaseCase{"OverlappingOneUnanswered", {3, 4}, {}, {{4, 1}}, {4}, {"bought 4 1"}, 1},
        PurchaseCase{"SameProductTwice", {5, 5}, {}, {{5, 1}, {5, 1}, {5, 1}}, {5, 5}, {"bought 5 1", "bought 5 1"}, 0},
        PurchaseCase{"SameProductFirstCancelled", {5, 5}, {}, {{5, 0}, {5, 1}}, {5}, {"bought 5 1"}, 0},
        // Late: the dialog that asked is gone, the goods still arrive, once.
        PurchaseCase{"LateAfterDialogClosed", {8}, {0}, {{8, 1}, {8, 1}}, {8}, {}, 0},
        PurchaseCase{"LateOneOfTwoClosed", {0, 6}, {0}, {{6, 1}, {0, 1}}, {6, 0}, {"bought 6 1"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkUtilTest, CreditMayAskForTheNextPurchase) {
  int credits = 0;
  AskingScreen* screen = addScreen();
  // The credit asks for the same product again while the first answer is still being handled.
  // SDKUtil must take the answered request off its list without touching the one added meanwhile.
  sdk->buyCoin(screen, &AskingScreen::buyResult, 1, [&] {
    ++credits;
    sdk->buyCoin(screen, &AskingScreen::buyResult, 1, [&] { ++credits; });
  });
  buyAnswer(1, 1);
  // One request is pending: the first has been used up and the one made inside the credit has
  // survived. The second answer then brings credits to 2.
  EXPECT_EQ(sdk->pendingPurchases(1), 1);
  buyAnswer(1, 1);
  EXPECT_EQ(credits, 2);
  EXPECT_EQ(sdk->pendingPurchases(), 0);
}

TEST_F(SdkUtilTest, AnswerWithNothingPendingCreditsNothing) {
  AskingScreen* screen = addScreen();
  sdk->hasVideo(screen, &AskingScreen::hasVideo);  // a screen is known, but asked for no video or purchase
  videoAnswer(1);
  // Product 0 is an ordinary number, bought in LateOneOfTwoClosed above, so it must not match by
  // accident when nothing has been asked for.
  buyAnswer(0, 1);
  EXPECT_TRUE(screen->heard.empty());
}

// One row: the stored maxlevel, the event name, and whether a message may leave at that level.
struct GateCase {
  int maxLevel;
  const char* event;
  bool sent;
};

class UserEventGateTest : public SdkUtilTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(UserEventGateTest, AdTriggerEventsWaitForLevelFive) {
  setMaxLevel(GetParam().maxLevel);
  sdk->addUserEvent(GetParam().event, "visible");
  EXPECT_EQ(host.texts.size(), GetParam().sent ? 1u : 0u) << GetParam().event << " at " << GetParam().maxLevel;
}

// Names are compared whole and with case. At level 4 "Pause" is held back but "pause" goes out,
// and "start" is held back while "start_level" goes out. At level 5 the listed events pass, so the
// limit itself counts as open.
INSTANTIATE_TEST_SUITE_P(Gates, UserEventGateTest,
                         ::testing::Values(GateCase{4, "Pause", false}, GateCase{4, "shop", false},
                                           GateCase{4, "start", false}, GateCase{4, "mission", false},
                                           GateCase{4, "win", false}, GateCase{4, "start_level", true},
                                           GateCase{4, "daily", true}, GateCase{4, "bonus", true},
                                           GateCase{4, "pause", true}, GateCase{1, "win", false},
                                           GateCase{5, "Pause", true}, GateCase{5, "shop", true},
                                           GateCase{5, "start", true}, GateCase{5, "mission", true},
                                           GateCase{5, "win", true}, GateCase{5, "start_level", true}));

TEST_F(SdkUtilTest, InterstitialWaitsForLevelFive) {
  for (int level : {1, 4}) {
    setMaxLevel(level);
    // Stepping through the enumeration by number relies on its values being consecutive from
    // Interstitial_Main to Interstitial_Fail_2.
    for (int i = Interstitial_Main; i <= Interstitial_Fail_2; ++i)
      sdk->addInterstitialEvent(static_cast<InterstitialType>(i));
  }
  EXPECT_TRUE(host.texts.empty());
  setMaxLevel(5);
  // Nothing was sent before, so the one message found below must come from this call, and a
  // blocked event is dropped, not queued until the level rises.
  sdk->addInterstitialEvent(Interstitial_Success_2);
  ASSERT_EQ(host.texts.size(), 1u);
  EXPECT_TRUE(bridge_test::sameJson(
      host.texts[0],
      R"({"calling_method_name":"sendAdActions","calling_method_params":{"to_group":"Ads_Group","eventcode":"Interstitial_Success_2","type":"Interstitial"}})"));
}

TEST_F(SdkUtilTest, MaxLevelNeverWrittenCountsAsLevelOne) {
  // SetUp has already written level 5. Closing the store and opening a temporary one gives a state
  // in which the key was never set.
  engine::SettingsStore::instance().close();
  engine::SettingsStore::instance().openTemporary();
  sdk->addUserEvent("win", "visible");
  sdk->addInterstitialEvent(Interstitial_Fail_1);
  EXPECT_TRUE(host.texts.empty());
}

}  // namespace
