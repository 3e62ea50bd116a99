#include "game/bridge/ndk_helper.h"

#include <jansson.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/vm/host_vm.h"

std::vector<NDKCallbackNode> NDKHelper::selectorList;

namespace {

const char* const kHostMethod = "RecieveCppMessage";
const char* const kHostSignature = "(Ljava/lang/String;)V";

struct JsonRelease {
  void operator()(json_t* value) const { json_decref(value); }
};
using JsonPtr = std::unique_ptr<json_t, JsonRelease>;

json_t* toJson(const BridgeValue& value) {
  switch (value.kind) {
    case BridgeValue::Kind::Text:
      // Invalid UTF-8 is refused by jansson and goes out as null.
      return json_stringn(value.text.data(), value.text.size());
    case BridgeValue::Kind::Dict: {
      json_t* object = json_object();
      for (const auto& [key, member] : value.dict) {
        json_t* converted = toJson(member);
        json_object_setn_new(object, key.data(), key.size(), converted ? converted : json_null());
      }
      return object;
    }
    case BridgeValue::Kind::Array: {
      json_t* array = json_array();
      for (const BridgeValue& item : value.array) {
        json_t* converted = toJson(item);
        json_array_append_new(array, converted ? converted : json_null());
      }
      return array;
    }
    case BridgeValue::Kind::Null: break;
  }
  return json_null();
}

// Installs the receiving steps as the engine's host-message handler as soon
// as the bridge is part of the program, before any host can call in.
[[maybe_unused]] const bool g_handlerInstalled = [] {
  engine::vm::setMessageHandler(&HandleHostMessage);
  return true;
}();

}  // namespace

void NDKHelper::AddSelector(const std::string& group, const std::string& method, BridgeCallBack callBack) {
  selectorList.push_back(NDKCallbackNode{std::move(callBack), method, group});
}

void NDKHelper::RemoveSelectorsInGroup(const std::string& group) {
  selectorList.erase(std::remove_if(selectorList.begin(), selectorList.end(),
                                    [&](const NDKCallbackNode& node) { return node.groupName == group; }),
                     selectorList.end());
}

bool NDKHelper::HandleMessageNew(const std::string& group, const std::string& method, const std::string& text) {
  for (const NDKCallbackNode& node : selectorList) {
    if (node.groupName == group && node.name == method) {
      // A copy, so the call-back may add or remove registry entries (its own
      // included) while it runs.
      BridgeCallBack callBack = node.callBack;
      const std::string message = text;
      if (callBack) callBack(message);
      return true;
    }
  }
  return false;
}

void AddSelector(const std::string& group, const std::string& method, BridgeCallBack callBack) {
  NDKHelper::AddSelector(group, method, std::move(callBack));
}

void HandleHostMessage(const std::string& text) {
  json_error_t error;
  // Duplicate keys are refused: the registry lookup and the answer parsers
  // must never read two different meanings out of one message.
  JsonPtr root(json_loadb(text.data(), text.size(), JSON_REJECT_DUPLICATES, &error));
  if (!root) {
    std::fprintf(stderr, "error: on line %d: %s\n", error.line, error.text);
    return;
  }
  const json_t* group = json_object_get(root.get(), "to_group");
  const json_t* method = json_object_get(root.get(), "calling_method_name");
  if (!json_is_string(group) || !json_is_string(method)) return;
  NDKHelper::HandleMessageNew(std::string(json_string_value(group), json_string_length(group)),
                              std::string(json_string_value(method), json_string_length(method)), text);
}

namespace {

// jansson writes \u escapes with capital hex digits; the game sends them in
// small letters (é as \u00e9), which every host reads the same.
void lowercaseUnicodeEscapes(std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '\\') continue;
    if (text[i + 1] == 'u') {
      for (size_t k = i + 2; k < i + 6 && k < text.size(); ++k) {
        if (text[k] >= 'A' && text[k] <= 'F') text[k] = static_cast<char>(text[k] - 'A' + 'a');
      }
      i += 5;
    } else {
      ++i;  // the escaped character itself (a backslash, a quote, ...)
    }
  }
}

}  // namespace

std::string BuildHostMessage(const std::string& methodName, const BridgeDict* params) {
  if (methodName.empty()) return std::string();
  JsonPtr root(json_object());
  json_t* name = json_stringn(methodName.data(), methodName.size());
  json_object_set_new(root.get(), "calling_method_name", name ? name : json_null());
  if (params) json_object_set_new(root.get(), "calling_method_params", toJson(BridgeValue(*params)));
  std::unique_ptr<char, decltype(&free)> text(json_dumps(root.get(), JSON_COMPACT | JSON_ENSURE_ASCII), &free);
  if (!text) return std::string();
  std::string result(text.get());
  lowercaseUnicodeEscapes(result);
  return result;
}

namespace {
void sendBuilt(const std::string& text) {
  if (text.empty()) return;
  // Not found (no host, or a host without the method): dropped, by design.
  engine::vm::callHostStatic(kHostMethod, kHostSignature, text);
}
}  // namespace

void SendMessageWithParams(const std::string& methodName) { sendBuilt(BuildHostMessage(methodName, nullptr)); }

void SendMessageWithParams(const std::string& methodName, const BridgeDict& params) {
  sendBuilt(BuildHostMessage(methodName, &params));
}
