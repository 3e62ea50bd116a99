// The vocabulary on the wire and the parsing of the three host answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/bridge/ndk_helper.h"
#include "game/bridge/sdk_api.h"
#include "tests/bridge/bridge_test_util.h"

namespace {

using bridge_test::sameJson;
using bridge_test::SentMessages;

// The bare vocabulary, noting every answer it is handed.
class RecordingApi : public SDKApi {
 public:
  void getVideoResult(const std::string& sku, int code) override {
    answers.push_back("video " + sku + " " + std::to_string(code));
  }
  // Purchases carry the product as a number, so this override differs in type from the two that
  // take a slot name as text.
  void getBuyResult(int sku, int code) override {
    answers.push_back("buy " + std::to_string(sku) + " " + std::to_string(code));
  }
  void getRewardResult(const std::string& sku, int code) override {
    answers.push_back("reward " + sku + " " + std::to_string(code));
  }
  std::vector<std::string> answers;
};

// Each test gets a registry of its own.
class VocabularyTest : public ::testing::Test {
 protected:
  // An SDKApi puts its call-backs into the shared registry when it is built. With the list swapped
  // out, a test sees just its own entries and can count them.
  void SetUp() override { saved_.swap(NDKHelper::selectorList); }
  void TearDown() override { saved_.swap(NDKHelper::selectorList); }

 private:
  std::vector<NDKCallbackNode> saved_;
};

// send is a std::function so that one table can hold both calls on the vocabulary and calls of the
// free function sendUserActions, which ignores the object.
struct Outgoing {
  const char* name;
  std::function<void(SDKApi&)> send;
  const char* json;
};

class OutgoingTest : public VocabularyTest, public ::testing::WithParamInterface<Outgoing> {};

TEST_P(OutgoingTest, ExactMessage) {
  RecordingApi api;
  SentMessages host;
  GetParam().send(api);
  // Exactly one message per call; the comparison below reads the first and would miss an extra
  // one.
  ASSERT_EQ(host.texts.size(), 1u);
  EXPECT_TRUE(sameJson(host.texts[0], GetParam().json)) << host.texts[0];
}

// Neighbouring string literals are joined at compile time, so the arguments have to be literals.
// extra is either "" or further JSON fields starting with a comma. AD("T", "E", "") ends in
// "eventcode":"E","type":"T"}}.
#define AD(type, code, extra)                                                                                    \
  R"({"calling_method_name":"sendAdActions","calling_method_params":{"to_group":"Ads_Group","eventcode":")" code \
  R"(","type":")" type "\"" extra "}}"

