#pragma once
// The message vocabulary the game speaks to the host: analytics ("user")
// events, advertisement actions, purchases, video availability, and the
// three answers the host sends back ("VideoCallBack", "BuyCallBack",
// "hasReward", group "Ads_Group").
//
// SDKApi registers its three answer call-backs when constructed and removes
// the whole "Ads_Group" when destroyed. Each answer is parsed (parseHostAnswer)
// and handed to getVideoResult / getBuyResult / getRewardResult; an answer
// that cannot be read arrives as code -1 so a waiting screen can still clean
// up. SDKUtil (sdk_util.h) is the one concrete vocabulary the screens use.
#include <string>

// Slot names travel as "eventcode" values; kAdSlotNames holds all 25 in one
// table: banners at 0, interstitials at 10, natives at 18, videos at 21.
enum BannerType {
  Banner_Main,
  Banner_Map,
  Banner_Daily,
  Banner_Life,
  Banner_Shop,
  Banner_Spin,
  Banner_Game,
  Banner_Success,
  Banner_Fail,
  Banner_Pause
};
enum InterstitialType {
  Interstitial_Main,
  Interstitial_Map,
  Interstitial_Daily,
  Interstitial_Mission,
  Interstitial_Success_1,
  Interstitial_Success_2,
  Interstitial_Fail_1,
  Interstitial_Fail_2
};
enum NativeADType { Native_Start, Native_Back, Native_Exit };
enum VideoType { Video_Coin, Video_Life, Video_Step, Video_Spin };

inline constexpr int kAdSlotCount = 25;
inline constexpr int kBannerOffset = 0;
inline constexpr int kInterstitialOffset = 10;
inline constexpr int kNativeOffset = 18;
inline constexpr int kVideoOffset = 21;
extern const char* const kAdSlotNames[kAdSlotCount];

// The name of one slot, or nullptr for a value outside its enumeration.
const char* bannerName(BannerType banner);
const char* interstitialName(InterstitialType interstitial);
const char* nativeName(NativeADType native);
const char* videoName(VideoType video);

// Sends "userActions" with "to_group" and "eventcode"; "to_be_called" and
// "info" only when not empty.
void sendUserActions(const std::string& group, const std::string& eventcode,
                     const std::string& to_be_called = std::string(), const std::string& info = std::string());

// One answer as read from the host's text. When the text cannot be read
// (not JSON, a member missing, duplicated or of the wrong type) `code` is -1,
// `sku` is empty and `product` is -1.
struct HostAnswer {
  int code = -1;
  std::string sku;   // video and availability answers
  int product = -1;  // purchase answers
};

// Reads answer `answerName` ("VideoCallBack", "BuyCallBack" or "hasReward")
// out of the whole message text: calling_method_params.<answerName>.resultCode
// (an integer) and .sku (an integer for "BuyCallBack", a string otherwise).
HostAnswer parseHostAnswer(const std::string& text, const char* answerName);

class SDKApi {
 public:
  SDKApi();
  virtual ~SDKApi();
  SDKApi(const SDKApi&) = delete;
  SDKApi& operator=(const SDKApi&) = delete;

  virtual void addBannerEvent(BannerType banner);
  virtual void addInterstitialEvent(InterstitialType interstitial);
  virtual void addNativeEvent(NativeADType native);
  virtual void addVideoEvent(VideoType video);
  virtual void getVideoResult(const std::string& sku, int code) = 0;
  virtual void getBuyResult(int sku, int code) = 0;
  virtual void getRewardResult(const std::string& sku, int code) = 0;

  // Analytics: "userActions" to "User_Group"; "info" only when value is not empty.
  void addUserEvent(const std::string& event, const std::string& value);
  // "sendAdActions" to "Ads_Group" with "eventcode" and "type";
  // "to_be_called" only when not empty.
  void sendAdActionOpt(const std::string& type, const std::string& eventcode,
                       const std::string& to_be_called = std::string());
  void loadBannerAd(BannerType banner);
  void loadInterstitialAd(InterstitialType interstitial);
  void hasRewardEvent(VideoType video);          // answered by "hasReward"
  void addBuyEvent(int product);                 // answered by "BuyCallBack"
  void addADmengEvent(const std::string& text);  // "EXIT", "RATE"
};
