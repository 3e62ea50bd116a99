/*
 * Answers the game's host calls inside the process. callStatic parses an outgoing message, picks a
 * configured mode by its "type", builds the reply and leaves it with the scheduler, which later
 * passes it to engine::vm::deliverFromHost. One static pointer owns the host: install creates it
 * or swaps its options, and uninstall detaches it from the engine and cancels its timers before
 * destroying it. The option parser only fills the DesktopHostOptions that install takes.
 */
#include "game/bridge/desktop_host.h"

#include <jansson.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/director.h"
#include "engine/core/scheduler.h"

namespace {

struct JsonRelease {
  void operator()(json_t* value) const { json_decref(value); }
};
using JsonPtr = std::unique_ptr<json_t, JsonRelease>;

// A missing key, a value that is not a string and an empty string all come back as empty text, so
// callers have one case to test.
std::string memberText(const json_t* object, const char* key) {
  const json_t* value = json_object_get(object, key);
  return json_is_string(value) ? std::string(json_string_value(value), json_string_length(value)) : std::string();
}

// The whole answer message, as the real host sends it.
std::string answerMessage(const std::string& method, int code, json_t* sku) {
  // The "o" takes over the caller's reference to sku, which the caller must not release
  // afterwards. Method BuyCallBack with code 1 and product 7 gives calling_method_params
  // {"BuyCallBack":{"resultCode":1,"sku":7}}, the nesting parseHostAnswer walks.
  JsonPtr root(json_pack("{s:s, s:s%, s:{s%:{s:i, s:o}}}", "to_group", "Ads_Group", "calling_method_name",
                         method.data(), method.size(), "calling_method_params", method.data(), method.size(),
                         "resultCode", code, "sku", sku));
  if (!root) return std::string();
  std::unique_ptr<char, decltype(&free)> text(json_dumps(root.get(), JSON_COMPACT | JSON_ENSURE_ASCII), &free);
  return text ? std::string(text.get()) : std::string();
}

// A product number as the game writes it: decimal, nothing else.
int productNumber(const std::string& text) {
  // strtol would turn empty text into 0 and leave end on the terminator, which looks like a good
  // number.
  if (text.empty()) return -1;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // "12x" stops at the x and gives -1. The range test matters where long is wider than int,
  // because the cast below would change the value.
  if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return -1;
  return static_cast<int>(value);
}

std::unique_ptr<DesktopHost>& installed() {
  static std::unique_ptr<DesktopHost> host;
  return host;
}

}  // namespace

bool parseHostAnswerMode(const std::string& text, HostAnswerMode& mode) {
  if (text == "yes")
    mode = HostAnswerMode::Yes;
  else if (text == "no")
    mode = HostAnswerMode::No;
  else if (text == "never")
    mode = HostAnswerMode::Never;
  else
    return false;
  return true;
}

int parseDesktopHostArgument(int argc, const char* const* argv, int i, DesktopHostOptions& options,
                             std::string& error) {
  if (i < 0 || i >= argc || !argv[i]) return 0;
  const std::string arg = argv[i];
  struct Option {
    const char* name;
    HostAnswerMode DesktopHostOptions::*mode;
  };
  static const Option kOptions[] = {{"--host-reward", &DesktopHostOptions::reward},
                                    {"--host-video", &DesktopHostOptions::video},
                                    {"--host-purchase", &DesktopHostOptions::purchase}};
  for (const Option& option : kOptions) {
    const std::string name = option.name;
    std::string value;
    int used = 0;
    if (arg == name) {
      if (i + 1 >= argc || !argv[i + 1]) {
        error = name + " needs a value: yes, no or never";
        return -1;
      }
      value = argv[i + 1];
      used = 2;
    } else if (arg.compare(0, name.size() + 1, name + "=") == 0) {
      // "--host-video" has 12 characters, so 13 are compared to include the "=", and in
      // "--host-video=no" the value starts at index 13.
      value = arg.substr(name.size() + 1);
      used = 1;
    } else {
      continue;
    }
    if (!parseHostAnswerMode(value, options.*option.mode)) {
      error = name + ": '" + value + "' is not one of yes, no, never";
      return -1;
    }
    return used;
  }
  return 0;
}

