// The registry, the receiving steps and the sending of outgoing messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vm/host_vm.h"
#include "game/bridge/ndk_helper.h"
#include "tests/bridge/bridge_test_util.h"

namespace {

using bridge_test::sameJson;
using bridge_test::SentMessages;

// The registry is a static list shared by the whole process. SetUp swaps it into the empty saved_,
// so a test starts with no entries. TearDown swaps back, which restores the earlier entries and
// leaves the test's own call-backs in saved_ to be destroyed with the fixture.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_.swap(NDKHelper::selectorList); }
  void TearDown() override { saved_.swap(NDKHelper::selectorList); }

  // A call-back that notes its label and the text it got.
  BridgeCallBack note(const std::string& label) {
    // The closure keeps `this` and writes to calls, so it must not run after the fixture is gone;
    // the swap in TearDown takes it off the registry in time.
    return [this, label](const std::string& text) { calls.push_back(label + ":" + text); };
  }

  std::vector<std::string> calls;

 private:
  std::vector<NDKCallbackNode> saved_;
};

TEST_F(RegistryTest, FirstOfDuplicateEntriesWinsAndGroupRemovalKeepsOrder) {
  NDKHelper::AddSelector("A", "m", note("a1"));
  AddSelector("B", "m", note("b"));  // the free function appends too
  NDKHelper::AddSelector("A", "m", note("a2"));
  NDKHelper::AddSelector("C", "n", note("c"));
  NDKHelper::AddSelector("B", "x", note("bx"));

  // Two entries match A.m, yet the lookup stops at the first: "a1:t" is noted and a2 stays silent.
  EXPECT_TRUE(NDKHelper::HandleMessageNew("A", "m", "t"));
  EXPECT_EQ(calls, std::vector<std::string>{"a1:t"});

  // The list is A.m, B.m, A.m, C.n, B.x at this point. The two B entries are not neighbours, so
  // removal has to go through the whole list, and the rest must close up in their old order.
  NDKHelper::RemoveSelectorsInGroup("B");
  std::vector<std::string> left;
  for (const NDKCallbackNode& node : NDKHelper::selectorList) left.push_back(node.groupName + "." + node.name);
  EXPECT_EQ(left, (std::vector<std::string>{"A.m", "A.m", "C.n"}));

  calls.clear();
  EXPECT_FALSE(NDKHelper::HandleMessageNew("B", "m", "t"));
  EXPECT_FALSE(NDKHelper::HandleMessageNew("A", "n", "t"));  // group and method must both match
  EXPECT_TRUE(calls.empty());
}

TEST_F(RegistryTest, CallBackMayEmptyItsOwnGroupWhileRunning) {
  std::string got;
  // The lines after the removal still read captures of this closure, whose entry is already gone.
  // That works only if the dispatch keeps the call-back and its text alive by itself instead of
  // running it in place from the list.
  NDKHelper::AddSelector("G", "m", [&](const std::string& text) {
    NDKHelper::RemoveSelectorsInGroup("G");  // destroys the entry that is running
    NDKHelper::AddSelector("H", "m", note("h"));
    got = text;
  });
  EXPECT_TRUE(NDKHelper::HandleMessageNew("G", "m", "whole text"));
  EXPECT_EQ(got, "whole text");
  // The entry added during the call survives it, so finishing the dispatch must not restore or
  // trim the list.
  ASSERT_EQ(NDKHelper::selectorList.size(), 1u);
  EXPECT_EQ(NDKHelper::selectorList[0].groupName, "H");
}

TEST_F(RegistryTest, ReceivingDispatchesTheWholeTextByGroupAndMethod) {
  NDKHelper::AddSelector("Ads_Group", "BuyCallBack", note("buy"));
  const std::string message =
      R"({"to_group":"Ads_Group","calling_method_name":"BuyCallBack","calling_method_params":{"x":1}})";
  engine::vm::deliverFromHost(message);  // the engine's entry hands it to the game's receiver
  // The call-back gets the full message, not just calling_method_params, so each receiver has to
  // find its own part in it.
  EXPECT_EQ(calls, std::vector<std::string>{"buy:" + message});
}

// One row of the table below. errorLine separates text that fails to parse, which is reported,
// from well-formed JSON that leads to no entry, which is dropped without a word.
struct IgnoredMessage {
  const char* name;
  std::string text;
  bool errorLine;  // an "error: on line" line on standard error
};

class IgnoredMessageTest : public RegistryTest, public ::testing::WithParamInterface<IgnoredMessage> {};

TEST_P(IgnoredMessageTest, NothingIsCalled) {
  NDKHelper::AddSelector("Ads_Group", "BuyCallBack", note("buy"));
  // This entry catches a receiver that reads a missing or non-text field as "" and dispatches
  // anyway: NoGroup, NoMethod or RootIsArray could then end up here.
  NDKHelper::AddSelector("", "", note("empty"));
  ::testing::internal::CaptureStderr();
  HandleHostMessage(GetParam().text);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(calls.empty());
  if (GetParam().errorLine) {
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test.
    EXPECT_EQ(err.rfind("error: on line ", 0), 0u) << err;
    EXPECT_EQ(err.back(), '\n');
  } else {
    EXPECT_EQ(err, "");
  }
}

