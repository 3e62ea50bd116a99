/*
 * Gives each economy test a fresh game that runs without real time or a real host. SetUp opens a
 * temporary settings store, fixes the date and shows a scene with one layer; tests then touch
 * buttons by name and move time on in frames of 1/60 second. What the game sends to the host is
 * recorded by an observer, and the host's replies are fed in as JSON messages of the same kind a
 * test can choose the result code for. A restart reopens the same store file, so only saved
 * progress survives it. TearDown removes the observers before it closes and deletes the store.
 */
#include "tests/economy/economy_fixture.h"

#include <cstdio>

#include <rapidjson/document.h>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "engine/res/file_utils.h"
#include "engine/res/texture_cache.h"
#include "engine/store/settings_store.h"
#include "engine/vm/host_vm.h"
#include "game/app/audio_system.h"
#include "game/bridge/ndk_helper.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/gold_prop_system.h"
#include "game/progress/write_back.h"
#include "game/sim/ui_view.h"

using namespace engine;

namespace {

// A missing member and one that is not a string both give "", so callers can compare without
// checking first. The value itself must be an object, since rapidjson asserts that in HasMember.
std::string member(const rapidjson::Value& object, const char* name) {
  return object.HasMember(name) && object[name].IsString() ? object[name].GetString() : "";
}

// The method name goes in twice, as the call and as the key of its parameters. The sku is inserted
// as it is, so the caller decides its JSON type: 3 becomes a number, while a text must bring its
// own quotes.
std::string answer(const char* method, int code, const std::string& sku) {
  return std::string(R"({"to_group":"Ads_Group","calling_method_name":")") + method +
         R"(","calling_method_params":{")" + method + R"(":{"resultCode":)" + std::to_string(code) + R"(,"sku":)" +
         sku + "}}}";
}

}  // namespace

void EconomyTest::SetUp() {
  log::setSilenced(true);
  Director* director = Director::getInstance();
  director->reset();
  FileUtils::instance().setContentRoots({ALLOTMENT_BINARY_DIR "/content"});
  FileUtils::instance().setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
  TextureCache::installResolvers();
  storePath = SettingsStore::instance().openTemporary();
  // Comes before the progress is loaded, so that loading already sees the fixed date and not the
  // machine's.
  setDate(2026, 6, 10);
  progressReloadAfterRestart();
  SDKUtil::getInstance()->resetForNewRun();
  AudioSystem::sound = true;
  Audio::instance().setObserver([this](const AudioEvent& e) {
    if (e.kind == AudioEvent::Kind::Sound) sounds.push_back(e.file);
  });
  vm::setCallObserver([this](const std::string&, const std::string& text) {
    // Stored before parsing, so hostTexts also keeps messages that the checks below pass over.
    hostTexts.push_back(text);
    rapidjson::Document d;
    d.Parse(text.c_str());
    // The member is tested before it is read, because operator[] on a missing name is an assertion
    // failure in rapidjson.
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("calling_method_params")) return;
    const auto& p = d["calling_method_params"];
    // An eventcode "bonus" with the info "coin_video_daily, 1, 5" is kept as
    // "bonus=coin_video_daily, 1, 5", the form that sent() compares.
    if (member(d, "calling_method_name") == "userActions" && p.IsObject())
      events.push_back(member(p, "eventcode") + "=" + member(p, "info"));
  });
  scene = Scene::create();
  director->runWithScene(scene);
  layer = Layer::create();
  scene->addChild(layer);
  advance(1.0 / 60);
}

void EconomyTest::TearDown() {
  // Both observers hold this fixture's pointer, so they must be gone before it is destroyed.
  vm::setCallObserver(nullptr);
  Audio::instance().setObserver(nullptr);
  SDKUtil::getInstance()->resetForNewRun();
  Director::getInstance()->reset();
  SettingsStore::instance().close();
  // SQLite may leave these companion files beside the database; those that do not exist just make
  // remove fail, which is ignored.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((storePath + suffix).c_str());
  clearVirtualLocalClock();
  FileUtils::instance().reset();
}

void EconomyTest::setDate(int year, int month, int day) {
  LocalDateTime start;
  start.year = year;
  start.month = month;
  start.day = day;
  start.hour = 12;
  // The clock counts from the director's time at this call, so every new date begins at exactly
  // noon however long the test has run, and it moves only as that time does.
  const std::int64_t from = Director::getInstance()->nowMicros();
  setVirtualLocalClock(toLocalSeconds(start), [from] { return Director::getInstance()->nowMicros() - from; });
}

// Uses the same aiming as press() but sends no touch and records no failure, so a test can assert
// that a button is out of reach.
bool EconomyTest::canPress(const std::string& name) const {
  sim::PressAim aim;
  std::string why;
  return sim::aimPress(scene, name, 0, &aim, &why);
}

bool EconomyTest::press(const std::string& name, int index) {
  sim::PressAim aim;
  std::string why;
  if (!sim::aimPress(scene, name, index, &aim, &why)) {
    ADD_FAILURE() << "cannot press " << name << ": " << why;
    return false;
  }
  EventDispatcher* d = Director::getInstance()->getEventDispatcher();
  // Start and end share the finger id and the point, which makes a tap without movement; the frame
  // after it lets the game react before the test looks.
  d->injectTouchBegan(0, Vec2(static_cast<float>(aim.x), static_cast<float>(aim.y)));
  d->injectTouchEnded(0, Vec2(static_cast<float>(aim.x), static_cast<float>(aim.y)));
  advance(1.0 / 60);
  return true;
}

void EconomyTest::advance(double seconds) {
  // Rounds to the nearest frame, so a product such as 53.999 still gives 54 instead of being cut
  // to 53. Less than half a frame runs none.
  const int frames = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < frames; ++i) Director::getInstance()->advance(1.0 / 60);
}

void EconomyTest::restart() {
  SettingsStore::instance().close();
  // A failing ASSERT leaves only this method; the calling test goes on.
  ASSERT_TRUE(SettingsStore::instance().open(storePath));
  progressReloadAfterRestart();
}

void EconomyTest::buyAnswer(int product, int code) {
  HandleHostMessage(answer("BuyCallBack", code, std::to_string(product)));
}
void EconomyTest::rewardAnswer(int code) { HandleHostMessage(answer("hasReward", code, "\"Video_Coin\"")); }
void EconomyTest::videoAnswer(int code) { HandleHostMessage(answer("VideoCallBack", code, "\"Video_Coin\"")); }

// Reads all texts since SetUp on each call, so earlier purchases are listed again, in the order
// sent. The eventcode of a "Buy" message must be a number, as stoi throws otherwise.
std::vector<int> EconomyTest::buyRequests() const {
  std::vector<int> products;
  for (const std::string& text : hostTexts) {
    rapidjson::Document d;
    d.Parse(text.c_str());
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("calling_method_params")) continue;
    const auto& p = d["calling_method_params"];
    if (p.IsObject() && member(p, "type") == "Buy") products.push_back(std::stoi(member(p, "eventcode")));
  }
  return products;
}

std::vector<std::string> EconomyTest::takeEvents() {
  std::vector<std::string> out;
  out.swap(events);
  return out;
}

bool EconomyTest::sent(const std::string& event) {
  // Takes the whole list, found or not, so a second call does not see events from before the
  // first. To check several events of one step, use takeEvents() once.
  for (const std::string& e : takeEvents())
    if (e == event) return true;
  return false;
}

int EconomyTest::gold() const { return GoldPropSystem::getInstance()->goldCount; }
