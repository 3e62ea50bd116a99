// The map's settings column: help, music and sound slide up out of the
// settings button, over a dimmer that closes the column when tapped.
#include "game/app/interface_layer.h"

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/ui/button.h"
#include "game/app/audio_system.h"
#include "game/bridge/sdk_util.h"
#include "game/progress/settings.h"

using namespace engine;

namespace {

// Higher than kDimmerZ, so the opened buttons are drawn over the shade and not darkened by it.
constexpr int kColumnZ = 100;
constexpr int kDimmerZ = 10;
constexpr float kSlideSeconds = 0.2f;
// How far each button rises out of the settings button.
constexpr float kHelpRise = 330.f, kMusicRise = 110.f, kSoundRise = 220.f;

const char* const kMusicOn = "main_music01.png";
const char* const kMusicOff = "main_music02.png";
const char* const kSoundOn = "main_sound1.png";
const char* const kSoundOff = "main_sound2.png";

}  // namespace

// Creates the widgets that the other settings methods use without a null check, so it has to run
// before any of them. The two switches start from the saved settings, and the column starts
// closed.
void InterFaceLayer::buildSettings() {
  const Size window = Director::getInstance()->getVisibleSize();
  settingsOpen = false;
  soundOn = readSetting(SaveKey::Sound);
  musicOn = readSetting(SaveKey::Music);

  settingsButton = sideButton("map_settings", "main_Setting.png", 1.f, &InterFaceLayer::toggleSettings);
  settingsButton->setPosition(window.width - settingsButton->getContentSize().width / 2, 70);
  helpButton = sideButton("map_help", "main_help.png", 1.f, &InterFaceLayer::openHelp);
  musicButton = sideButton("map_music", musicOn ? kMusicOn : kMusicOff, 1.f, &InterFaceLayer::switchMusic);
  // The pressed picture shows the opposite state, the one a tap will switch to. switchMusic() and
  // switchSound() keep the same pairing.
  musicButton->loadTexturePressed(musicOn ? kMusicOff : kMusicOn);
  soundButton = sideButton("map_sound", soundOn ? kSoundOn : kSoundOff, 1.f, &InterFaceLayer::switchSound);
  soundButton->loadTexturePressed(soundOn ? kSoundOff : kSoundOn);
  // The three buttons wait exactly behind the settings button. It has the same z but is added
  // after them, so it covers them. Their touch stays off until the column opens, or they would
  // compete for its taps.
  for (ui::Button* b : {helpButton, musicButton, soundButton}) {
    b->setPosition(settingsButton->getPosition());
    b->setTouchEnabled(false);
    addChild(b, kColumnZ);
  }
  addChild(settingsButton, kColumnZ);

  dimmer = LayerColor::create(Color4B(0, 0, 0, 100), window.width, window.height);
  dimmer->setName("map_dimmer");
  dimmer->setVisible(false);
  addChild(dimmer, kDimmerZ);
  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  // Claims a touch just while the column is open. When this returns false the touch is not
  // swallowed and goes on to the map below.
  touches->onTouchBegan = [this](Touch*, Event*) { return settingsOpen && dimmer->isVisible(); };
  touches->onTouchEnded = [this](Touch*, Event*) { closeSettings(); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, dimmer);
}

// The moves are relative, so calls must alternate between up and down: a second call with up would
// lift the help button to 660 instead of 330. Opened, the column reads help, sound, music from top
// to bottom.
void InterFaceLayer::moveSettingsColumn(bool up) {
  const float sign = up ? 1.f : -1.f;
  const std::pair<ui::Button*, float> moves[3] = {
      {helpButton, kHelpRise}, {musicButton, kMusicRise}, {soundButton, kSoundRise}};
  for (const auto& [button, rise] : moves) {
    button->runAction(MoveBy::create(kSlideSeconds, Vec2(0, sign * rise)));
    button->setTouchEnabled(up);
  }
  SDKUtil::getInstance()->addUserEvent("Pause", up ? "visible" : "gone");
  dimmer->setVisible(up);
}

void InterFaceLayer::toggleSettings() {
  // The new state is passed before the flag flips, since the argument is worked out from the old
  // one: closed (false) gives up = true.
  moveSettingsColumn(!settingsOpen);
  settingsOpen = !settingsOpen;
}

void InterFaceLayer::closeSettings() {
  // Without this check a close on a closed column would push the three buttons below the settings
  // button.
  if (!settingsOpen) return;
  moveSettingsColumn(false);
  settingsOpen = false;
}

void InterFaceLayer::switchMusic() {
  musicOn = !musicOn;
  musicButton->loadTextures(musicOn ? kMusicOn : kMusicOff, musicOn ? kMusicOff : kMusicOn);
  // The shared flag changes before the call to PlayMusic_Level(), so that call already runs under
  // the new choice.
  AudioSystem::music = musicOn;
  AudioSystem::PlayMusic_Level();
  writeSetting(SaveKey::Music, musicOn);
}

void InterFaceLayer::switchSound() {
  soundOn = !soundOn;
  soundButton->loadTextures(soundOn ? kSoundOn : kSoundOff, soundOn ? kSoundOff : kSoundOn);
  AudioSystem::sound = soundOn;
  writeSetting(SaveKey::Sound, soundOn);
}
