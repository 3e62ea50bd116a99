#include "engine/vm/host_vm.h"

namespace engine::vm {
namespace {

// Plain pointers are constant-initialised, so a JNI_OnLoad or a static
// registrar running before main finds them ready.
StandInHost* g_standIn = nullptr;
MessageHandler g_handler = nullptr;
JvmCall g_jvmCall = nullptr;

CallObserver& observer() {
  static CallObserver instance;
  return instance;
}

DeliveryObserver& deliveryObserver() {
  static DeliveryObserver instance;
  return instance;
}

}  // namespace

void setStandInHost(StandInHost* host) { g_standIn = host; }
StandInHost* standInHost() { return g_standIn; }

void setCallObserver(CallObserver callObserver) { observer() = std::move(callObserver); }

bool callHostStatic(const std::string& method, const std::string& signature, const std::string& argument) {
  if (observer()) {
    CallObserver watching = observer();  // the observer may replace itself
    watching(method, argument);
  }
  if (g_jvmCall) return g_jvmCall(method, signature, argument);
  if (g_standIn) return g_standIn->callStatic(method, signature, argument);
  return false;
}

void setMessageHandler(MessageHandler handler) { g_handler = handler; }

void setDeliveryObserver(DeliveryObserver observer) { deliveryObserver() = std::move(observer); }

void deliverFromHost(const std::string& text) {
  if (deliveryObserver()) {
    DeliveryObserver watching = deliveryObserver();
    watching(text);
  }
  // Read after the observer has run, so a handler the observer installs receives this very text.
  if (g_handler) g_handler(text);
}

bool jvmPresent() { return g_jvmCall != nullptr; }

void setJvmCall(JvmCall call) { g_jvmCall = call; }

}  // namespace engine::vm
