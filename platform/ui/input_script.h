#pragma once
// Input scripts: a timed list of input actions for headless runs (the
// host's --input FILE). One JSON object per line, for example
//   {"frame": 10, "action": "click", "x": 100, "y": 200}
// The format is described in docs/input-script.md.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/input_action.h"
#include "platform/ui/input_module.h"

namespace platform::ui {

// Limits of one script: its file size, and the actions it may expand to
// (a drag gives one per step).
inline constexpr size_t kMaxInputScriptBytes = size_t(16) << 20;
inline constexpr size_t kMaxInputScriptActions = 1000000;

struct TimedAction {
  int frame = 0;  // injected in the first frame whose Time::frameCount() >= frame
  int line = 0;   // script line it came from
  InputAction action;
};

// A bad line; what() is "input script line N: reason".
class InputScriptError : public std::runtime_error {
 public:
  InputScriptError(int line, const std::string& reason);
  int line() const { return line_; }

 private:
  int line_;
};

// Parses the whole script; compound actions (click, drag) come out as
// their pointer steps. Actions are ordered by frame, keeping the script's
// order within a frame. Throws InputScriptError on the first bad line.
std::vector<TimedAction> ParseInputScript(std::string_view text);

// Hands the script's actions to the input module when their frame comes.
class InputScriptPlayer : public InputSource {
 public:
  explicit InputScriptPlayer(std::vector<TimedAction> actions);
  // Reads and parses FILE; throws InputScriptError (line 0 when the file
  // cannot be read or is a folder).
  static std::shared_ptr<InputScriptPlayer> FromFile(const std::string& path);

  // Injects every action due at Time::frameCount().
  void Poll(InputModule& module) override;
  // Injects the actions due at `frame`.
  void InjectDue(InputModule& module, int frame);

  size_t remaining() const { return actions_.size() - next_; }
  bool finished() const { return next_ >= actions_.size(); }

 private:
  std::vector<TimedAction> actions_;
  size_t next_ = 0;
};

}  // namespace platform::ui
