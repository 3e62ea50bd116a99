#pragma once
// One operation per sound event of the game. Effects play only while `sound`
// is on; each music operation first stops the running music and then starts
// its file in a loop only while `music` is on (so calling it again after the
// switch changed silences or restarts it).
//
//   AudioSystem::PlaySound_Swap();          // "Swap.mp3"
//   AudioSystem::music = false;
//   AudioSystem::PlayMusic_Game();          // stops the music, starts nothing
#include <string>

class AudioSystem {
 public:
  static bool sound;  // true at start; set from the "sound" key by the loading screen
  static bool music;  // true at start; set from the "music" key

  static void Init();  // preloads the music and effect files

  static void PlayMusic_Level();    // "Level_bg.mid"
  static void PlayMusic_Game();     // "Game_bg.mp3"
  static void PlayMusci_GameWin();  // "GameWin_Bg.mp3"
  static void StopPlayMusic();      // stops regardless of the switch

  static void PlaySound_BtnClick();
  static void PlaySound_Swap();
  static void PlaySound_MatchSUC();  // plays nothing by design
  static void PlaySound_Match5Pepp();
  static void PlaySound_PepperLevelAdd();
  static void PlaySound_PepperBomb();
  static void PlaySound_10Bomb(int n);  // "10Bomb_1" for n <= 6, else n - 5
  static void PlaySound_PowerEff();
  static void PlaySound_GamePraise(int id);  // 2 good, 3 excellent, 4+ amazing, else nothing
  static void PlaySound_IceBroken();
  static void PlaySound_StoneBroken_True();
  static void PlaySound_CollectTarget();
  static void PlaySound_FormTargetChange();
  static void PlaySound_EatNut();
  static void PlaySound_WitchStonePepper();
  static void PlaySound_WitchWake();
  static void PlaySound_propHammer();
  static void PlaySound_propCollect();
  static void PlaySound_PropMagicWand();
  static void PlaySound_PropBomb();
  static void PlaySound_Switch();
  static void PlaySound_toubaoshi();
  static void PlaySound_MoveWinAction();
  static void PlaySound_Fuhuo();
  static void PlaySound_LevelComplete();
  static void PlaySound_AreYouSoCool();
  static void PlaySound_Victory();
  static void PlaySound_Fail();
  static void PlaySound_InterFace();
  static void PlaySound_AddGold();

 private:
  static void effect(const char* literal);  // a string literal (its string is made once)
  static void effect(const std::string& file);
  static void startMusic(const char* file);
};
