#pragma once
// The engine's face for scripts, under OstrelEngine.
#include "platform/lua/registry.h"

namespace platform::lua {

void WrapEngine(Registry& r);

// Parts of WrapEngine, one per file.
void WrapEngineObjects(Registry& r);  // Object, GameObject, Component, Behaviour, Transform
void WrapEngineMath(Registry& r);     // Vector2, Vector3, Quaternion, Color
void WrapEngineRuntime(Registry& r);  // Time, Application, Debug

}  // namespace platform::lua
