#include "game/tutorial/help.h"

engine::Layer* Help::create() { return ModalPlaceholder::create("main_help.png"); }  // completed by the help-screen task
