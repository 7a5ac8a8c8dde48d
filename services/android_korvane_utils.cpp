/*
 * Passes script calls to the Java utility class through one class handle, which is looked up on
 * first use and shared under a lock. The channel reader stands apart from that handle: it fetches
 * the application context from the engine's player class and asks its own Java class on every
 * call.
 */
#include "services/android_korvane_utils.h"

#include <memory>
#include <mutex>

#include "platform/engine/log.h"
#include "platform/java/android_player.h"
#include "platform/java/interop.h"
#include "platform/java/korvane_utils_sim.h"

namespace App {
namespace {

using platform::java::JavaClass;
using platform::java::JavaObject;

std::mutex g_jcLock;
std::shared_ptr<JavaClass> g_jc;

}  // namespace

JavaClass AndroidKorvaneUtils::Jc() {
  // The lock covers the check and the creation together, so two first callers can't both make a
  // handle. It is released on return, so the Java calls made on the returned copy don't run under
  // it and a slow one doesn't hold up other threads.
  std::lock_guard<std::mutex> g(g_jcLock);
  // A failed lookup stores nothing; the next call looks again.
  if (!g_jc) g_jc = std::make_shared<JavaClass>(platform::java::kKorvaneUtilsClass);
  return *g_jc;  // copies share the handle
}

void AndroidKorvaneUtils::ResetForTests() {
  std::lock_guard<std::mutex> g(g_jcLock);
  g_jc.reset();
}

bool AndroidKorvaneUtils::isClassExist(const std::string& clsname) {
  return Jc().CallStatic<bool>("isClassExist", clsname);
}
void AndroidKorvaneUtils::startVibrate(const std::vector<int64_t>& pattern, bool repeat) {
  Jc().CallStatic("startVibrate", pattern, repeat);
}
void AndroidKorvaneUtils::stopVibrate() { Jc().CallStatic("stopVibrate"); }
std::optional<std::string> AndroidKorvaneUtils::getchannel() {
  return Jc().CallStatic<std::optional<std::string>>("getchannel");
}
std::optional<std::string> AndroidKorvaneUtils::getcomment() {
  return Jc().CallStatic<std::optional<std::string>>("getcomment");
}
std::optional<std::string> AndroidKorvaneUtils::getunique() {
  return Jc().CallStatic<std::optional<std::string>>("getunique");
}
std::optional<std::string> AndroidKorvaneUtils::getDeviceInfo() {
  return Jc().CallStatic<std::optional<std::string>>("getDeviceInfo");
}
float AndroidKorvaneUtils::getbattery() { return Jc().CallStatic<float>("getbattery"); }
bool AndroidKorvaneUtils::isWiFiEnabled() { return Jc().CallStatic<bool>("isWiFiEnabled"); }
bool AndroidKorvaneUtils::isWWANEnabled() { return Jc().CallStatic<bool>("isWWANEnabled"); }
int32_t AndroidKorvaneUtils::getnetstate() { return Jc().CallStatic<int32_t>("getnetstate"); }
void AndroidKorvaneUtils::installApk(const std::string& path) {
  platform::engine::Log::Info("installApk " + path);
  Jc().CallStatic("installApk", path);
}

JavaObject AndroidApplicationContext() {
  JavaClass player(platform::java::kEnginePlayerClass);
  auto activity = player.GetStatic<JavaObject>("currentActivity");
  // Without a current activity there is nothing to ask for a context, so the caller gets a null
  // object and has to allow for it.
  if (activity.IsNull()) return {};
  return activity.Call<JavaObject>("getApplicationContext");
}

std::optional<std::string> ChannelReader::GetChannel() {
  // Passed on as it is, even when null: no check is made here, and the Java reader receives
  // whatever context was found.
  JavaObject context = AndroidApplicationContext();
  JavaClass reader(platform::java::kChannelReaderUtilClass);
  return reader.CallStatic<std::optional<std::string>>("getChannel", context);
}

}  // namespace App
