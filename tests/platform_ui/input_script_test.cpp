/*
 * Checks how a text script with one JSON object per line becomes a list of timed input actions,
 * and how these are played back. ParseInputScript is tested on strings: what a line expands to,
 * how actions are ordered, and which line and reason an InputScriptError carries. The last test
 * goes the whole way, from a file through InputScriptPlayer and the input module to clicks on an
 * image.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/engine/time.h"
#include "platform/ui/input_script.h"
#include "ui_fixture.h"

using namespace ui_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Gives the frame, the action and, if there is one, the position, as in "5 down 10,20". %g drops
// trailing zeros, so 1.5 and 2 print as "1.5,2". Button, direction and scroll delta are left out,
// so tests check those fields directly.
std::string Describe(const TimedAction& t) {
  const auto& a = t.action;
  std::string s = std::to_string(t.frame) + " ";
  switch (a.type) {
    case InputActionType::PointerDown: s += "down"; break;
    case InputActionType::PointerMove: s += "move"; break;
    case InputActionType::PointerUp: s += "up"; break;
    case InputActionType::Scroll: s += "scroll"; break;
    case InputActionType::Navigate: s += "navigate"; break;
    case InputActionType::Submit: s += "submit"; break;
    case InputActionType::Cancel: s += "cancel"; break;
    case InputActionType::Select: s += "select " + a.objectName; break;
  }
  if (a.hasPosition) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %g,%g", a.position.x, a.position.y);
    s += buf;
  }
  return s;
}

std::vector<std::string> Describe(const std::vector<TimedAction>& actions) {
  std::vector<std::string> out;
  for (auto& a : actions) out.push_back(Describe(a));
  return out;
}

TEST(InputScript, ParsesEveryActionInFrameOrder) {
  auto actions = ParseInputScript(
      "\xEF\xBB\xBF# a comment\n"
      "{\"frame\": 5, \"action\": \"click\", \"x\": 10, \"y\": 20}\r\n"
      "\n"
      "  {\"frame\": 1, \"action\": \"move\", \"x\": 1.5, \"y\": 2}\n"
      "{\"frame\": 5, \"action\": \"select\", \"name\": \"Ok\"}\n"
      "{\"frame\": 6, \"action\": \"submit\"}\n"
      "{\"frame\": 6, \"action\": \"cancel\"}\n"
      "{\"frame\": 7, \"action\": \"navigate\", \"dir\": \"up\"}\n"
      "{\"frame\": 8, \"action\": \"scroll\", \"dy\": -3}\n"
      "{\"frame\": 9, \"action\": \"scroll\", \"dx\": 1, \"x\": 4, \"y\": 5}\n"
      "{\"frame\": 10, \"action\": \"down\", \"x\": 0, \"y\": 0, \"button\": \"right\"}\n"
      "{\"frame\": 11, \"action\": \"up\", \"x\": 0, \"y\": 0, \"button\": \"right\"}");
  EXPECT_THAT(Describe(actions), ElementsAre("1 move 1.5,2", "5 down 10,20", "5 up 10,20", "5 select Ok",
                                             "6 submit", "6 cancel", "7 navigate", "8 scroll", "9 scroll 4,5",
                                             "10 down 0,0", "11 up 0,0"));
  // Line numbers refer to the source text, comment lines included, and survive the sorting.
  EXPECT_EQ(actions[1].line, 2);
  EXPECT_EQ(actions[6].action.direction, MoveDirection::Up);
  EXPECT_EQ(actions[7].action.scrollDelta, (Vector2{0, -3}));
  EXPECT_EQ(actions[9].action.button, InputButton::Right);
}

// The down goes out in frame 3, then each of the 3 steps takes one frame and a third of the way:
// 10,20, then 20,40, then 30,60. The up shares frame 6 with the last move.
TEST(InputScript, DragExpandsIntoStepsOverFrames) {
  auto actions =
      ParseInputScript(R"({"frame": 3, "action": "drag", "from": [0, 0], "to": [30, 60], "steps": 3})");
  EXPECT_THAT(Describe(actions), ElementsAre("3 down 0,0", "4 move 10,20", "5 move 20,40", "6 move 30,60",
                                             "6 up 30,60"));
  // Without "steps" the drag gets 10 moves, which with the down and the up makes 12 actions.
  EXPECT_EQ(ParseInputScript(R"({"frame": 0, "action": "drag", "from": [0, 0], "to": [1, 1]})").size(), 12u);
}

TEST(InputScript, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"{\"frame\": 1, \"action\": ", "invalid JSON"},
      {"[1, 2]", "expected a JSON object"},
      {"{\"action\": \"submit\"}", "missing \"frame\""},
      {"{\"frame\": -1, \"action\": \"submit\"}", "\"frame\" must be a whole number"},
      {"{\"frame\": 1.5, \"action\": \"submit\"}", "\"frame\" must be a whole number"},
      {"{\"frame\": 1}", "missing \"action\""},
      {"{\"frame\": 1, \"action\": \"jump\"}", "unknown action \"jump\""},
      {"{\"frame\": 1, \"action\": \"down\", \"x\": 1}", "missing \"y\""},
      {"{\"frame\": 1, \"action\": \"down\", \"x\": \"1\", \"y\": 1}", "\"x\" must be a number"},
      {"{\"frame\": 1, \"action\": \"down\", \"x\": 1, \"y\": 1, \"z\": 0}", "unknown key \"z\""},
      {"{\"frame\": 1, \"action\": \"click\", \"x\": 1, \"y\": 1, \"button\": \"thumb\"}", "\"button\" must be"},
      {"{\"frame\": 1, \"action\": \"drag\", \"from\": [0], \"to\": [1, 1]}", "\"from\" must be [x, y]"},
      {"{\"frame\": 1, \"action\": \"drag\", \"from\": [0, 0], \"to\": [1, 1], \"steps\": 0}",
       "\"steps\" must be a whole number"},
      {"{\"frame\": 1, \"action\": \"scroll\"}", "needs \"dx\" or \"dy\""},
      {"{\"frame\": 1, \"action\": \"scroll\", \"dy\": 1, \"x\": 3}", "missing \"y\""},
      {"{\"frame\": 1, \"action\": \"navigate\", \"dir\": \"north\"}", "\"dir\" must be"},
      {"{\"frame\": 1, \"action\": \"select\"}", "missing \"name\""},
      {"{\"frame\": 1, \"frame\": 2, \"action\": \"submit\"}", "given twice"},
      {"{\"frame\": 1, \"action\": \"submit\"} {}", "invalid JSON"},
  };
  for (const auto& c : cases) {
    std::string script = std::string("# header\n{\"frame\": 0, \"action\": \"submit\"}\n") + c.line + "\n";
    try {
      ParseInputScript(script);
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(e.line(), 3) << c.line;
      EXPECT_THAT(e.what(), HasSubstr("input script line 3: ")) << c.line;
      EXPECT_THAT(e.what(), HasSubstr(c.reason)) << c.line;
    }
  }
}

TEST(InputScript, UnreadableFileIsAnError) {
  // A folder opens as an empty stream and must not pass for an empty script.
  const std::string folder = std::filesystem::temp_directory_path().string();
  const std::pair<std::string, std::string> cases[] = {
      {"/nonexistent/dir/input.jsonl",
       "input script: cannot read \"/nonexistent/dir/input.jsonl\" (No such file or directory)"},
      {folder, "input script: cannot read \"" + folder + "\" (a folder)"},
      // Once read until memory ran out.
      {"/dev/zero", "input script: cannot read \"/dev/zero\" (not a regular file)"},
  };
  for (const auto& [path, message] : cases) {
    try {
      InputScriptPlayer::FromFile(path);
      ADD_FAILURE() << path;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(e.line(), 0);
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

TEST(InputScript, ExpandedActionsAreCapped) {
  // 99 drags of 10,000 steps give 990,198 actions; the 100th passes the cap.
  std::string script;
  for (int i = 0; i < 120; ++i)
    script += R"({"frame": 1, "action": "drag", "from": [0, 0], "to": [9, 9], "steps": 10000})" "\n";
  try {
    ParseInputScript(script);
    ADD_FAILURE() << "parsed";
  } catch (const InputScriptError& e) {
    EXPECT_STREQ(e.what(), "input script line 100: more than 1000000 actions in the whole script");
  }
}

using InputScriptRun = UITest;

TEST_F(InputScriptRun, PlayerInjectsActionsAtTheirFrames) {
  auto canvas = MakeCanvas("canvas");
  auto b = MakeImage("b", canvas, 0, 0, 100, 100);
  MakeEventSystem();
  std::vector<int> click_frames;
  auto trigger = b->AddComponent<EventTrigger>();
  EventTrigger::Entry click;
  // The listener must be added before push_back, which copies the entry.
  click.callback.AddListener([&](BaseEventData&) { click_frames.push_back(platform::engine::Time::frameCount()); });
  trigger->triggers().push_back(click);

  std::string path = ::testing::TempDir() + "ui_input_script.jsonl";
  {
    // The inner block closes the stream, so the text is written out before the file is read.
    std::ofstream out(path);
    out << "{\"frame\": 3, \"action\": \"click\", \"x\": 50, \"y\": 50}\n"
           "{\"frame\": 5, \"action\": \"click\", \"x\": 500, \"y\": 50}\n"
           "{\"frame\": 6, \"action\": \"click\", \"x\": 50, \"y\": 50}\n";
  }
  auto script = InputScriptPlayer::FromFile(path);
  std::remove(path.c_str());
  InputModule::SetInputSource(script);
  player.Step(5);
  EXPECT_THAT(click_frames, ElementsAre(3));
  // Frames 3 and 5 have played, but the click at x 500 misses b, which ends at 100. Left over is
  // the click of frame 6, counted as its down and its up.
  EXPECT_EQ(script->remaining(), 2u);
  player.Step(2);
  EXPECT_THAT(click_frames, ElementsAre(3, 6));
  EXPECT_TRUE(script->finished());
}

}  // namespace
