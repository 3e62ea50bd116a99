#pragma once
// The reward of a gold video watched from an end-of-level dialog: a coin
// grows in the middle of the screen and flies to the play screen's gold
// counter at the top left, then 5 gold are added and saved. (The map's and
// the economy dialogs' flight, to the map's counter: economy_show.h.)
#include <functional>
#include <string>

#include "engine/core/node.h"

// Plays the flight over `dialog` (touches are blocked meanwhile), sends the
// event ("bonus", bonusText) as it starts, and when the coin has arrived adds
// the gold, saves the inventory and runs `done`.
void flyEndVideoGold(engine::Node* dialog, const std::string& bonusText, std::function<void()> done);

// The gold a watched end-of-level video gives.
inline constexpr int kVideoGold = 5;
