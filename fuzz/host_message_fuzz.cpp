// Fuzz target for the receiving path: any text a host could send goes
// through the receiving steps (jansson, the registry) into the three answer
// call-backs (RapidJSON with its depth cap), and straight into the answer
// parser for each kind. Nothing may crash, leak, overflow the stack or read
// out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/bridge/ndk_helper.h"
#include "game/bridge/sdk_api.h"

namespace {

// The answers arrive here; what matters is that they arrive without harm.
class FuzzApi : public SDKApi {
 public:
  void getVideoResult(const std::string& sku, int code) override { sink += sku.size() + code; }
  void getBuyResult(int sku, int code) override { sink += sku + code; }
  void getRewardResult(const std::string& sku, int code) override { sink += sku.size() + code; }
  size_t sink = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static FuzzApi api;  // registers the answer call-backs once
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  HandleHostMessage(text);
  for (const char* answer : {"VideoCallBack", "BuyCallBack", "hasReward"}) parseHostAnswer(text, answer);
  return 0;
}
