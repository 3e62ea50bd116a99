#include "game/tutorial/help.h"

engine::Layer* Help::create() { return ModalPlaceholder::create("main_help.png", "Help"); }  // not built yet: the help screen
