/*
 * Runs RapidJSON's streaming reader over a text to learn whether it holds a valid value, where
 * that value ends and what is wrong, without building a document. The nesting count lives in the
 * handler, which stops the reader by returning false.
 */
#include "game/sim/json_check.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace sim {
namespace {

// Accepts every value and counts how deep objects and arrays nest.
struct DepthCounter : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DepthCounter> {
  int depth = 0;
  bool tooDeep = false;
  bool Default() { return true; }
  bool StartObject() { return enter(); }
  bool EndObject(rapidjson::SizeType) { return leave(); }
  bool StartArray() { return enter(); }
  bool EndArray(rapidjson::SizeType) { return leave(); }
  bool enter() {
    // The 64th open bracket passes; the 65th returns false, which ends the parse at once.
    if (++depth > kScriptJsonDepthCap) tooDeep = true;
    return !tooDeep;
  }
  bool leave() {
    --depth;
    return true;
  }
};

template <unsigned Flags>
JsonCheck run(const std::string& text) {
  JsonCheck check;
  rapidjson::StringStream stream(text.c_str());
  DepthCounter counter;
  rapidjson::Reader reader;
  rapidjson::ParseResult result = reader.Parse<Flags | rapidjson::kParseIterativeFlag>(stream, counter);
  check.end = stream.Tell();
  // Asked first: the handler's stop also makes result an error, which would otherwise be reported
  // as bad JSON.
  if (counter.tooDeep) {
    check.why = "JSON nested deeper than " + std::to_string(kScriptJsonDepthCap) + " levels";
  } else if (!result) {
    check.why =
        "bad JSON at offset " + std::to_string(result.Offset()) + ": " + rapidjson::GetParseError_En(result.Code());
  } else {
    check.ok = true;
  }
  return check;
}

}  // namespace

JsonCheck checkJsonValue(const std::string& text, bool stopAtEnd) {
  return stopAtEnd ? run<rapidjson::kParseStopWhenDoneFlag>(text) : run<rapidjson::kParseDefaultFlags>(text);
}

}  // namespace sim
