#pragma once
// The engine's and the UI's script faces, which the component bindings
// build on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/wrap_components.h"
#include "platform/face/wrap_engine.h"
#include "platform/face/wrap_ui.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"

namespace components_test {

inline void WrapScriptFace(platform::lua::Registry& r) {
  platform::face::WrapEngine(r);
  platform::face::WrapUI(r);
}

// The faces and the component bindings, installed in env.
inline void InstallComponentFaces(platform::lua::Env& env) {
  platform::lua::Registry r;
  WrapScriptFace(r);
  App::WrapComponents(r);
  EXPECT_EQ(r.Problems(), std::vector<std::string>{});
  r.Install(env);
}

}  // namespace components_test
