// The desktop host: its command line, and its answers on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/vm/host_vm.h"
#include "game/bridge/desktop_host.h"
#include "game/bridge/sdk_util.h"
#include "tests/bridge/bridge_test_util.h"

namespace {

// The count in used is how many arguments were consumed: 2 for an option with a separate value, 1
// for the form with an equals sign, 0 for an argument that is not a host option, and -1 for a host
// option whose value is missing or unknown.
struct ArgCase {
  std::vector<const char*> argv;  // argv[1] is the one read
  int used;
  DesktopHostOptions expected;
};

// The order is reward, video, purchase; the three parameters share one type, so a mix-up would
// still compile.
DesktopHostOptions modes(HostAnswerMode reward, HostAnswerMode video, HostAnswerMode purchase) {
  DesktopHostOptions o;
  o.reward = reward;
  o.video = video;
  o.purchase = purchase;
  return o;
}

constexpr HostAnswerMode Y = HostAnswerMode::Yes, N = HostAnswerMode::No, X = HostAnswerMode::Never;

class HostArgumentTest : public ::testing::TestWithParam<ArgCase> {};

TEST_P(HostArgumentTest, ReadsOneOption) {
  const ArgCase& c = GetParam();
  DesktopHostOptions options;
  std::string error;
  const int used = parseDesktopHostArgument(static_cast<int>(c.argv.size()), c.argv.data(), 1, options, error);
  EXPECT_EQ(used, c.used) << error;
  // An error text must come with -1 and only then: an argument that is merely not recognised
  // returns 0 and leaves the text empty, so another parser can try it.
  EXPECT_EQ(error.empty(), used >= 0);
  EXPECT_EQ(options.reward, c.expected.reward);
  EXPECT_EQ(options.video, c.expected.video);
  EXPECT_EQ(options.purchase, c.expected.purchase);
}

// Options not named in a case must keep Yes, and so must all three after an error. Names match
// whole (--host-videos is not --host-video) and values match by case (YES is refused).
INSTANTIATE_TEST_SUITE_P(CommandLine, HostArgumentTest,
                         ::testing::Values(ArgCase{{"prog", "--host-video", "no"}, 2, modes(Y, N, Y)},
                                           ArgCase{{"prog", "--host-video=never"}, 1, modes(Y, X, Y)},
                                           ArgCase{{"prog", "--host-purchase", "never"}, 2, modes(Y, Y, X)},
                                           ArgCase{{"prog", "--host-reward", "no"}, 2, modes(N, Y, Y)},
                                           ArgCase{{"prog", "--host-reward", "yes"}, 2, modes(Y, Y, Y)},
                                           ArgCase{{"prog", "--level", "3"}, 0, modes(Y, Y, Y)},
                                           ArgCase{{"prog", "--host-videos", "no"}, 0, modes(Y, Y, Y)},
                                           ArgCase{{"prog", "--host-video"}, -1, modes(Y, Y, Y)},
                                           ArgCase{{"prog", "--host-video", "maybe"}, -1, modes(Y, Y, Y)},
                                           ArgCase{{"prog", "--host-purchase="}, -1, modes(Y, Y, Y)},
                                           ArgCase{{"prog", "--host-video", "YES"}, -1, modes(Y, Y, Y)}));

// Each callback adds one line to heard, so a test can check which answers arrived, with what
// values and in what order. videoResult takes no code: it is called for a watched video only, and
// a refusal leaves no line.
class Dialog : public engine::Layer {
 public:
  void videoResult() { heard.push_back("watched"); }
  void hasVideo(int code) { heard.push_back("available " + std::to_string(code)); }
  void buyResult(int product, int code) {
    heard.push_back("bought " + std::to_string(product) + " " + std::to_string(code));
  }
  std::vector<std::string> heard;
};

class DesktopHostTest : public ::testing::Test {
 protected:
  // SDKUtil, the director and the settings store are shared by the whole process, so the state of
  // an earlier test is cleared before the dialog joins the running scene.
  void SetUp() override {
    director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    dialog = engine::create<Dialog>();
    scene->addChild(dialog);
    engine::SettingsStore::instance().setInt("maxlevel", 10);
    sdk = SDKUtil::getInstance();
    sdk->resetForNewRun();
    // Both observers capture this fixture, so TearDown must clear them before the fixture is
    // destroyed.
    engine::vm::setCallObserver([this](const std::string&, const std::string& text) { sent.push_back(text); });
    engine::vm::setDeliveryObserver([this](const std::string& text) { delivered.push_back(text); });
  }
  void TearDown() override {
    engine::vm::setCallObserver(nullptr);
    engine::vm::setDeliveryObserver(nullptr);
    DesktopHost::uninstall();
    sdk->resetForNewRun();
    director->reset();
    engine::SettingsStore::instance().close();
  }

