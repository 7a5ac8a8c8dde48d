#pragma once
// The frame loop. Step() runs one frame in this order:
//   0 the simulated libraries' work that is due (library_thread.h)
//   1 queued engine messages and synchronisation-context work, then web
//     request completions      (PlayerPhase::Messages hooks after)
//   2 pending Awake/OnEnable/Start                      (Starts)
//   3 the fixed steps due, 0.02 s each; hooks after each step's FixedUpdate
//     (FixedStep: physics triggers)
//   4 Update                                             (Update)
//   5 LateUpdate                                         (LateUpdate)
//   6 animation sampling                                 (Animation)
//   7 canvas update: layout, then graphics   (CanvasLayout, CanvasGraphics)
//   8 component routines                                 (Routines)
//   9 end-of-frame destruction                           (EndOfFrame)
#include <functional>
#include <utility>
#include <vector>

namespace platform::engine {

struct PlayerSettings {
  double fps = 30;       // frame length 1/fps; 0 gives frames of length 0
  bool realtime = false;  // frame lengths follow the wall clock
  float timeScale = 1;
};

enum class PlayerPhase {
  Messages,
  Starts,
  FixedStep,
  Update,
  LateUpdate,
  Animation,
  CanvasLayout,
  CanvasGraphics,
  Routines,
  EndOfFrame,
};

class Player {
 public:
  // Made on the main thread, which it records; resets the clock and any
  // quit request.
  explicit Player(PlayerSettings settings = {});
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  void Step();
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }

  // Hooks run in their phase, in the order added; errors are reported.
  int AddHook(PlayerPhase phase, std::function<void()> hook);
  void RemoveHook(int id);

  // Sends OnApplicationPause(paused) to every awake behaviour on a change.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // Sends OnApplicationQuit to every awake behaviour, once per player.
  void Quit();
  // Destroys every scene object at once, kept ones included.
  void DestroyScene();

  int frameCount() const { return frames_; }
  const PlayerSettings& settings() const { return settings_; }
  // The player of this run, if any; main thread.
  static Player* Current();
  // A number of the running player, new for each player of the process; 0
  // while none runs. Any thread.
  static unsigned long long RunId();

 private:
  void RunHooks(PlayerPhase phase);

  PlayerSettings settings_;
  int frames_ = 0;
  bool paused_ = false;
  bool quit_sent_ = false;
  int next_hook_ = 1;
  struct Hook {
    int id;
    PlayerPhase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  double last_wall_ = 0;  // realtime mode: wall clock at the previous frame
};

}  // namespace platform::engine
