// A level written into a fresh folder and opened headless for a benchmark:
// seeded, silent, in front of the shipped content, past any start reshuffle.
// The folder goes with it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/res/file_utils.h"
#include "game/app/audio_system.h"
#include "game/board/check_point_scene.h"
#include "game/board/level_open.h"

struct BenchLevel {
  // `dir` holds the level table and "level1.tmx".
  explicit BenchLevel(std::string written) : dir(std::move(written)) {
    engine::log::setSilenced(true);
    AudioSystem::sound = false;
    engine::Director::getInstance()->reset();
    engine::randomSeed(42);
    engine::FileUtils::instance().setContentRoots({dir, engine::FileUtils::defaultContentRoot()});
    CheckPointScene::reloadLevels();
    opened = openLevel(1);
    if (!opened.ok()) std::abort();
    engine::Director::getInstance()->advance(2.0);  // past a start reshuffle
  }
  ~BenchLevel() {
    opened = OpenedLevel();
    engine::Director::getInstance()->reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  BenchLevel(const BenchLevel&) = delete;
  BenchLevel& operator=(const BenchLevel&) = delete;

  std::string dir;
  OpenedLevel opened;
};
