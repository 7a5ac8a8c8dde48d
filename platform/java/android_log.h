#pragma once
// The simulated android.util.Log: static e, w, i, d and v taking (tag,
// message) and returning the number of bytes written. Each call writes
// "tag: message" to the engine log: e at error level, w at warning level,
// i, d and v at information level.
namespace platform::java {

inline constexpr const char* kAndroidLogClass = "android.util.Log";

void RegisterAndroidLog();

}  // namespace platform::java
