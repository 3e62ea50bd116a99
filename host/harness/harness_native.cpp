// Test entry points for the JVM harness (org.allotment.host.HostHarness):
// they set up a headless game and make it send each kind of host message.
// Built into liballotment_harness.so next to the game's own library; never
// part of the game.
#include <jansson.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/vm/utf16.h"
#include "game/bridge/ndk_helper.h"
#include "game/bridge/sdk_util.h"

namespace {

// Filled by the HarnessScreen call-backs and by echo, and emptied by gameTakeLog, so each reading
// holds only what arrived since the one before.
std::vector<std::string> g_heard;  // what reached the screen, in order

// A screen asking for videos and purchases, as the game's dialogs do.
class HarnessScreen : public engine::Layer {
 public:
  void videoResult() { g_heard.push_back("video watched"); }
  void hasVideo(int code) { g_heard.push_back("reward " + std::to_string(code)); }
  void buyResult(int product, int code) {
    g_heard.push_back("buy " + std::to_string(product) + " " + std::to_string(code));
  }
};

// A reference of its own, because gameSend passes the bare pointer on to SDKUtil. It is null until
// gameStart has run, and a later gameStart replaces it.
engine::Ref<HarnessScreen> g_screen;

// Takes the UTF-16 units and converts them here, because JNI's own UTF-8 calls use a modified form
// that spells NUL and characters beyond 16 bits differently. A null string comes out empty.
std::string fromJava(JNIEnv* env, jstring text) {
  if (!text) return std::string();
  const jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<size_t>(length), u'\0');
  // Writes into the buffer without growing it, which is why units already has its full length.
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  return engine::vm::utf16ToUtf8(units.data(), units.size());
}

// Notes the "text" member of a message sent to the harness group.
void echo(const std::string& json) {
  // Text that is no JSON gives a null root. Jansson's calls below accept null, so such a message
  // simply leaves no entry.
  json_t* root = json_loads(json.c_str(), 0, nullptr);
  const json_t* text = json_object_get(root, "text");
  // The string belongs to root, so it is copied into g_heard before the reference is dropped.
  if (json_is_string(text)) g_heard.push_back("echo " + std::string(json_string_value(text), json_string_length(text)));
  json_decref(root);
}

}  // namespace

// Can be called again for a fresh game: the director starts over and the screen is replaced.
// g_heard is not cleared, so entries from the last game stay until gameTakeLog is called.
extern "C" JNIEXPORT void JNICALL Java_org_allotment_host_HostHarness_gameStart(JNIEnv* env, jclass, jstring save,
                                                                                jint maxLevel) {
  engine::SettingsStore& store = engine::SettingsStore::instance();
  store.open(fromJava(env, save));
  store.setInt("maxlevel", maxLevel);
  engine::Director* director = engine::Director::getInstance();
  director->reset();
  engine::Scene* scene = engine::Scene::create();
  g_screen = engine::create<HarnessScreen>();
  scene->addChild(g_screen.get());
  director->runWithScene(scene);
  SDKUtil::getInstance();  // registers the answer call-backs
  AddSelector("Harness_Group", "echo", &echo);
}

// Compares the whole name; an unknown one matches no branch and sends nothing. Only "reward",
// "video" and "buy" hand over a call-back of the screen, so these need gameStart first.
extern "C" JNIEXPORT void JNICALL Java_org_allotment_host_HostHarness_gameSend(JNIEnv* env, jclass, jstring op) {
  const std::string operation = fromJava(env, op);
  SDKUtil* sdk = SDKUtil::getInstance();
  HarnessScreen* screen = g_screen.get();
  if (operation == "userEvent")
    sdk->addUserEvent("start_level", "3");
  else if (operation == "userEventEmpty")
    sdk->addUserEvent("Pause", "");
  else if (operation == "userEventAccent")
    sdk->addUserEvent("bonus", "caf\xC3\xA9, 1, 5");
  else if (operation == "sendUserActions")
    sendUserActions("G", "e", "back", "i");
  else if (operation == "interstitial")
    sdk->addInterstitialEvent(Interstitial_Success_2);
  else if (operation == "loadInterstitial")
    sdk->loadInterstitialAd(Interstitial_Map);
  else if (operation == "banner")
    sdk->addBannerEvent(Banner_Shop);
  else if (operation == "loadBanner")
    sdk->loadBannerAd(Banner_Map);
  else if (operation == "native")
    sdk->addNativeEvent(Native_Back);
  else if (operation == "admeng")
    sdk->addADmengEvent("RATE");
  else if (operation == "reward") {
    // The call-back is handed over before the request goes out, so that it is in place however
    // soon the answer comes.
    sdk->hasVideo(screen, &HarnessScreen::hasVideo);
    sdk->hasRewardEvent(Video_Life);
  } else if (operation == "video") {
    sdk->playVideo(screen, &HarnessScreen::videoResult, Video_Coin);
  } else if (operation == "buy") {
    sdk->buyCoin(screen, &HarnessScreen::buyResult, 3);
  } else if (operation == "fromNativeThread") {
    // A thread the VM has never seen: the bridge attaches it to send.
    std::thread worker([] { SDKUtil::getInstance()->addADmengEvent("THREAD"); });
    // Ends the send before Java gets control back; a std::thread destroyed without a join would
    // also end the process.
    worker.join();
  }
}

extern "C" JNIEXPORT void JNICALL Java_org_allotment_host_HostHarness_gameAdvance(JNIEnv*, jclass, jdouble seconds) {
  engine::Director::getInstance()->advance(seconds);
}

// Joins the entries with line breaks and none at the end: "video watched" and "reward 1" come back
// as two lines. With nothing heard the result is an empty string, not null.
extern "C" JNIEXPORT jstring JNICALL Java_org_allotment_host_HostHarness_gameTakeLog(JNIEnv* env, jclass) {
  std::string joined;
  for (const std::string& line : g_heard) joined += (joined.empty() ? "" : "\n") + line;
  g_heard.clear();
  const std::u16string units = engine::vm::utf8ToUtf16(joined);
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

extern "C" JNIEXPORT jboolean JNICALL Java_org_allotment_host_HostHarness_gameOverlayShown(JNIEnv*, jclass) {
  return SDKUtil::getInstance()->waitingOverlay() != nullptr ? JNI_TRUE : JNI_FALSE;
}
