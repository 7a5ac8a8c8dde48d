#pragma once
// The root component of the game: it drives the start-up (markers, timer
// service, version check, resources, then the script host), ticks the script
// environment every frame, raises the four lifecycle events and tears the
// shell down in a fixed order when its scene object is destroyed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/lua/delegate.h"
#include "platform/lua/env.h"
#include "platform/lua/registry.h"

namespace App {

class Loom;

class Game : public platform::engine::Behaviour {
 public:
  // Each takes no argument and returns nothing.
  using GameResumeDelegate = platform::lua::Delegate<void()>;
  using GamePauseDelegate = platform::lua::Delegate<void()>;
  using GameQuitDelegate = platform::lua::Delegate<void()>;
  using GameDestroyDelegate = platform::lua::Delegate<void()>;
  // Multicast; Add and Remove swap the list by compare-and-swap, so any
  // thread may call them. Raising runs the handlers in the order added, on
  // the raising thread; a handler's error stops the raise and reaches the
  // raiser.
  using LifecycleEvent = platform::lua::Event<>;

  // Adds script bindings of layers the shell does not know (components,
  // services); every script host started afterwards installs them after the
  // shell's own. Main thread.
  using Bindings = std::function<void(platform::lua::Registry&)>;
  static void AddBindings(Bindings bindings);
  static void ClearBindings();
  // Declares what every script host installs: the engine's and the UI's
  // faces, the shell's own bindings, then those added with AddBindings. The
  // script reference (korvane api) is read from the same declarations.
  static void DeclareBindings(platform::lua::Registry& r);

  Game();
  ~Game() override;

  static std::shared_ptr<Game> Instance();
  static void SetInstance(std::shared_ptr<Game> instance);

  static LifecycleEvent& gameResumeDelegate();
  static LifecycleEvent& gamePauseDelegate();
  static LifecycleEvent& gameQuitDelegate();
  static LifecycleEvent& gameDestroyDelegate();

  // Runs s in the script environment under the chunk name "chunk". Before
  // the script host has started (or after shutdown) there is none: raises
  // std::logic_error. A script error comes back as platform::lua::ScriptError.
  void RunLua(std::string_view s);

  // How far the start-up chain came: Pending until the entry script has run
  // to its end, Failed once an error stopped the chain (caught by the
  // start-up's own handlers or escaping to the engine).
  enum class Startup { Pending, Done, Failed };
  Startup startup() const { return startup_; }

  // The environment once StartLua made it; none before.
  const std::shared_ptr<platform::lua::Env>& luaenv() const { return luaenv_; }
  const std::shared_ptr<Loom>& loom() const { return loom_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void OnVersionChecked();
  void StartLua();
  void Shutdown();
  // Destroys, at once, every live component of the kinds registered for the
  // shutdown (UI listeners, then script callback components).
  static void RelaseLuaCallbacks();

  std::shared_ptr<platform::lua::Env> luaenv_;
  std::shared_ptr<Loom> loom_;
  // Kept with the environment whose bindings it describes.
  std::unique_ptr<platform::lua::Registry> registry_;
  Startup startup_ = Startup::Pending;
};

// The tag and the Java class of the start-up markers in the Android log.
inline constexpr const char* kAndroidLogTag = "Ostrel";

}  // namespace App
