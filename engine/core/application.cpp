/*
 * Hands window titles to one shared, replaceable call-back.
 */
#include "engine/core/application.h"

#include <utility>

namespace engine {

namespace {
std::function<void(const std::string&)>& titleShower() {
  // Built on the first call, so usable during static initialisation.
  static std::function<void(const std::string&)> show;
  return show;
}
}  // namespace

void setWindowTitle(const std::string& title) {
  if (titleShower()) titleShower()(title);
}

// Titles set earlier are not replayed.
void setWindowTitleShower(std::function<void(const std::string&)> show) { titleShower() = std::move(show); }

}  // namespace engine
