#pragma once
// Helpers for the bridge tests: records what the game sends to the host and
// compares messages as JSON values (member order free).
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/vm/host_vm.h"

namespace bridge_test {

// Captures every outgoing host call while alive; the stand-in host it
// installs finds "RecieveCppMessage" only.
class SentMessages : public engine::vm::StandInHost {
 public:
  SentMessages() {
    previous_ = engine::vm::standInHost();
    engine::vm::setStandInHost(this);
  }
  ~SentMessages() override { engine::vm::setStandInHost(previous_); }

  bool callStatic(const std::string& method, const std::string& signature, const std::string& argument) override {
    if (method != "RecieveCppMessage" || signature != "(Ljava/lang/String;)V") return false;
    texts.push_back(argument);
    return true;
  }

  std::vector<std::string> texts;

 private:
  engine::vm::StandInHost* previous_ = nullptr;
};

inline rapidjson::Document parse(const std::string& text) {
  rapidjson::Document d;
  d.Parse(text.c_str());
  return d;
}

// True when both texts are JSON and equal as values (object members in any order).
inline bool sameJson(const std::string& a, const std::string& b) {
  rapidjson::Document da = parse(a), db = parse(b);
  return !da.HasParseError() && !db.HasParseError() && da == db;
}

}  // namespace bridge_test
