#include <string>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/face/wrap_engine.h"

namespace platform::face {

using namespace platform::lua;

namespace {

using engine::Application;
using engine::RuntimePlatform;
using engine::Time;

// Debug.Log(message): any value, written as tostring writes it.
template <engine::LogLevel Level>
int DebugLog(lua_State* L) {
  StackCheck check(L);
  luaL_checkany(L, 1);
  size_t n;
  const char* s = luaL_tolstring(L, 1, &n);
  engine::Log::Write(Level, std::string_view(s, n));
  lua_pop(L, 1);  // the text luaL_tolstring pushed
  return check.Results(0);
}

struct TimeTag {};
struct ApplicationTag {};
struct DebugTag {};

}  // namespace

void WrapEngineRuntime(Registry& r) {
  r.cls<TimeTag>("OstrelEngine.Time")
      .summary("The game clock: time, frame lengths, time scale and frame count.")
      .prop("time", &Time::time)
      .prop("deltaTime", &Time::deltaTime)
      .prop("unscaledDeltaTime", &Time::unscaledDeltaTime)
      .prop("realtimeSinceStartup", &Time::realtimeSinceStartup)
      .prop("timeScale", &Time::timeScale, &Time::set_timeScale)
      .prop("frameCount", &Time::frameCount);

  r.enumeration<RuntimePlatform>("OstrelEngine.RuntimePlatform")
      .summary("The platforms the engine reports.")
      .value("OSXEditor", RuntimePlatform::OSXEditor)
      .value("OSXPlayer", RuntimePlatform::OSXPlayer)
      .value("WindowsPlayer", RuntimePlatform::WindowsPlayer)
      .value("WindowsEditor", RuntimePlatform::WindowsEditor)
      .value("IPhonePlayer", RuntimePlatform::IPhonePlayer)
      .value("Android", RuntimePlatform::Android)
      .value("LinuxPlayer", RuntimePlatform::LinuxPlayer)
      .value("LinuxEditor", RuntimePlatform::LinuxEditor)
      .value("PS4", RuntimePlatform::PS4)
      .value("XboxOne", RuntimePlatform::XboxOne);

  r.cls<ApplicationTag>("OstrelEngine.Application")
      .summary("The running application: its platform and the quit request.")
      .prop("platform", &Application::platform)
      .staticMethod("Quit", &Application::Quit);

  r.cls<DebugTag>("OstrelEngine.Debug")
      .summary("Writes values to the engine log.")
      .staticMethod("Log", &DebugLog<engine::LogLevel::Info>)
      .staticMethod("LogWarning", &DebugLog<engine::LogLevel::Warning>)
      .staticMethod("LogError", &DebugLog<engine::LogLevel::Error>);
}

}  // namespace platform::face
