// Which file each sound event plays, and the two switches.
#include "game/app/audio_system.h"

#include <cstdint>
#include <string>

#include "engine/audio/audio.h"

// Both switches start on and hold until a caller overwrites them, as openDeveloperLevel does from
// the saved settings. They are checked when a sound or a track is started, so changing one neither
// stops nor starts anything by itself.
bool AudioSystem::sound = true;
bool AudioSystem::music = true;

namespace {

// Each sound's file name as a string, made once: bombs and growth play
// hundreds of sounds a turn and the longer names cannot be made without an
// allocation. Every name given here is a string literal, so its address
// tells it.
const std::string& fileString(const char* literal) {
  // One cache slot: the address of the literal it was filled from, null while unused, and that
  // literal's text.
  struct Made {
    const char* at = nullptr;
    std::string text;
  };
  static Made* made = new Made[64];  // never destroyed: a sound may play while the program ends
  // The slot comes from the address without its three low bits: 0x1238 becomes 0x247, or 583,
  // which is slot 7. Literals that fall into the same slot just replace each other, which costs a
  // new copy but never gives a wrong name.
  Made& m = made[(reinterpret_cast<std::uintptr_t>(literal) >> 3) % 64];
  // Addresses are compared, not characters. A buffer refilled with another name would get its old
  // text back, so only literals may come this way.
  if (m.at != literal) {
    m.at = literal;
    m.text = literal;
  }
  // The reference holds this name only until another literal claims the slot, so use it at once
  // and don't keep it.
  return m.text;
}

}  // namespace

// Literals pick this overload and go through the cache; a name put together at run time is a
// std::string and goes straight to the other one.
void AudioSystem::effect(const char* literal) { effect(fileString(literal)); }

void AudioSystem::effect(const std::string& file) {
  if (sound) engine::Audio::instance().playEffect(file, 1.0f, 0.0f, 1.0f);
}

void AudioSystem::startMusic(const char* file) {
  // Stopped before the switch is checked, so the previous track ends even when music is off.
  engine::Audio::instance().stopMusic();
  if (music) engine::Audio::instance().playMusic(file, true);
}

// Only preloads; it plays nothing and leaves both switches alone.
void AudioSystem::Init() {
  for (const char* f : {"Game_bg.mp3", "Level_bg.mp3", "GameWin_Bg.mp3"}) engine::Audio::instance().preloadMusic(f);
  for (const char* f :
       {"witch_dizziness.mp3",  "MoveWinAction1.mp3", "10Bomb_1.mp3",      "10Bomb_2.mp3",    "10Bomb_3.mp3",
        "10Bomb_4.mp3",         "Btn_click.mp3",      "CollectTarget.mp3", "FormTarget.mp3",  "Matchsuc.mp3",
        "PepperBomb.mp3",       "PepperLevelAdd.mp3", "PowerWff.mp3",      "PropCollect.mp3", "ShackleBroken.mp3",
        "StealPepper.mp3",      "StoneBroken.mp3",    "Swap.mp3",          "Victory.mp3",     "eat.mp3",
        "event_level_fail.mp3", "switch.mp3",         "five_erase.mp3"})
    engine::Audio::instance().preloadEffect(f);
}

void AudioSystem::PlayMusic_Level() { startMusic("Level_bg.mid"); }
void AudioSystem::PlayMusic_Game() { startMusic("Game_bg.mp3"); }
void AudioSystem::PlayMusci_GameWin() { startMusic("GameWin_Bg.mp3"); }
// Works whatever the music switch says, so a track already playing can be stopped after the switch
// is turned off.
void AudioSystem::StopPlayMusic() { engine::Audio::instance().stopMusic(); }

void AudioSystem::PlaySound_BtnClick() { effect("Btn_click.mp3"); }
void AudioSystem::PlaySound_Swap() { effect("Swap.mp3"); }
void AudioSystem::PlaySound_MatchSUC() {}
void AudioSystem::PlaySound_Match5Pepp() { effect("MatchLevel5.mp3"); }
void AudioSystem::PlaySound_PepperLevelAdd() { effect("PepperLevelAdd.mp3"); }
void AudioSystem::PlaySound_PepperBomb() { effect("PepperBomb.mp3"); }

void AudioSystem::PlaySound_10Bomb(int n) {
  // Everything up to 6 shares the first file; after that the number rises with n, so 7 gives
  // 10Bomb_2.mp3 and 9 gives 10Bomb_4.mp3.
  int file = n <= 6 ? 1 : n - 5;
  effect("10Bomb_" + std::to_string(file) + ".mp3");
}

void AudioSystem::PlaySound_PowerEff() { effect("PowerWff.mp3"); }

void AudioSystem::PlaySound_GamePraise(int id) {
  // Ids of 1 and below, negative ones included, stay silent.
  if (id <= 1) return;
  // 2 is good, 3 is excellent, and every id from 4 up is amazing.
  effect(id == 2 ? "get_good.mp3" : id == 3 ? "get_excellent.mp3" : "get_amazing.mp3");
}

void AudioSystem::PlaySound_IceBroken() { effect("iceBroken.mp3"); }
void AudioSystem::PlaySound_StoneBroken_True() { effect("StoneBroken_True.mp3"); }
void AudioSystem::PlaySound_CollectTarget() { effect("CollectTarget.mp3"); }
void AudioSystem::PlaySound_FormTargetChange() { effect("FormTarget.mp3"); }
void AudioSystem::PlaySound_EatNut() { effect("eat.mp3"); }
void AudioSystem::PlaySound_WitchStonePepper() { effect("StealPepper.mp3"); }
void AudioSystem::PlaySound_WitchWake() { effect("witch_dizziness.mp3"); }
// Not the file of PlaySound_StoneBroken_True, which plays StoneBroken_True.mp3; replacing one
// leaves the other as it is.
void AudioSystem::PlaySound_propHammer() { effect("StoneBroken.mp3"); }
void AudioSystem::PlaySound_propCollect() { effect("PropCollect.mp3"); }
void AudioSystem::PlaySound_PropMagicWand() { effect("PorpMagicWand.mp3"); }
void AudioSystem::PlaySound_PropBomb() { effect("bomb.mp3"); }
void AudioSystem::PlaySound_Switch() { effect("switch.mp3"); }
void AudioSystem::PlaySound_toubaoshi() { effect("toubaoshi.mp3"); }
void AudioSystem::PlaySound_MoveWinAction() { effect("MoveWinAction1.mp3"); }
// Separate from PlaySound_Fail, which plays fail.mp3 in spite of the similar file name here.
void AudioSystem::PlaySound_Fuhuo() { effect("event_level_fail.mp3"); }
void AudioSystem::PlaySound_LevelComplete() { effect("LevelComplete.mp3"); }
void AudioSystem::PlaySound_AreYouSoCool() { effect("YouAreSoCool.mp3"); }
void AudioSystem::PlaySound_Victory() { effect("Victory.mp3"); }
void AudioSystem::PlaySound_Fail() { effect("fail.mp3"); }
void AudioSystem::PlaySound_InterFace() { effect("interface.mp3"); }
void AudioSystem::PlaySound_AddGold() { effect("AddGold.mp3"); }
