#pragma once
// The message bridge between the game and the host application.
//
// Host -> game: every host message is a JSON object naming a group
// ("to_group") and a method ("calling_method_name"). HandleHostMessage() reads
// those two and dispatches the whole text to the first registry entry with
// that group and method; unknown messages are ignored, unreadable ones leave
// one "error: on line N: ..." line on standard error.
//
// Game -> host: SendMessageWithParams(name, params) sends
// {"calling_method_name":name,"calling_method_params":{...}} as compact,
// ASCII-only JSON (é travels as \u00e9) through the host's static method
// "RecieveCppMessage" "(Ljava/lang/String;)V". Nothing is queued.
//
//   AddSelector("Ads_Group", "BuyCallBack", [](const std::string& json) { ... });
//   BridgeDict params{{"to_group", "User_Group"}, {"eventcode", "start_level"}};
//   SendMessageWithParams("userActions", params);
//
// Main thread only; nothing here locks.
#include <functional>
#include <map>
#include <string>
#include <vector>

// One value of an outgoing message: a text, a dictionary, an array, or null.
struct BridgeValue {
  enum class Kind { Null, Text, Dict, Array };

  BridgeValue() = default;
  BridgeValue(const char* value) : kind(Kind::Text), text(value ? value : "") {}
  BridgeValue(std::string value) : kind(Kind::Text), text(std::move(value)) {}
  BridgeValue(std::map<std::string, BridgeValue> value) : kind(Kind::Dict), dict(std::move(value)) {}
  BridgeValue(std::vector<BridgeValue> value) : kind(Kind::Array), array(std::move(value)) {}

  Kind kind = Kind::Null;
  std::string text;
  std::map<std::string, BridgeValue> dict;
  std::vector<BridgeValue> array;
};
using BridgeDict = std::map<std::string, BridgeValue>;

using BridgeCallBack = std::function<void(const std::string& json)>;

// One registry entry: the call-back gets the whole received JSON text.
struct NDKCallbackNode {
  BridgeCallBack callBack;
  std::string name;       // method name ("BuyCallBack")
  std::string groupName;  // group name ("Ads_Group")
};

class NDKHelper {
 public:
  // Appends an entry; entries with the same group and method may repeat (the
  // first one registered wins).
  static void AddSelector(const std::string& group, const std::string& method, BridgeCallBack callBack);
  // Removes every entry of `group`; the others keep their order.
  static void RemoveSelectorsInGroup(const std::string& group);
  // Calls the first entry matching group and method with `text`; returns
  // whether one matched. The entry may remove itself while it runs.
  static bool HandleMessageNew(const std::string& group, const std::string& method, const std::string& text);

  // The registry, in registration order.
  static std::vector<NDKCallbackNode> selectorList;
};

// Forwards to NDKHelper::AddSelector.
void AddSelector(const std::string& group, const std::string& method, BridgeCallBack callBack);

// The receiving steps for one host message (what the native entry point runs).
void HandleHostMessage(const std::string& text);

// Builds and sends one message. An empty name sends nothing.
void SendMessageWithParams(const std::string& methodName);
void SendMessageWithParams(const std::string& methodName, const BridgeDict& params);

// The exact text SendMessageWithParams would send (empty for an empty name).
std::string BuildHostMessage(const std::string& methodName, const BridgeDict* params);
