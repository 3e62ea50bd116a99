/*
 * Turns the game's ad, purchase and analytics calls into bridge messages, and the host's replies
 * into typed results. Outgoing calls map an enumeration value to a slot name, fill a BridgeDict
 * and send it; requests that expect a reply also name the registry entry to call. A reply reaches
 * one of the lambdas registered by the SDKApi constructor, goes through parseHostAnswer and ends
 * in a virtual result method of the derived class. Those lambdas hold the object's address, so
 * they stay registered only while it lives.
 */
#include "game/bridge/sdk_api.h"

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstring>

#include "engine/core/log.h"
#include "game/bridge/ndk_helper.h"

// The order must follow the enumerations and the offsets in the header: 10 banners, 8
// interstitials, 3 natives and 4 videos make 25. A name added in the middle shifts the groups
// after it, so their offsets must move too.
const char* const kAdSlotNames[kAdSlotCount] = {
    "Banner_Main",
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
    "Video_Spin",
};

namespace {

const char* slotName(int value, int offset, int count) {
  // The limit is the group's own size, not the table's: interstitial 4 gives index 10 + 4 = 14,
  // "Interstitial_Success_1", while 8 would land on index 18, a native slot.
  if (value < 0 || value >= count) {
    engine::log::error("host bridge: no slot %d in its group (offset %d); nothing sent", value, offset);
    return nullptr;
  }
  return kAdSlotNames[offset + value];
}

const char* const kAdsGroup = "Ads_Group";

// Answers are three levels deep; anything much deeper is not an answer and is
// refused before it can cost stack or memory.
constexpr int kAnswerDepthCap = 16;

// Passes the reader's events on to the document, refusing to nest deeper
// than the cap. The iterative reader keeps its own stack on the heap.
struct DepthCappedHandler {
  rapidjson::Document& document;
  // Containers open at this moment; the Start events raise it and the End events lower it, so
  // siblings do not add up.
  int depth = 0;

  bool Null() { return document.Null(); }
  bool Bool(bool b) { return document.Bool(b); }
  bool Int(int i) { return document.Int(i); }
  bool Uint(unsigned u) { return document.Uint(u); }
  bool Int64(int64_t i) { return document.Int64(i); }
  bool Uint64(uint64_t u) { return document.Uint64(u); }
  bool Double(double d) { return document.Double(d); }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return document.RawNumber(s, n, copy); }
  bool String(const char* s, rapidjson::SizeType n, bool copy) { return document.String(s, n, copy); }
  // Returning false makes the reader stop with an error. The root counts as 1,
  // calling_method_params as 2 and the answer object as 3; the 16th level still passes and the
  // 17th is refused.
  bool StartObject() { return ++depth <= kAnswerDepthCap && document.StartObject(); }
  bool Key(const char* s, rapidjson::SizeType n, bool copy) { return document.Key(s, n, copy); }
  bool EndObject(rapidjson::SizeType n) {
    --depth;
    return document.EndObject(n);
  }
  bool StartArray() { return ++depth <= kAnswerDepthCap && document.StartArray(); }
  bool EndArray(rapidjson::SizeType n) {
    --depth;
    return document.EndArray(n);
  }
};

bool parseCapped(const std::string& text, rapidjson::Document& document) {
  // The reader treats a NUL byte as the end of the text; a message holding one
  // is not a message.
  if (std::memchr(text.data(), '\0', text.size())) return false;
  bool parsed = false;
  // Populate takes over the built value only when the generator returns true, so after a failed
  // parse the document stays null. `parsed` carries the outcome out, as Populate itself does not
  // report it.
  auto generate = [&](rapidjson::Document& target) {
    DepthCappedHandler handler{target};
    rapidjson::MemoryStream stream(text.data(), text.size());
    rapidjson::Reader reader;
    // The iterative flag keeps nested input from recursing on the call stack; the validation flag
    // makes badly encoded text a parse error.
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
    parsed = !reader.Parse<kFlags>(stream, handler).IsError();
    return parsed;
  };
  document.Populate(generate);
  return parsed;
}

// The member `name` of an object, when it occurs exactly once.
const rapidjson::Value* uniqueMember(const rapidjson::Value& object, const char* name) {
  const rapidjson::Value* found = nullptr;
  for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
    if (it->name.IsString() && std::strcmp(it->name.GetString(), name) == 0 &&
        it->name.GetStringLength() == std::strlen(name)) {
      // A second occurrence gives the same null as a missing member, so callers never have to
      // choose between two values.
      if (found) return nullptr;
      found = &it->value;
    }
  }
  return found;
}

}  // namespace

const char* bannerName(BannerType banner) { return slotName(banner, kBannerOffset, 10); }
const char* interstitialName(InterstitialType interstitial) { return slotName(interstitial, kInterstitialOffset, 8); }
const char* nativeName(NativeADType native) { return slotName(native, kNativeOffset, 3); }
const char* videoName(VideoType video) { return slotName(video, kVideoOffset, 4); }

void sendUserActions(const std::string& group, const std::string& eventcode, const std::string& to_be_called,
                     const std::string& info) {
  BridgeDict params{{"to_group", group}, {"eventcode", eventcode}};
  if (!to_be_called.empty()) params["to_be_called"] = to_be_called;
  if (!info.empty()) params["info"] = info;
  SendMessageWithParams("userActions", params);
}

