// `korvane run --input FILE`: the input script clicks and drags on a UI
// that the game's scripts build, and the scripts' listeners log what they
// receive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace e2e {
namespace {

// A button 200 x 80 at (100, 50) and, at (600, 100), a 200 x 200 list whose
// first item covers its top 100 pixels; screen pixels from the bottom-left
// corner of the default 1280 x 720 screen.
const char* kMain = R"(
local UI, V2, Debug = OstrelEngine.UI, OstrelEngine.Vector2, OstrelEngine.Debug

local function rect(name, parent, anchor, pivot, size, pos)
  local go = OstrelEngine.GameObject(name)
  local rt = go:AddComponent(UI.RectTransform)
  rt:SetParent(parent, false)
  rt.anchorMin, rt.anchorMax, rt.pivot = anchor, anchor, pivot
  rt.sizeDelta, rt.anchoredPosition = size, pos
  return go, rt
end

local function listen(go, through)
  local l = App.EventTriggerListener.GetListener(go)
  l.through = through
  l.onEvent:Add(function(obj, name, data)
    Debug.Log("[fixture] " .. obj.name .. " " .. name)
  end)
end

local canvas = OstrelEngine.GameObject("Canvas")
local canvasRt = canvas:AddComponent(UI.RectTransform)
canvas:AddComponent(UI.Canvas)
canvas:AddComponent(UI.GraphicRaycaster)

local button = rect("Button", canvasRt, V2(0, 0), V2(0, 0), V2(200, 80), V2(100, 50))
button:AddComponent(App.BlankNode)
listen(button, false)

local view, viewRt = rect("List", canvasRt, V2(0, 0), V2(0, 0), V2(200, 200), V2(600, 100))
view:AddComponent(UI.Image)
local content, contentRt = rect("Content", viewRt, V2(0, 1), V2(0, 1), V2(200, 600), V2(0, 0))
local item = rect("Item", contentRt, V2(0, 1), V2(0, 1), V2(200, 100), V2(0, 0))
item:AddComponent(App.BlankNode)
listen(item, true)
local scroll = view:AddComponent(UI.ScrollRect)
scroll.content, scroll.viewport = contentRt, viewRt
scroll.horizontal, scroll.inertia = false, false
scroll.movementType = UI.ScrollRect.MovementType.Clamped
scroll.onValueChanged:AddListener(function(v)
  Debug.Log(string.format("[fixture] list at %.0f", contentRt.anchoredPosition.y))
end)
Debug.Log("[fixture] ui ready")
)";

// Packs the UI game once per test, so the tests differ only in the input script they pass.
class UIInput : public GameRun {
 protected:
  // The base set-up goes first, as the packing below writes into the game folder that the base
  // class provides.
  void SetUp() override {
    GameRun::SetUp();
    Source s;
    s.lua["main"] = kMain;
    s.index = IndexJson(1, 0, 1);
    Pack(s, Streaming(), "ui");
  }
  // Writes the input script outside the game folder and returns its path. The same file is
  // overwritten on each call, so a path from an earlier call then refers to the newer text.
  std::string Script(const std::string& text) {
    fs::path p = dir_ / "input.txt";
    WriteFile(p, text);
    return p.string();
  }
  // 30 frames leave room for the latest input used here, a drag that begins in frame 5 and takes 8
  // steps.
  std::vector<Entry> RunWith(const std::string& input) {
    return Run({"--platform", "linux-player", "--frames", "30", "--input", Script(input)});
  }
};

// Keeps only what the game's listeners logged and drops the 10 characters of "[fixture] ", so a
// test can compare the full sequence without the engine's own lines.
std::vector<std::string> Fixture(const std::vector<Entry>& log) {
  std::vector<std::string> out;
  for (auto& e : log)
    if (e.text.rfind("[fixture] ", 0) == 0) out.push_back(e.text.substr(10));
  return out;
}

