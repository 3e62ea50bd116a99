#include "game/tutorial/help.h"

engine::Layer* Help::create() { return ModalPlaceholder::create("main_help.png", "Help"); }  // completed by the help-screen task