// DuplicateKey and TrailingText name a registered entry, so a lenient parser that lets the last
// key win or stops after the first value would call it. TooDeep also names one, but its 3000
// nested arrays must be refused as an error.
INSTANTIATE_TEST_SUITE_P(
    Receiving, IgnoredMessageTest,
    ::testing::Values(
        IgnoredMessage{"UserGroupHasNoEntry", R"({"to_group":"User_Group","calling_method_name":"BuyCallBack"})",
                       false},
        IgnoredMessage{"NoGroup", R"({"calling_method_name":"BuyCallBack"})", false},
        IgnoredMessage{"NoMethod", R"({"to_group":"Ads_Group"})", false},
        IgnoredMessage{"GroupNotText", R"({"to_group":7,"calling_method_name":"BuyCallBack"})", false},
        IgnoredMessage{"MethodNotText", R"({"to_group":"Ads_Group","calling_method_name":null})", false},
        IgnoredMessage{"RootIsArray", R"(["Ads_Group","BuyCallBack"])", false}, IgnoredMessage{"Empty", "", true},
        IgnoredMessage{"NotJson", "to_group=Ads_Group", true},
        IgnoredMessage{"Truncated", R"({"to_group":"Ads_Group","calling_method_name":"BuyCa)", true},
        IgnoredMessage{"TrailingText", R"({"to_group":"Ads_Group","calling_method_name":"BuyCallBack"} x)", true},
        IgnoredMessage{"DuplicateKey",
                       R"({"to_group":"User_Group","to_group":"Ads_Group","calling_method_name":"BuyCallBack"})", true},
        IgnoredMessage{"TooDeep",
                       "{\"to_group\":\"Ads_Group\",\"calling_method_name\":\"BuyCallBack\",\"x\":" +
                           std::string(3000, '[') + std::string(3000, ']') + "}",
                       true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SendMessage, CompactAsciiAndNestedValues) {
  SentMessages host;
  BridgeDict params{{"text", "caf\xC3\xA9"},
                    {"literal", "\\uABCD"},  // a backslash and "uABCD" as typed, not an escape
                    {"dict", BridgeDict{{"k", "v"}}},
                    {"list", std::vector<BridgeValue>{BridgeValue("a"), BridgeValue(), BridgeValue(BridgeDict{})}},
                    {"none", BridgeValue()}};
  SendMessageWithParams("m", params);
  ASSERT_EQ(host.texts.size(), 1u);
  const std::string& text = host.texts[0];
  EXPECT_NE(text.find(R"("caf\u00e9")"), std::string::npos) << text;
  // The backslash itself is escaped, giving two in the sent text; otherwise the host would read
  // the typed characters as an escape for U+ABCD.
  EXPECT_NE(text.find(R"("\\uABCD")"), std::string::npos) << text;
  // No name or value in params holds white space, so a hit here could only come from the
  // formatting.
  EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos) << text;
  // The loop variable is unsigned because a plain char may be signed, and bytes from 0x80 up would
  // then be negative and pass the comparison.
  for (unsigned char c : text) EXPECT_LT(c, 0x80u) << text;
  EXPECT_TRUE(
      sameJson(text, R"({"calling_method_name":"m","calling_method_params":)"
                     R"({"text":"caf\u00e9","literal":"\\uABCD","dict":{"k":"v"},"list":["a",null,{}],"none":null}})"))
      << text;
}

TEST(SendMessage, WithoutParametersAndWithoutName) {
  SentMessages host;
  // An empty name stops the message with or without parameters.
  SendMessageWithParams("");
  SendMessageWithParams("", BridgeDict{{"a", "b"}});
  EXPECT_TRUE(host.texts.empty());
  SendMessageWithParams("ping");
  ASSERT_EQ(host.texts.size(), 1u);
  // Without parameters the calling_method_params key is left out, not sent as null or {}.
  EXPECT_EQ(host.texts[0], R"({"calling_method_name":"ping"})");
}

TEST(SendMessage, MissingHostMethodDropsSilently) {
  // The current host is kept and put back at the end, since it is global state that later tests
  // would otherwise find missing.
  engine::vm::StandInHost* previous = engine::vm::standInHost();
  engine::vm::setStandInHost(nullptr);
  std::vector<std::string> observed;
  engine::vm::setCallObserver(
      [&](const std::string& method, const std::string& argument) { observed.push_back(method + " " + argument); });
  ::testing::internal::CaptureStderr();
  SendMessageWithParams("ping");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // The observer writes to the local vector through a reference, so it is taken off before that
  // vector goes out of scope.
  engine::vm::setCallObserver(nullptr);
  engine::vm::setStandInHost(previous);
  // The observer still sees what was sent, found or not.
  EXPECT_EQ(observed, std::vector<std::string>{R"(RecieveCppMessage {"calling_method_name":"ping"})"});
}

}  // namespace