HostAnswer parseHostAnswer(const std::string& text, const char* answerName) {
  // The answer name alone decides which kind of sku is accepted and which field is filled; the
  // other field keeps its default.
  const bool purchase = std::strcmp(answerName, "BuyCallBack") == 0;
  HostAnswer failure;
  rapidjson::Document document;
  // Each level is checked to be an object before uniqueMember walks it, because iterating the
  // members of another type breaks rapidjson's precondition.
  if (!parseCapped(text, document) || !document.IsObject()) return failure;
  const rapidjson::Value* params = uniqueMember(document, "calling_method_params");
  if (!params || !params->IsObject()) return failure;
  const rapidjson::Value* answer = uniqueMember(*params, answerName);
  if (!answer || !answer->IsObject()) return failure;
  const rapidjson::Value* code = uniqueMember(*answer, "resultCode");
  const rapidjson::Value* sku = uniqueMember(*answer, "sku");
  // IsInt also refuses 1.0, "1" and numbers outside the int range. The result is filled only after
  // such checks, so a caller never gets a half-read answer.
  if (!code || !code->IsInt() || !sku) return failure;
  HostAnswer result;
  if (purchase) {
    if (!sku->IsInt()) return failure;
    result.product = sku->GetInt();
  } else {
    if (!sku->IsString()) return failure;
    result.sku.assign(sku->GetString(), sku->GetStringLength());
  }
  result.code = code->GetInt();
  return result;
}

// The names registered here must equal the to_be_called texts sent below and the member names
// parseHostAnswer looks up. The result methods are pure virtual here, so they may run only once
// the derived object is built, when a message arrives.
SDKApi::SDKApi() {
  NDKHelper::AddSelector(kAdsGroup, "VideoCallBack", [this](const std::string& json) {
    if (json.empty()) {
      engine::log::info("host bridge: empty VideoCallBack answer ignored");
      return;
    }
    // An unreadable answer is still passed on, with an empty sku and code -1, so the receiver can
    // end its waiting state.
    const HostAnswer answer = parseHostAnswer(json, "VideoCallBack");
    getVideoResult(answer.sku, answer.code);
  });
  NDKHelper::AddSelector(kAdsGroup, "BuyCallBack", [this](const std::string& json) {
    if (json.empty()) {
      engine::log::info("host bridge: empty BuyCallBack answer ignored");
      return;
    }
    const HostAnswer answer = parseHostAnswer(json, "BuyCallBack");
    getBuyResult(answer.product, answer.code);
  });
  NDKHelper::AddSelector(kAdsGroup, "hasReward", [this](const std::string& json) {
    if (json.empty()) {
      engine::log::info("host bridge: empty hasReward answer ignored");
      return;
    }
    const HostAnswer answer = parseHostAnswer(json, "hasReward");
    getRewardResult(answer.sku, answer.code);
  });
}

// Removal goes by group name, so it takes out each "Ads_Group" entry, whoever added it.
SDKApi::~SDKApi() { NDKHelper::RemoveSelectorsInGroup(kAdsGroup); }

void SDKApi::addUserEvent(const std::string& event, const std::string& value) {
  sendUserActions("User_Group", event, std::string(), value);
}

void SDKApi::sendAdActionOpt(const std::string& type, const std::string& eventcode, const std::string& to_be_called) {
  BridgeDict params{{"to_group", kAdsGroup}, {"eventcode", eventcode}, {"type", type}};
  if (!to_be_called.empty()) params["to_be_called"] = to_be_called;
  SendMessageWithParams("sendAdActions", params);
}

void SDKApi::addBannerEvent(BannerType banner) {
  // A value outside the enumeration gives a null name: slotName has logged it and no message goes
  // out. The other slot methods below follow the same pattern.
  if (const char* name = bannerName(banner)) sendAdActionOpt("Banner", name);
}

void SDKApi::loadBannerAd(BannerType banner) {
  if (const char* name = bannerName(banner)) sendAdActionOpt("Load_Banner", name);
}

void SDKApi::addInterstitialEvent(InterstitialType interstitial) {
  if (const char* name = interstitialName(interstitial)) sendAdActionOpt("Interstitial", name);
}

void SDKApi::loadInterstitialAd(InterstitialType interstitial) {
  if (const char* name = interstitialName(interstitial)) sendAdActionOpt("Load_Interstitial", name);
}

void SDKApi::addNativeEvent(NativeADType native) {
  if (const char* name = nativeName(native)) sendAdActionOpt("Native", name);
}

void SDKApi::addVideoEvent(VideoType video) {
  // The last argument asks the host to reply under the name the constructor registered; the
  // banner, interstitial and native requests leave it out and expect no reply.
  if (const char* name = videoName(video)) sendAdActionOpt("Video", name, "VideoCallBack");
}

void SDKApi::hasRewardEvent(VideoType video) {
  if (const char* name = videoName(video)) sendAdActionOpt("Reward", name, "hasReward");
}

// The number travels as text, 7 as eventcode "7", but must come back as the integer sku 7 to be
// accepted.
void SDKApi::addBuyEvent(int product) { sendAdActionOpt("Buy", std::to_string(product), "BuyCallBack"); }

void SDKApi::addADmengEvent(const std::string& text) { sendAdActionOpt("ADmeng", text); }
