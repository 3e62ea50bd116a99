// The JNI half of the bridge to the host VM. Compiled into the shared library
// a JVM loads (host/CMakeLists.txt defines ALLOTMENT_WITH_JNI and puts the
// JDK's headers on the path); in every other build this file is empty and the
// stand-in host of host_vm.h takes the JVM's place.
#ifdef ALLOTMENT_WITH_JNI

#include <jni.h>

#include <string>

#include "engine/core/log.h"
#include "engine/vm/host_vm.h"
#include "engine/vm/utf16.h"

namespace {

JavaVM* g_vm = nullptr;
jclass g_bridgeClass = nullptr;  // global reference, held from load to unload

// A native thread we attached stays attached until it ends; this detaches it
// then, so the VM does not keep a dead thread.
struct AttachedThread {
  bool attachedByUs = false;
  ~AttachedThread() {
    if (attachedByUs && g_vm) g_vm->DetachCurrentThread();
  }
};

JNIEnv* currentEnv() {
  if (!g_vm) return nullptr;
  JNIEnv* env = nullptr;
  const jint state = g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (state == JNI_OK) return env;
  if (state != JNI_EDETACHED) return nullptr;
  thread_local AttachedThread attached;
  if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  attached.attachedByUs = true;
  return env;
}

jstring toJavaString(JNIEnv* env, const std::string& text) {
  const std::u16string units = engine::vm::utf8ToUtf16(text);
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string fromJavaString(JNIEnv* env, jstring text) {
  if (!text) return std::string();
  const jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<size_t>(length), u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  return engine::vm::utf16ToUtf8(units.data(), units.size());
}

// Finds the static method on the bridge class and calls it with one string.
// A missing method is not an error of ours: the call is dropped.
bool callStaticWithString(const std::string& method, const std::string& signature, const std::string& argument) {
  JNIEnv* env = currentEnv();
  if (!env || !g_bridgeClass) return false;
  jmethodID id = env->GetStaticMethodID(g_bridgeClass, method.c_str(), signature.c_str());
  if (!id) {
    env->ExceptionClear();  // NoSuchMethodError must not stay pending
    return false;
  }
  jstring value = toJavaString(env, argument);
  if (!value) {
    env->ExceptionClear();
    return false;
  }
  env->CallStaticVoidMethod(g_bridgeClass, id, value);
  if (env->ExceptionCheck()) {
    // The host threw; leave the VM usable for the next call.
    engine::log::error("host bridge: %s threw an exception", method.c_str());
    env->ExceptionDescribe();
    env->ExceptionClear();
  }
  env->DeleteLocalRef(value);
  return true;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  g_vm = vm;
  jclass found = env->FindClass(engine::vm::kHostBridgeClass);
  if (found) {
    g_bridgeClass = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
  } else {
    env->ExceptionClear();
    engine::log::error("host bridge: class %s not found; messages to the host are dropped",
                       engine::vm::kHostBridgeClass);
  }
  engine::vm::setJvmCall(&callStaticWithString);
  return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* /*reserved*/) {
  engine::vm::setJvmCall(nullptr);
  JNIEnv* env = nullptr;
  if (g_bridgeClass && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
    env->DeleteGlobalRef(g_bridgeClass);
  }
  g_bridgeClass = nullptr;
  g_vm = nullptr;
}

// static native void CPPNativeCallHandler(String message) of the host's
// bridge class. The host calls it on the game's main thread.
extern "C" JNIEXPORT void JNICALL Java_org_allotment_host_Bridge_CPPNativeCallHandler(JNIEnv* env, jclass /*bridge*/,
                                                                                      jstring message) {
  const std::string text = fromJavaString(env, message);
  try {
    engine::vm::deliverFromHost(text);
  } catch (...) {
    // A C++ exception must never unwind through the VM's frames.
    engine::log::error("host bridge: a host message could not be handled");
  }
}

#endif  // ALLOTMENT_WITH_JNI
