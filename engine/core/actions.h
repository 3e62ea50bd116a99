// Every action class in one include.
#pragma once

#include "engine/core/action.h"
#include "engine/core/action_compose.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_manager.h"
#include "engine/core/action_tween.h"
#include "engine/core/animation.h"
