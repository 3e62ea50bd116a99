#pragma once
// Log lines of the resource, store and audio services. A missing picture or
// sound is reported once per name, however often the game asks for it.
#include <string>

namespace engine {

void resLog(const std::string& message);
// Logs message the first time key is seen; returns whether it logged.
bool resLogOnce(const std::string& key, const std::string& message);
// Forgets which keys were logged (tests).
void resLogResetOnce();

}  // namespace engine
