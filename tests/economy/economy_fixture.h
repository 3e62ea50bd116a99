#pragma once
// The economy dialogs headless: the shipped content, a fresh settings store,
// the local clock at a chosen date, a bare scene to open dialogs on, every
// host message and sound recorded, and buttons pressed by name as a finger
// would (the driver's `press`).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "engine/core/scene.h"

class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The local clock at noon of that day, moving with virtual time.
  void setDate(int year, int month, int day);
  // Opens a dialog on the scene's layer (the map stands in as a plain layer).
  template <class T>
  T* show(T* dialog, int z = 100) {
    layer->addChild(dialog, z);
    advance(1.0 / 60);
    return dialog;
  }
  // A full touch on the pressable button of that name; false (and a test
  // failure) when there is none or something above it takes the touch.
  bool press(const std::string& name, int index = 0);
  bool canPress(const std::string& name) const;
  void advance(double seconds);
  // The process dies and starts again: only what was flushed survives, and
  // the saved singletons load anew.
  void restart();
  // A "BuyCallBack" or "hasReward"/"VideoCallBack" answer from the host.
  static void buyAnswer(int product, int code);
  static void rewardAnswer(int code);
  static void videoAnswer(int code);

  // The purchase requests sent so far, as their product numbers.
  std::vector<int> buyRequests() const;
  // Analytics events sent since the last call, as "name=value".
  std::vector<std::string> takeEvents();
  bool sent(const std::string& event);  // among takeEvents()

  int gold() const;

  engine::Scene* scene = nullptr;
  engine::Layer* layer = nullptr;  // stands for the map layer
  std::vector<std::string> hostTexts;
  std::vector<std::string> events;
  std::vector<std::string> sounds;
  std::string storePath;
};