// Video, Reward and Buy name the call-back for their answer in to_be_called; the banner,
// interstitial, native and ADmeng messages have no such field. An optional argument that is empty
// or not given leaves its key out. The load calls keep the slot name and change the type, as in
// Load_Banner.
INSTANTIATE_TEST_SUITE_P(
    Vocabulary, OutgoingTest,
    ::testing::Values(
        Outgoing{
            "UserEvent", [](SDKApi& a) { a.addUserEvent("start_level", "1"); },
            R"({"calling_method_name":"userActions","calling_method_params":{"to_group":"User_Group","eventcode":"start_level","info":"1"}})"},
        Outgoing{
            "UserEventEmptyValueHasNoInfo", [](SDKApi& a) { a.addUserEvent("Pause", ""); },
            R"({"calling_method_name":"userActions","calling_method_params":{"to_group":"User_Group","eventcode":"Pause"}})"},
        Outgoing{
            "UserEventAccentAsEscape", [](SDKApi& a) { a.addUserEvent("bonus", "caf\xC3\xA9, 1, 5"); },
            R"({"calling_method_name":"userActions","calling_method_params":{"to_group":"User_Group","eventcode":"bonus","info":"caf\u00e9, 1, 5"}})"},
        Outgoing{
            "SendUserActionsAll", [](SDKApi&) { sendUserActions("G", "e", "back", "i"); },
            R"({"calling_method_name":"userActions","calling_method_params":{"to_group":"G","eventcode":"e","to_be_called":"back","info":"i"}})"},
        Outgoing{"SendUserActionsBare", [](SDKApi&) { sendUserActions("G", "e"); },
                 R"({"calling_method_name":"userActions","calling_method_params":{"to_group":"G","eventcode":"e"}})"},
        Outgoing{"AdActionOpt", [](SDKApi& a) { a.sendAdActionOpt("T", "E", "Back"); },
                 AD("T", "E", R"(,"to_be_called":"Back")")},
        Outgoing{"AdActionOptBare", [](SDKApi& a) { a.sendAdActionOpt("T", "E"); }, AD("T", "E", "")},
        Outgoing{"Banner", [](SDKApi& a) { a.addBannerEvent(Banner_Pause); }, AD("Banner", "Banner_Pause", "")},
        Outgoing{"LoadBanner", [](SDKApi& a) { a.loadBannerAd(Banner_Main); }, AD("Load_Banner", "Banner_Main", "")},
        Outgoing{"Interstitial", [](SDKApi& a) { a.addInterstitialEvent(Interstitial_Fail_2); },
                 AD("Interstitial", "Interstitial_Fail_2", "")},
        Outgoing{"LoadInterstitial", [](SDKApi& a) { a.loadInterstitialAd(Interstitial_Main); },
                 AD("Load_Interstitial", "Interstitial_Main", "")},
        Outgoing{"Native", [](SDKApi& a) { a.addNativeEvent(Native_Exit); }, AD("Native", "Native_Exit", "")},
        Outgoing{"Video", [](SDKApi& a) { a.addVideoEvent(Video_Step); },
                 AD("Video", "Video_Step", R"(,"to_be_called":"VideoCallBack")")},
        Outgoing{"Reward", [](SDKApi& a) { a.hasRewardEvent(Video_Life); },
                 AD("Reward", "Video_Life", R"(,"to_be_called":"hasReward")")},
        Outgoing{"Buy", [](SDKApi& a) { a.addBuyEvent(8); }, AD("Buy", "8", R"(,"to_be_called":"BuyCallBack")")},
        Outgoing{"ADmeng", [](SDKApi& a) { a.addADmengEvent("EXIT"); }, AD("ADmeng", "EXIT", "")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SlotNames, TwentyFiveInOneTable) {
  // The order matters as much as the spelling: the four kinds lie one after another, 10 banners, 8
  // interstitials, 3 natives and 4 videos, 25 in total. Inserting a name shifts those behind it.
  const std::vector<std::string> expected = {"Banner_Main",
                                             "Banner_Map",
                                             "Banner_Daily",
                                             "Banner_Life",
                                             "Banner_Shop",
                                             "Banner_Spin",
                                             "Banner_Game",
                                             "Banner_Success",
                                             "Banner_Fail",
                                             "Banner_Pause",
                                             "Interstitial_Main",
                                             "Interstitial_Map",
                                             "Interstitial_Daily",
                                             "Interstitial_Mission",
                                             "Interstitial_Success_1",
                                             "Interstitial_Success_2",
                                             "Interstitial_Fail_1",
                                             "Interstitial_Fail_2",
                                             "Native_Start",
                                             "Native_Back",
                                             "Native_Exit",
                                             "Video_Coin",
                                             "Video_Life",
                                             "Video_Step",
                                             "Video_Spin"};
  EXPECT_EQ(std::vector<std::string>(kAdSlotNames, kAdSlotNames + kAdSlotCount), expected);
  // These checks tie each enumeration to its stretch of the table: in the list above
  // Interstitial_Main stands at index 10, Native_Start at 18 and Video_Spin at 24.
  EXPECT_STREQ(bannerName(Banner_Main), "Banner_Main");
  EXPECT_STREQ(interstitialName(Interstitial_Main), "Interstitial_Main");
  EXPECT_STREQ(nativeName(Native_Start), "Native_Start");
  EXPECT_STREQ(videoName(Video_Spin), "Video_Spin");
}

TEST_F(VocabularyTest, ValueOutsideItsEnumerationSendsNothing) {
  RecordingApi api;
  SentMessages host;
  ::testing::internal::CaptureStderr();
  api.addBannerEvent(static_cast<BannerType>(10));  // would read the first interstitial name
  // Below the first video. In a joint table, an index one too low would land on Native_Exit
  // instead of failing.
  api.addVideoEvent(static_cast<VideoType>(-1));
  // There are four video names, numbered from 0, so 4 is the first value past the end.
  api.hasRewardEvent(static_cast<VideoType>(4));
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(host.texts.empty());
}

// params is pasted in as raw JSON without quoting, so a caller can pass an object, an array or
// broken text.
std::string answer(const char* method, const std::string& params) {
  return std::string(R"({"to_group":"Ads_Group","calling_method_name":")") + method + R"(","calling_method_params":)" +
         params + "}";
}

TEST_F(VocabularyTest, EachAnswerReachesItsOperation) {
  RecordingApi api;
  HandleHostMessage(answer("VideoCallBack", R"({"VideoCallBack":{"resultCode":1,"sku":"Video_Coin"}})"));
  // Code 0 is delivered like a success; deciding what a code means is left to the class that
  // overrides the operation.
  HandleHostMessage(answer("BuyCallBack", R"({"BuyCallBack":{"resultCode":0,"sku":3}})"));
  HandleHostMessage(answer("hasReward", R"({"hasReward":{"resultCode":1,"sku":"Video_Life"}})"));
  // sku stands before resultCode here, since the fields are found by name and not by position.
  HandleHostMessage(answer("BuyCallBack", R"({"BuyCallBack":{"sku":8,"resultCode":1}})"));
  EXPECT_EQ(api.answers, (std::vector<std::string>{"video Video_Coin 1", "buy 3 0", "reward Video_Life 1", "buy 8 1"}));
}

TEST_F(VocabularyTest, DestroyingTheVocabularyEmptiesItsGroup) {
  NDKHelper::AddSelector("Other", "m", [](const std::string&) {});
  {
    RecordingApi api;
    // The entry of "Other" plus three from the vocabulary, one for each kind of host answer.
    EXPECT_EQ(NDKHelper::selectorList.size(), 4u);
  }
  // The vocabulary's entries must leave with it, because a later answer would otherwise be handed
  // to a destroyed object. Entries of other groups stay.
  ASSERT_EQ(NDKHelper::selectorList.size(), 1u);
  EXPECT_EQ(NDKHelper::selectorList[0].groupName, "Other");
}

TEST_F(VocabularyTest, EmptyAnswerTextDeliversNothing) {
  RecordingApi api;
  ::testing::internal::CaptureStderr();
  // Empty text is the exception among bad answers: nothing is delivered, while the malformed texts
  // tested below arrive as a failure with code -1.
  NDKHelper::HandleMessageNew("Ads_Group", "VideoCallBack", "");
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(api.answers.empty());
}

struct Malformed {
  const char* name;
  const char* params;  // the calling_method_params text, or the whole message when it starts with '!'
};

class MalformedAnswerTest : public VocabularyTest, public ::testing::WithParamInterface<Malformed> {};

// Builds one message from a table row for the given method, so that a single row can serve all
// three answers.
std::string messageFor(const char* method, const Malformed& m) {
  const std::string text = m.params;
  // The marker is cut off and the rest returned as it stands, without the usual group and method
  // around it.
  if (!text.empty() && text[0] == '!') return text.substr(1);
  std::string params = text;
  // Every ANSWER becomes the method name, so {"ANSWER":1} turns into {"BuyCallBack":1}. The search
  // starts over after each replacement and comes to an end because no method name contains the
  // word.
  for (size_t at; (at = params.find("ANSWER")) != std::string::npos;) params.replace(at, 6, method);
  return answer(method, params);
}

// Every malformed answer is a failure: code -1, sku empty (purchase: -1).
TEST_P(MalformedAnswerTest, DeliveredAsFailure) {
  for (const char* method : {"VideoCallBack", "BuyCallBack", "hasReward"}) {
    const std::string text = messageFor(method, GetParam());
    const HostAnswer parsed = parseHostAnswer(text, method);
    // The three fields are checked together because a failure must not carry over parts that did
    // parse, such as the good sku "x" beside a bad code.
    EXPECT_EQ(parsed.code, -1) << method << " " << text;
    EXPECT_EQ(parsed.sku, "") << method;
    EXPECT_EQ(parsed.product, -1) << method;
  }
  // Through the registry: the answer still arrives, as failure.
  RecordingApi api;
  // The call goes straight to the registry with group and method given. HandleHostMessage would
  // drop text such as "not json" before it reached a call-back, and the failure path would go
  // untested.
  NDKHelper::HandleMessageNew("Ads_Group", "VideoCallBack", messageFor("VideoCallBack", GetParam()));
  NDKHelper::HandleMessageNew("Ads_Group", "BuyCallBack", messageFor("BuyCallBack", GetParam()));
  NDKHelper::HandleMessageNew("Ads_Group", "hasReward", messageFor("hasReward", GetParam()));
  // The sku is empty in a failed video or reward answer, which leaves two spaces in a row in the
  // noted text.
  EXPECT_EQ(api.answers, (std::vector<std::string>{"video  -1", "buy -1 -1", "reward  -1"}));
}

// Several rows would pass as a success under lenient reading. 4294967297 is 2^32 + 1 and becomes 1
// when cut to 32 bits; 1.0 and true convert to 1; and the last of two resultCode keys is 1. In
// InvalidUtf8 the byte C3 needs a continuation byte after it, which 28 is not.
INSTANTIATE_TEST_SUITE_P(
    Answers, MalformedAnswerTest,
    ::testing::Values(
        Malformed{"NotJson", "!not json"},
        Malformed{"Truncated", R"!({"to_group":"Ads_Group","calling_method_params":{"ANSWER":{"resultCode":1)!"},
        Malformed{"RootArray", R"(![{"calling_method_params":{}}])"},
        Malformed{"NoParams", R"(!{"to_group":"Ads_Group"})"}, Malformed{"ParamsNotObject", R"("ANSWER")"},
        Malformed{"ParamsArray", R"([{"ANSWER":{"resultCode":1,"sku":1}}])"},
        Malformed{"AnswerMissing", R"({"Other":{"resultCode":1,"sku":"x"}})"},
        Malformed{"AnswerNotObject", R"({"ANSWER":1})"}, Malformed{"CodeMissing", R"({"ANSWER":{"sku":"x"}})"},
        Malformed{"SkuMissing", R"({"ANSWER":{"resultCode":1}})"},
        Malformed{"CodeText", R"({"ANSWER":{"resultCode":"1","sku":"x"}})"},
        Malformed{"CodeFraction", R"({"ANSWER":{"resultCode":1.0,"sku":"x"}})"},
        Malformed{"CodeTooLarge", R"({"ANSWER":{"resultCode":4294967297,"sku":"x"}})"},
        Malformed{"CodeBool", R"({"ANSWER":{"resultCode":true,"sku":"x"}})"},
        Malformed{"SkuNull", R"({"ANSWER":{"resultCode":1,"sku":null}})"},
        Malformed{"SkuObject", R"({"ANSWER":{"resultCode":1,"sku":{}}})"},
        Malformed{"DuplicateCode", R"({"ANSWER":{"resultCode":0,"resultCode":1,"sku":"x"}})"},
        Malformed{"DuplicateAnswer", R"({"ANSWER":{"resultCode":1,"sku":"x"},"ANSWER":{"resultCode":1,"sku":"x"}})"},
        Malformed{"InvalidUtf8", "{\"ANSWER\":{\"resultCode\":1,\"sku\":\"\xC3\x28\"}}"},
        Malformed{"TooDeep",
                  R"({"ANSWER":{"resultCode":1,"sku":"x","deep":[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnswerParsing, SkuKindFollowsTheAnswer) {
  // A purchase names its product by number, video answers by text; the
  // other kind is a malformed answer.
  EXPECT_EQ(parseHostAnswer(answer("BuyCallBack", R"({"BuyCallBack":{"resultCode":1,"sku":"3"}})"), "BuyCallBack").code,
            -1);
  // The product number 3 is refused here although it would be right for a purchase, so the
  // expected type of sku depends on the method name passed in.
  EXPECT_EQ(parseHostAnswer(answer("hasReward", R"({"hasReward":{"resultCode":1,"sku":3}})"), "hasReward").code, -1);
  const HostAnswer ok =
      parseHostAnswer(answer("hasReward", R"({"hasReward":{"resultCode":7,"sku":"caf\u00e9"}})"), "hasReward");
  // The parser hands on whole-number codes other than 0 and 1 unchanged.
  EXPECT_EQ(ok.code, 7);
  EXPECT_EQ(ok.sku, "caf\xC3\xA9");
}

}  // namespace