  // Four calls, but three messages reach the host: one each for the reward, the purchase and the
  // video. The purchase is for product 5, the number that returns in "bought 5 1".
  void askAll() {
    sdk->hasVideo(dialog, &Dialog::hasVideo);
    sdk->hasRewardEvent(Video_Coin);
    sdk->buyCoin(dialog, &Dialog::buyResult, 5);
    sdk->playVideo(dialog, &Dialog::videoResult, Video_Coin);
  }

  engine::Director* director = nullptr;
  Dialog* dialog = nullptr;
  SDKUtil* sdk = nullptr;
  std::vector<std::string> sent;
  std::vector<std::string> delivered;
};

TEST_F(DesktopHostTest, AnswersYesOnTheMainThreadAfterTheCallAndTheVideoTakesOneSecond) {
  DesktopHost* host = DesktopHost::install();
  askAll();
  EXPECT_TRUE(dialog->heard.empty());  // never inside the call that asked
  // One frame is enough for the availability and the purchase; the video is still running.
  director->frame(1.0 / 60);
  EXPECT_EQ(dialog->heard, (std::vector<std::string>{"available 1", "bought 5 1"}));
  // With the first frame this makes about 0.92 s, short of the video's second; the next 0.1 s
  // passes it.
  director->advance(0.9);
  EXPECT_EQ(dialog->heard.size(), 2u);
  EXPECT_NE(sdk->waitingOverlay(), nullptr);
  director->advance(0.1);
  EXPECT_EQ(dialog->heard.back(), "watched");
  EXPECT_EQ(sdk->waitingOverlay(), nullptr);
  EXPECT_EQ(host->receivedCount(), 3u);
  EXPECT_EQ(sent.size(), 3u);
  // An ASSERT, because the checks below index into delivered. The video's answer is last, as it
  // alone waits a second.
  ASSERT_EQ(delivered.size(), 3u);  // the answers, as the game received them
  EXPECT_TRUE(bridge_test::sameJson(
      delivered[2],
      R"({"to_group":"Ads_Group","calling_method_name":"VideoCallBack","calling_method_params":{"VideoCallBack":{"resultCode":1,"sku":"Video_Coin"}}})"))
      << delivered[2];
  EXPECT_TRUE(bridge_test::sameJson(
      delivered[1],
      R"({"to_group":"Ads_Group","calling_method_name":"BuyCallBack","calling_method_params":{"BuyCallBack":{"resultCode":1,"sku":5}}})"))
      << delivered[1];
}

// A refusal still closes the request: nothing stays pending, though neither videoResult nor
// buyResult is called. Only availability reports its no, as code 0.
TEST_F(DesktopHostTest, AnswersNo) {
  DesktopHost::install(modes(N, N, N));
  askAll();
  // Two seconds lie past the answer at 1 s but well before the overlay would give up by itself,
  // which takes at least 4.9 s.
  director->advance(2.0);
  EXPECT_EQ(dialog->heard, std::vector<std::string>{"available 0"});
  EXPECT_EQ(sdk->waitingOverlay(), nullptr);  // removed by the answer at 1 s
  EXPECT_FALSE(sdk->isVideoPending());
  EXPECT_EQ(sdk->pendingPurchases(), 0);
}

// Giving up removes the overlay only. The video and the purchase of product 5 stay pending even
// after 64.9 s, since no answer has closed them.
TEST_F(DesktopHostTest, NeverAnswersAndTheOverlayGivesUp) {
  DesktopHost::install(modes(X, X, X));
  askAll();
  director->advance(4.9);
  EXPECT_NE(sdk->waitingOverlay(), nullptr);
  director->advance(60.0);
  EXPECT_TRUE(dialog->heard.empty());
  EXPECT_EQ(sdk->waitingOverlay(), nullptr);
  EXPECT_TRUE(sdk->isVideoPending());
  EXPECT_EQ(sdk->pendingPurchases(5), 1);
}

TEST_F(DesktopHostTest, OtherMessagesAreOnlyReceived) {
  DesktopHost* host = DesktopHost::install();
  sdk->addUserEvent("start_level", "1");
  sdk->addInterstitialEvent(Interstitial_Fail_2);
  sdk->addADmengEvent("EXIT");
  // Longer than the one second a video answer takes, so a late reply would have shown up too.
  director->advance(2.0);
  EXPECT_EQ(host->receivedCount(), 3u);
  EXPECT_TRUE(dialog->heard.empty());
}

// The host is removed before any frame runs. Had it stayed, the purchase would have been answered
// in the next frame, so one second of silence shows that the queued answer went with it.
TEST_F(DesktopHostTest, UninstallDropsAnswersNotYetDelivered) {
  DesktopHost::install();
  sdk->buyCoin(dialog, &Dialog::buyResult, 1);
  DesktopHost::uninstall();
  director->advance(1.0);
  EXPECT_TRUE(dialog->heard.empty());
}

}  // namespace
