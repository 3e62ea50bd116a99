// Shared set-up of the engine core tests: a fresh Director at time 0 with a
// running scene, and a trace that call-backs write into.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setSilenced(true);
    engine::Director::getInstance()->reset();
    scene = engine::Scene::create();
    director()->runWithScene(scene);
  }
  void TearDown() override {
    director()->reset();
    engine::log::setSilenced(false);
  }

  static engine::Director* director() { return engine::Director::getInstance(); }
  // "label@micros", the format every trace in these tests uses.
  void note(const std::string& label) { trace.push_back(label + "@" + std::to_string(director()->nowMicros())); }
  engine::Node* addNode(engine::Node* parent = nullptr) {
    engine::Node* n = engine::Node::create();
    (parent ? parent : scene)->addChild(n);
    return n;
  }

  engine::Scene* scene = nullptr;
  std::vector<std::string> trace;
};

}  // namespace enginetest