// The button covers x 100 to 300 and y 50 to 130, so (150, 90) hits it. (1000, 600) lies outside
// both the button and the list.
TEST_F(UIInput, AClickOnTheButtonReachesItsListenerInOrder) {
  // The second click misses every listener.
  auto log = RunWith(
      "# press and release on the button, then on empty canvas\n"
      "{\"frame\": 5, \"action\": \"click\", \"x\": 150, \"y\": 90}\n"
      "{\"frame\": 8, \"action\": \"click\", \"x\": 1000, \"y\": 600}\n");
  // An exact comparison, so an extra, missing or reordered event fails. The exit comes last
  // because the pointer leaves the button only when the second click moves it away.
  EXPECT_EQ(Fixture(log), (std::vector<std::string>{"ui ready", "Button OnPointerEnter", "Button onPointerDown",
                                                    "Button onInitializePotentialDrag", "Button onPointerUp",
                                                    "Button onPointerClick", "Button onPointerExit"}));
  EXPECT_TRUE(InOrder(log, {{"info", "[fixture] Button onPointerDown"},
                            {"info", "[fixture] Button onPointerUp"},
                            {"info", "[fixture] Button onPointerClick"},
                            {"info", "[Host] stop after 30 frames"}}));
  for (auto& e : log) EXPECT_TRUE(e.level != "error" && e.level != "exception") << e.level << " " << e.text;
}

// The list covers y 100 to 300 and its item the upper half, 200 to 300, so the drag starts on the
// item at (700, 220). The item listens with through set to true, which lets the scroll view behind
// it take part in the drag.
TEST_F(UIInput, ADragOnAListItemScrollsTheList) {
  // Up by 80 pixels over 8 frames: the item passes the drag on to its list.
  auto log = RunWith("{\"frame\": 5, \"action\": \"drag\", \"from\": [700, 220], \"to\": [700, 300], \"steps\": 8}\n");
  EXPECT_TRUE(InOrder(log, {{"info", "[fixture] Item onPointerDown"},
                            {"info", "[fixture] Item onBeginDrag"},
                            {"info", "[fixture] Item onDrag"},
                            {"info", "[fixture] list at "},
                            {"info", "[fixture] Item onPointerUp"},
                            {"info", "[fixture] Item onEndDrag"}}));
  // The list reports a position at each change, so only the last report tells where it came to
  // rest.
  std::string last;
  for (auto& line : Fixture(log))
    if (line.rfind("list at ", 0) == 0) last = line;
  // The pointer moves 80 pixels in 8 steps of 10, and the first 10 are used up by the threshold,
  // which leaves 70. The content is 600 high in a view of 200 and could scroll by 400, so clamping
  // does not affect the result.
  EXPECT_EQ(last, "list at 70") << "the list follows the pointer once it has passed the 10-pixel drag threshold";
}

TEST_F(UIInput, AnUnusableInputScriptStopsTheRunWithAReason) {
  struct Case {
    std::string name, text, reason;
  } cases[] = {
      {"unknown key", "{\"frame\": 1, \"action\": \"click\", \"x\": 1, \"y\": 2}\n{\"fram\": 2, \"action\": \"up\"}\n",
       "korvane: input script line 2: "},
      {"not JSON", "click 1 2\n", "korvane: input script line 1: "},
  };
  for (auto& c : cases) {
    Result r = Exec(KORVANE_BIN, {"run", game_.string(), "--input", Script(c.text)}, dir_);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.err.rfind(c.reason, 0), 0u) << c.name << ": " << r.err;
    // Exactly one newline means that the reason is a single line with nothing printed after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
    // Set-up packs only the streaming assets, so a Persistent folder could come only from a run
    // that got as far as laying out its folders.
    EXPECT_FALSE(fs::exists(game_ / "Persistent")) << c.name << ": the run must not start";
  }
  // Paths that cannot be read as a file: one that does not exist and one that is a folder. Each
  // has its own ending in the message, and the whole of standard error is compared.
  for (const std::string& path : {(dir_ / "missing.txt").string(), dir_.string()}) {
    Result r = Exec(KORVANE_BIN, {"run", game_.string(), "--input", path}, dir_);
    EXPECT_EQ(r.status, 2) << path;
    EXPECT_EQ(r.err, "korvane: input script: cannot read \"" + path + "\"" +
                         (path == dir_.string() ? " (a folder)" : " (No such file or directory)") + "\n");
  }
}

}  // namespace
}  // namespace e2e
