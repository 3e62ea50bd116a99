#pragma once
// The life clock: lives come back one every 5 minutes up to the maximum,
// also while the game is away, and a bought two-hour period gives unlimited
// lives. The life count itself lives only in the settings store ("life");
// this object keeps the clock and writes the count through the store.
//
//   LifeSystem* lives = LifeSystem::getInstance();   // loads, catches up, ticks
//   lives->addLife(-1);                              // a level started
//   label->setString(lives->countText());            // "5", or "&" while unlimited
//   timer->setString(lives->timerText());            // "04:59", "F", "119:59"
//
// One instance, an engine node that is never added to a scene: it ticks on
// the director's scheduler once a second while the frame loop runs (so not
// in the background), and lives until the program ends. Main thread only.
//
// Lives never leave 0..maxLife through this class whatever the clock does:
// every absence of two days or more, any move of the clock backwards within
// a day, and any date it cannot count across gives full lives (a refill).
#include <string>

#include "engine/core/node.h"

class LifeSystem : public engine::Node {
 public:
  static constexpr int kLifePeriod = 300;        // seconds per regenerated life
  static constexpr int kUnlimitedPeriod = 7200;  // seconds of unlimited lives

  bool regenerating = true;  // false while the unlimited period runs ("istimeone")
  int secondsCounted = 0;    // towards the next life, or of the unlimited period used ("timenow")
  int lifePeriod = kLifePeriod;
  int unlimitedPeriod = kUnlimitedPeriod;
  int maxLife = 8;  // the cap of regeneration and addLife

  // Creates the instance on first use: loads the clock, catches up on the
  // time away and starts the tick.
  static LifeSystem* getInstance();

  int getLife() const;  // "life", default 5
  int getMaxLife() const { return maxLife; }
  // "life" = min(max(life + n, 0), maxLife); n may be negative.
  void addLife(int n);
  // maxLife and "maxlife" both become n (the 10-lives offer).
  void setMaxLife(int n);
  // Starts the unlimited period from its beginning.
  void setTwoHour();
  // The count towards the next life starts again.
  void setTimeNow();

  bool init() override;  // the engine's init: initTime
  void initTime();
  // Credits the time since the clock was last saved (at start, at every
  // return to the foreground) and saves the clock at the current time.
  void timeAndTime();
  // Saves the clock at the current time (the application goes to the
  // background or ends); the inventory save that follows flushes it.
  void setEndTime();
  // One second of the clock.
  void updata(float dt);

  // What the lives counter shows: "life" as "%d", or "&" while unlimited.
  std::string countText() const;
  // What the timer next to it shows: the time left to the next life as
  // "%02d:%02d", "F" when nothing is counting; while unlimited the time left
  // of the period ("00:00" when it has not started counting).
  std::string timerText() const;

  // A new process in the same run (the headless driver's restart): the clock
  // loads again from the store as at the first use, and ticks again.
  void reloadForNewRun();
  // The tick runs (a reset director forgets it).
  void ensureTicking();

 private:
  LifeSystem() = default;
  void loadClock();
  void refill();
  void saveClock();
};
