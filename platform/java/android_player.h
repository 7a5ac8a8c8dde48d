#pragma once
// The engine's Android player class as the simulated Android side offers it:
// its static field "currentActivity" holds the activity, whose
// "getApplicationContext" gives the application context. Libraries that
// take a context check that they were given this one.
#include <memory>

#include "platform/java/java_registry.h"

namespace platform::java {

inline constexpr const char* kEnginePlayerClass = "com.ostrel3d.player.OstrelPlayer";
inline constexpr const char* kApplicationContextClass = "android.app.Application";

void RegisterAndroidPlayer();
// The one application context of the simulated app.
std::shared_ptr<JavaInstance> SimulatedApplicationContext();
// Whether `v` is that context; libraries refuse anything else the way a
// null context fails on a device.
void ExpectApplicationContext(const Value& v, const std::string& where);

}  // namespace platform::java
