// Test-only natives of the Java class JvmProbe: they let the JVM test look into the core that the
// host library holds (the queued events, the pending bytes), register commands and drive the
// core's calls to the host. This library links the host library itself, so both share one core.
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "core/EventManager.h"
#include "core/FunctionFactory.h"
#include "core/GameConfig.h"
#include "core/GameEvent.h"
#include "core/NetworkManager.h"
#include "core/Platform.h"
#include "core/RandomAdFunction.h"
#include "app/jni/JniStrings.h"

namespace {

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 0x0F];
  }
  return out;
}

// "local <kind> <body as hex>", "master <kind> <envelope as hex>" or "room <kind> <envelope as hex>".
std::string describe(const GameEvent& event) {
  switch (event.getGameEventType()) {
    case kEventMaster:
      return "master " + std::to_string(event.getMasterMessage()->messagetype()) + " " +
             hex(event.getMasterMessage()->SerializePartialAsString());
    case kEventRoom:
      return "room " + std::to_string(event.getRoomMessage()->messagetype()) + " " +
             hex(event.getRoomMessage()->SerializePartialAsString());
    case kEventLocal:
      return "local " + std::to_string(event.getGameMessage()->getMessageType()) + " " +
             hex(event.getGameMessage()->getMessageBody());
  }
  return "?";
}

// Answers a fixed text, whatever the arguments.
class FixedAnswer : public fn::Function {
 public:
  explicit FixedAnswer(std::string answer) : m_sAnswer(std::move(answer)) {}
  std::string invoke(std::string) override { return m_sAnswer; }

 private:
  std::string m_sAnswer;
};

}  // namespace

extern "C" {

JNIEXPORT jobjectArray JNICALL Java_JvmProbe_takeEvents(JNIEnv* env, jclass) {
  std::vector<std::string> seen;
  while (GameEvent* event = EventManager::sharedEventManager()->out()) {
    seen.push_back(describe(*event));
    delete event;
  }
  jclass stringClass = env->FindClass("java/lang/String");
  jobjectArray out = env->NewObjectArray(static_cast<jsize>(seen.size()), stringClass, nullptr);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    jstring text = string2jstring(env, seen[i]);
    env->SetObjectArrayElement(out, static_cast<jsize>(i), text);
    env->DeleteLocalRef(text);
  }
  env->DeleteLocalRef(stringClass);
  return out;
}

JNIEXPORT jint JNICALL Java_JvmProbe_pendingMaster(JNIEnv*, jclass) {
  return static_cast<jint>(NetworkManager::sharedNetworkManager()->getMasterPendingSize());
}

JNIEXPORT jint JNICALL Java_JvmProbe_pendingRoom(JNIEnv*, jclass) {
  return static_cast<jint>(NetworkManager::sharedNetworkManager()->getRoomPendingSize());
}

JNIEXPORT jstring JNICALL Java_JvmProbe_invoke(JNIEnv* env, jclass, jstring name, jstring args) {
  return string2jstring(env, fn::FunctionFactory::getInstance()->invoke(jstring2string(env, name),
                                                                        jstring2string(env, args)));
}

JNIEXPORT void JNICALL Java_JvmProbe_addAnswer(JNIEnv* env, jclass, jstring name, jstring answer) {
  fn::FunctionFactory::getInstance()->addFunction(jstring2string(env, name),
                                                  new FixedAnswer(jstring2string(env, answer)));
}

JNIEXPORT void JNICALL Java_JvmProbe_addRandomAd(JNIEnv* env, jclass, jstring name, jstring text) {
  fn::FunctionFactory::getInstance()->addFunction(jstring2string(env, name),
                                                  new RandomAdFunction(jstring2string(env, text)));
}

JNIEXPORT void JNICALL Java_JvmProbe_clearCommands(JNIEnv*, jclass) {
  fn::FunctionFactory::getInstance()->clear();
}

JNIEXPORT void JNICALL Java_JvmProbe_buyAppleScore(JNIEnv* env, jclass, jstring orderNo) {
  Platform::buyAppleScore(2, jstring2string(env, orderNo), "pack", 12);
}

JNIEXPORT jboolean JNICALL Java_JvmProbe_setMasterHost(JNIEnv* env, jclass, jstring host) {
  GameConfig::Settings settings = GameConfig::getSettings();
  settings.masterServerIp = jstring2string(env, host);
  return GameConfig::applySettings(settings) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_JvmProbe_connectMaster(JNIEnv*, jclass) {
  NetworkManager::sharedNetworkManager()->connectMaster();
}

// Many host calls inside one native frame: without deleting its local references the bridge
// would pile them up here, which the JVM's JNI checks report.
JNIEXPORT void JNICALL Java_JvmProbe_connectMasterTimes(JNIEnv*, jclass, jint times) {
  for (jint i = 0; i < times; ++i) NetworkManager::sharedNetworkManager()->connectMaster();
}

// The engine thread of a native host is a thread the JVM never saw: the bridge must attach it.
JNIEXPORT void JNICALL Java_JvmProbe_connectMasterFromNativeThread(JNIEnv*, jclass) {
  std::thread engine([] { NetworkManager::sharedNetworkManager()->connectMaster(); });
  engine.join();
}

JNIEXPORT void JNICALL Java_JvmProbe_connectRoom(JNIEnv* env, jclass, jstring address) {
  NetworkManager::sharedNetworkManager()->connectRoom(jstring2string(env, address));
}

JNIEXPORT void JNICALL Java_JvmProbe_quitRoom(JNIEnv*, jclass) {
  NetworkManager::sharedNetworkManager()->quitRoom();
}

JNIEXPORT void JNICALL Java_JvmProbe_sendRoomChupai(JNIEnv*, jclass, jint seat) {
  auto* envelope = new protocol::RMessageWrapper();
  envelope->set_messagetype(protocol::RMessageWrapper_RMessageType_RDizhuChupai);
  envelope->mutable_dizhuchupai()->set_positionid(seat);
  NetworkManager::sharedNetworkManager()->sendRoom(envelope);
}

}  // extern "C"