DesktopHost* DesktopHost::install(const DesktopHostOptions& options) {
  std::unique_ptr<DesktopHost>& host = installed();
  if (!host) host.reset(new DesktopHost());
  // A second install keeps the host, its count and the answers already waiting; those were built
  // under the earlier options.
  host->options_ = options;
  engine::vm::setStandInHost(host.get());
  return host.get();
}

void DesktopHost::uninstall() {
  std::unique_ptr<DesktopHost>& host = installed();
  if (!host) return;
  if (engine::vm::standInHost() == host.get()) engine::vm::setStandInHost(nullptr);
  host->cancelAnswers();
  host.reset();
}

// At program end the scheduler may already be gone: the destructor leaves it
// alone (the answers it holds only carry their text).
DesktopHost::~DesktopHost() = default;

bool DesktopHost::callStatic(const std::string& method, const std::string& signature, const std::string& argument) {
  // False means this host has no such method. Past this line the result is true, even for a
  // message that is unreadable or gets no answer.
  if (method != "RecieveCppMessage" || signature != "(Ljava/lang/String;)V") return false;
  ++received_;
  JsonPtr root(json_loadb(argument.data(), argument.size(), 0, nullptr));
  if (!json_is_object(root.get())) return true;
  if (memberText(root.get(), "calling_method_name") != "sendAdActions") return true;
  const json_t* params = json_object_get(root.get(), "calling_method_params");
  if (!json_is_object(params)) return true;

  const std::string type = memberText(params, "type");
  const std::string eventcode = memberText(params, "eventcode");
  std::string answer = memberText(params, "to_be_called");
  HostAnswerMode mode = HostAnswerMode::Never;
  float delay = 0.0f;
  json_t* sku = nullptr;
  if (type == "Reward") {
    mode = options_.reward;
    if (answer.empty()) answer = "hasReward";
    sku = json_stringn(eventcode.data(), eventcode.size());
  } else if (type == "Video") {
    mode = options_.video;
    if (answer.empty()) answer = "VideoCallBack";
    delay = kVideoSeconds;
    sku = json_stringn(eventcode.data(), eventcode.size());
  } else if (type == "Buy") {
    mode = options_.purchase;
    if (answer.empty()) answer = "BuyCallBack";
    // The sku must be an integer here and a string in the other branches, since parseHostAnswer
    // refuses the wrong kind.
    sku = json_integer(productNumber(eventcode));
  } else {
    return true;  // interstitials, banners, "EXIT", "RATE": shown by nobody here
  }
  if (mode == HostAnswerMode::Never) {
    // answerMessage would have taken over this reference; with no answer to build, it is released
    // here.
    json_decref(sku);
    return true;
  }
  // jansson returns null for an eventcode that is not valid UTF-8. A JSON null then goes out as
  // sku, and parseHostAnswer reads that answer as code -1.
  answerLater(delay, answerMessage(answer, mode == HostAnswerMode::Yes ? 1 : 0, sku ? sku : json_null()));
  return true;
}

void DesktopHost::answerLater(float delay, std::string message) {
  if (message.empty()) return;
  // The counter gives waiting answers distinct keys (host_answer_1, host_answer_2), as they share
  // this host as their target.
  const std::string key = "host_answer_" + std::to_string(++answerSeq_);
  // Through the scheduler: the answer arrives on the main thread, never inside
  // the call that asked.
  engine::Director::getInstance()->getScheduler()->scheduleOnce(
      [message](float) { engine::vm::deliverFromHost(message); }, this, delay, false, key);
}

void DesktopHost::cancelAnswers() { engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }
