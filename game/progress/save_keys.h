#pragma once
// Every key the game keeps in the settings store, with its type and the
// default a reader passes when the key was never written. This header is the
// only place a key is spelled: read and write them through game/progress/settings.h,
//
//   int best = readSetting(SaveKey::LevelStars, level);      // "level%dstar"
//   writeSetting(SaveKey::Music, false);
//   int maxForShop = readSetting(SaveKey::MaxLevelForShop);  // same key, default 0
//
// Where readers of one key pass different defaults, the other reader's form is
// a second constant made with `withFallback`, so the key still appears once.

#include <string>

template <typename T>
struct SettingKey {
  const char* name;
  T fallback;  // returned by a read when the key was never written

  constexpr SettingKey<T> withFallback(T other) const { return {name, other}; }
};

// A key with a number in it ("level%dstar"): the pattern holds exactly one %d.
template <typename T>
struct NumberedSettingKey {
  const char* pattern;
  T fallback;

  // The key of number N: the pattern with its %d replaced by N in decimal.
  std::string nameFor(int number) const {
    std::string name = pattern;
    const std::string::size_type at = name.find("%d");
    if (at != std::string::npos) name.replace(at, 2, std::to_string(number));
    return name;
  }
};

// A key whose default is a value of the moment (the local clock's): it has
// no default of its own, so it can only be read through `withCurrent`.
struct LocalClockKey {
  const char* name;

  constexpr SettingKey<int> withCurrent(int current) const { return {name, current}; }
};

