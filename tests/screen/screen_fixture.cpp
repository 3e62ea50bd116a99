/*
 * Sets up a headless game for each screen test and takes it down again. SetUp() points the file
 * search at a temporary folder, opens a temporary settings store and hooks observers into the
 * audio and the host calls. Tests then write level files, start a screen, step virtual time and
 * inject touches, while the observers fill two lists that takeEvents() and takeSounds() hand over
 * and empty. The engine's singletons are shared by all tests, so TearDown() has to undo what
 * SetUp() changed.
 */
#include "tests/screen/screen_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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
#include "game/app/interface_target.h"
#include "game/board/check_point_scene.h"
#include "game/board/game_scene.h"
#include "game/board/kernel_game.h"

using namespace engine;

const std::vector<std::string> kDeadBoard = {
    "1 11 21 31 1",   //
    "21 31 1 11 21",  //
    "1 11 21 31 1",   //
    "21 31 1 11 21",  //
    "1 11 21 31 1",
};

const std::vector<std::string> kLiveBoard = {
    "1 11 21 31 1",   //
    "21 31 1 11 21",  //
    "1 11 21 31 1",   //
    "11 1 31 21 11",  //
    "31 21 1 1 41",
};

namespace {

// The stream is a temporary, so the file is closed when the statement ends and can be read
// straight away.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// "userActions" messages carry an analytics event: its code and its text.
std::string eventOf(const std::string& message) {
  // Gives "" for whatever is not an event, which the observer then skips. An event without a text
  // keeps its equals sign: code EXIT alone becomes "EXIT=".
  rapidjson::Document d;
  d.Parse(message.c_str());
  if (d.HasParseError() || !d.IsObject() || !d.HasMember("calling_method_params")) return "";
  const auto& p = d["calling_method_params"];
  if (!p.IsObject() || !p.HasMember("eventcode") || !p["eventcode"].IsString()) return "";
  std::string info = p.HasMember("info") && p["info"].IsString() ? p["info"].GetString() : "";
  return std::string(p["eventcode"].GetString()) + "=" + info;
}

}  // namespace

void ScreenTest::SetUp() {
  log::setSilenced(true);
  Director::getInstance()->reset();
  setFixedRandomSeed(7);
  // mkdtemp() writes the final name over the X characters, so this must be a writable array and
  // not a literal.
  char tmpl[] = "/tmp/screen_test_XXXXXX";
  dir_ = mkdtemp(tmpl);
  FileUtils::instance().setContentRoots({dir_, ALLOTMENT_BINARY_DIR "/content"});
  FileUtils::instance().setSearchPaths({"maps", "sound", "star", "Effect", "loading", "imgs", "fonts"});
  TextureCache::installResolvers();
  store_ = SettingsStore::instance().openTemporary();
  KernelGame::delayTime = 0.f;
  KernelGame::ControlTouch = true;
  AudioSystem::music = true;
  AudioSystem::sound = true;
  // Music events are left out; only sounds are recorded.
  Audio::instance().setObserver([this](const AudioEvent& e) {
    if (e.kind == AudioEvent::Kind::Sound) sounds_.push_back(e.file);
  });
  vm::setCallObserver([this](const std::string&, const std::string& argument) {
    const std::string e = eventOf(argument);
    if (!e.empty()) events_.push_back(e);
  });
}

void ScreenTest::TearDown() {
  // Both observers capture this fixture, so they go first, before the reset below can cause calls
  // into them.
  vm::setCallObserver(nullptr);
  Audio::instance().setObserver(nullptr);
  Director::getInstance()->reset();
  // Closed only after the director's reset, since a scene may save on leaving, as the map does
  // with its scroll position.
  SettingsStore::instance().close();
  // The database file itself, then the side files SQLite may leave next to it.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((store_ + suffix).c_str());
  clearFixedRandomSeed();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
  FileUtils::instance().reset();
  // Comes after the file roots are reset, so that this test's levels are not kept for the next
  // one.
  CheckPointScene::reloadLevels();
}

void ScreenTest::writeLevels(const std::vector<std::string>& rows, const LevelEntry& entry) {
  writeFile(dir_ + "/target.plist", plistFor(entry));
  // A test that starts a higher level has to write that level's map itself.
  for (int n = 1; n <= 3; ++n) writeFile(dir_ + "/level" + std::to_string(n) + ".tmx", tmxFor(rows));
  CheckPointScene::reloadLevels();
}

GameScene* ScreenTest::open(const std::vector<std::string>& rows, const LevelEntry& entry, int level) {
  writeLevels(rows, entry);
  const std::string fault = GameScene::startLevel(level);
  // A fatal assertion cannot be used in a function that returns a value, so after a failure the
  // caller may get a null pointer.
  EXPECT_EQ(fault, "");
  advance(1.0 / 60);
  EXPECT_NE(GameScene::mySelf, nullptr);
  takeEvents();
  takeSounds();
  return GameScene::mySelf;
}

void ScreenTest::advance(double seconds) { Director::getInstance()->advance(seconds); }

void ScreenTest::passBanner() { advance(InterFaceTarget::kStaySeconds + InterFaceTarget::kDropSeconds + 2.0 / 60); }

void ScreenTest::tap(Vec2 point) {
  EventDispatcher* d = Director::getInstance()->getEventDispatcher();
  d->injectTouchBegan(0, point);
  d->injectTouchEnded(0, point);
}

void ScreenTest::backKey() { Director::getInstance()->getEventDispatcher()->injectBackKey(); }

void ScreenTest::setVisibleSize(float width, float height) { Director::getInstance()->setFrameSize(width, height); }

std::vector<std::string> ScreenTest::takeEvents() {
  // Swapping with an empty list hands over the events and clears the record in one step.
  std::vector<std::string> out;
  out.swap(events_);
  return out;
}

std::vector<std::string> ScreenTest::takeSounds() {
  std::vector<std::string> out;
  out.swap(sounds_);
  return out;
}
