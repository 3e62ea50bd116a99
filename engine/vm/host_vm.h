#pragma once
// The engine's bridge to the host application's virtual machine.
//
// Game -> host: callHostStatic() calls a static method of the host's bridge
// class with one string argument. Inside a JVM (the library was loaded by
// one, see jni_bridge.cpp) the call goes through JNI; otherwise an in-process
// stand-in host installed with setStandInHost() receives it; with neither the
// call finds no method and returns false.
//
// Host -> game: the host calls the exported native method of its bridge class
// (or a stand-in calls deliverFromHost()); the text goes to the one handler the
// game installed with setMessageHandler(). Messages must arrive on the main
// thread; nothing here locks or switches threads.
//
// Example:
//   engine::vm::setMessageHandler(&onHostMessage);
//   bool sent = engine::vm::callHostStatic("RecieveCppMessage",
//                                         "(Ljava/lang/String;)V", text);
#include <functional>
#include <string>

namespace engine::vm {

// The host's bridge class, in the slash form JNI looks classes up by. The
// exported native entry point is named after it
// (Java_org_allotment_host_Bridge_CPPNativeCallHandler).
inline constexpr const char* kHostBridgeClass = "org/allotment/host/Bridge";

// A host living in this process (the desktop window, the headless driver,
// tests). It answers through deliverFromHost(), on the main thread.
class StandInHost {
 public:
  virtual ~StandInHost() = default;
  // Same contract as callHostStatic(): false when there is no such method.
  virtual bool callStatic(const std::string& method, const std::string& signature, const std::string& argument) = 0;
};

// Installs (or, with nullptr, removes) the stand-in. Not owned. A JVM, when
// present, takes precedence.
void setStandInHost(StandInHost* host);
StandInHost* standInHost();

// Looks up the static method `method` with `signature` on the host's bridge
// class and calls it with `argument`. Returns false when no host, no class or
// no such method was found (the call is then dropped). Every call is first
// shown to the call observer, found or not.
bool callHostStatic(const std::string& method, const std::string& signature, const std::string& argument);

// One process-wide observer of every outgoing call (the headless driver traces
// them). Empty function to remove.
using CallObserver = std::function<void(const std::string& method, const std::string& argument)>;
void setCallObserver(CallObserver observer);

// The game's receiver of host messages; a plain function so it can be set
// before anything else is constructed. nullptr to remove.
using MessageHandler = void (*)(const std::string& text);
void setMessageHandler(MessageHandler handler);

// Hands one message from the host to the game's handler (ignored without
// one). Main thread only.
void deliverFromHost(const std::string& text);

// One process-wide observer of every message handed to the game, whoever
// sent it (the JVM, the stand-in host, a script); it sees the text before
// the game does. Empty function to remove.
using DeliveryObserver = std::function<void(const std::string& text)>;
void setDeliveryObserver(DeliveryObserver observer);

// True while a JVM is attached to this library (JNI_OnLoad ran).
bool jvmPresent();

// --- used by the JNI half only ---------------------------------------------
// The JVM's way of calling a static method, installed by JNI_OnLoad.
using JvmCall = bool (*)(const std::string& method, const std::string& signature, const std::string& argument);
void setJvmCall(JvmCall call);

}  // namespace engine::vm