namespace SaveKey {

// --- Progress and map -------------------------------------------------------
inline constexpr SettingKey<int> MaxLevel{"maxlevel", 1};  // highest level the player may start (at most 120)
inline constexpr SettingKey<int> MaxLevelForShop = MaxLevel.withFallback(0);  // the shop's unlock tests
inline constexpr SettingKey<int> TotalStars{"star", 0};                       // sum of the best stars of all levels
inline constexpr NumberedSettingKey<int> LevelStars{"level%dstar", 0};    // best stars of level N, 0 to 3; only grows
inline constexpr NumberedSettingKey<int> LevelScore{"level%dscore", 0};   // best score of level N; only grows
inline constexpr SettingKey<int> Navigation{"navigation", 1};             // level last started; the map returns to it
inline constexpr SettingKey<int> LevelsUnlocked{"UserGuobenciLevel", 0};  // write-only count of unlocks
inline constexpr SettingKey<float> LevelPos{"LevelPos", -1.0f};           // map scroll position; -1 = none

// --- Lives ------------------------------------------------------------------
inline constexpr SettingKey<int> Life{"life", 5};                  // current lives
inline constexpr SettingKey<int> LifeBare = Life.withFallback(0);  // level start, level-won dialog, map label
inline constexpr SettingKey<int> MaxLife{"maxlife", 5};            // maximum lives: 5, 8 or 10
inline constexpr SettingKey<int> MaxLifeForLifeSystem = MaxLife.withFallback(8);  // LifeSystem's own load
inline constexpr SettingKey<int> TimeNow{"timenow", 0};          // seconds counted towards the next life
inline constexpr SettingKey<bool> IsTimeOne{"istimeone", true};  // false while unlimited lives run
inline constexpr SettingKey<bool> IsFirstPlayGame{"isFirstPlayGame", true};
// Local time of the last save of the life clock. Their default is the current
// local value of each (a first run sees no time away), which no constant can
// hold: a reader must name it, `readSetting(SaveKey::ClockYear.withCurrent(now.year))`.
inline constexpr LocalClockKey ClockYear{"year"};
inline constexpr LocalClockKey ClockMonth{"month"};  // 1 to 12
inline constexpr LocalClockKey ClockDay{"day"};      // day of the month
inline constexpr LocalClockKey ClockHour{"hour"};
inline constexpr LocalClockKey ClockMinute{"min"};
inline constexpr LocalClockKey ClockSecond{"second"};
inline constexpr SettingKey<int> LivesSpent{"userConjianLife", 0};  // write-only: lives spent plus levels won

// --- Daily check-in ---------------------------------------------------------
inline constexpr SettingKey<int> RewardSerialDay{"Daily_Reward_Serial_Day", 0};      // 0 to 7
inline constexpr SettingKey<int> RewardLastDate{"Daily_Reward_Last_Date", 1000000};  // year*1000+day; 1000000 = never
inline constexpr SettingKey<bool> ShowDayLoad{"showDayLoad", true};  // the check-in may still pop up this run
inline constexpr SettingKey<int> RewardDay{"Reward_day", -100};      // 0-based day of year of the last visit
inline constexpr SettingKey<int> ContinueTime{"Continue_Time", 0};   // consecutive visits, modulo 25
inline constexpr SettingKey<bool> GetTodayReward{"GetTodayReward", false};

// --- Star rewards -----------------------------------------------------------
inline constexpr SettingKey<int> NextStarTier{"lingquxingxignjige", 1};  // 1 to 12; 13 once all are claimed

// --- Inventory (GoldPropSystem) ---------------------------------------------
inline constexpr SettingKey<int> Gold{"User_goldNumber", 100};
inline constexpr SettingKey<int> Hammer{"User_hammerNumber", 3};
inline constexpr SettingKey<int> Wand{"User_magicwandNumber", 3};
inline constexpr SettingKey<int> Jar{"User_CollectNumber", 3};
inline constexpr SettingKey<int> Torch{"User_gamecatalystNumber", 3};
inline constexpr SettingKey<int> Potions{"User_potionsNumber", 3};
inline constexpr SettingKey<int> Bomb{"User_bombNumber", 3};
inline constexpr SettingKey<int> Cross{"User_CrossProwerNumber", 3};
inline constexpr SettingKey<int> LifeBottle{"User_LifeBottleNumber", 0};
inline constexpr SettingKey<int> LifeHeart{"User_LifeXin", 0};  // the backpack's one-life item

// --- Daily counters (DailyTaskSystem) ---------------------------------------
inline constexpr SettingKey<int> Today{"Today", -1};  // day of the year the counters belong to
inline constexpr SettingKey<int> StarsToday{"Today_GetStarNumber", 0};
inline constexpr SettingKey<int> ColorJewelsToday{"Today_GetColorJewelNumber", 0};
inline constexpr SettingKey<int> JarUsesToday{"Today_UsePropCollectNumber", 0};
inline constexpr SettingKey<int> WandUsesToday{"Today_UsePropMagicWandNumber", 0};
inline constexpr SettingKey<int> BombUsesToday{"Today_UseMapBombNumber", 0};
inline constexpr SettingKey<int> TorchUsesToday{"Today_UseGameCatalystNumber", 0};

// --- Offers, rating and settings --------------------------------------------
inline constexpr SettingKey<bool> FirstBuySuperSell{"FirstBuySuperSell", false};  // gift pack bought
inline constexpr SettingKey<bool> Comment{"comment", false};                      // the player went to rate the game
inline constexpr SettingKey<bool> Music{"music", true};
inline constexpr SettingKey<bool> Sound{"sound", true};

// --- First-time and tutorial flags ------------------------------------------
inline constexpr SettingKey<bool> IsOneComeOn1Level{"isOneComeOn1Level", true};  // first start goes into level 1
inline constexpr SettingKey<bool> IsNewUser{"isNewUser", false};                 // write-only
inline constexpr SettingKey<bool> IsHaveLevelGuideOneNew{"isHaveLevelGuideOneNew", true};
inline constexpr NumberedSettingKey<bool> ShowTip{"showTip%d", false};              // tip of level N shown
inline constexpr NumberedSettingKey<bool> BoosterTipPending{"tip212223_%d", true};  // N = 21, 22, 23
inline constexpr SettingKey<bool> AlreadyUsePotions{"AlreadyUserOnePorp", false};
inline constexpr SettingKey<bool> AlreadyUseBomb{"AlreadyUserTwoPorp", false};
inline constexpr SettingKey<bool> AlreadyUseCross{"AlreadyUserTherePorp", false};
inline constexpr SettingKey<bool> SelectedPotions{"YOrNUser1", false};  // write-only
inline constexpr SettingKey<bool> SelectedBomb{"YOrNUser2", false};     // write-only
inline constexpr SettingKey<bool> SelectedCross{"YOrNUser3", false};    // write-only
inline constexpr SettingKey<bool> IsOneQuXiao{"isonequxiao", true};     // first thief removal is free

}  // namespace SaveKey
