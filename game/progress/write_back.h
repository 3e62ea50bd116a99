#pragma once
// The moments at which the player's state in memory is written back to the
// settings store. The window's focus and close hooks and the headless
// driver's "background", "foreground" and "restart" commands call these; all
// run on the main thread.
//
//   entering the background   life clock end time, inventory, daily counters,
//                             check-in visits; then the frame loop stops
//   returning                 lives regained meanwhile are credited; the
//                             frame loop runs again
//   end of the application    life clock end time (twice, around freeing the
//                             level tables), then the same three saves
//   start of the application  lives regained while closed are credited, and
//                             the inventory and daily counters load (the day
//                             test sees the starting date); call it after the
//                             window is set up, before the first scene runs

void progressEnterBackground();
void progressEnterForeground();
void progressApplicationEnd();
void progressApplicationStart();

// Reloads every saved singleton from the store, as a new start of the
// application would find it (the headless driver's "restart", after it has
// reopened the store). The daily counters make their day test again.
void progressReloadAfterRestart();
