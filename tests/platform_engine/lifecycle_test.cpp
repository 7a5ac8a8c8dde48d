/*
 * Pins down when the engine calls a behaviour: waking, starting, the phases of a frame,
 * destruction, errors, pause and quit. Tests build objects, let Recorder behaviours log into
 * Events(), advance the player with Step() and compare the exact sequence. Adding a component or
 * changing its active state logs at once, outside any step, so tests often clear the list between
 * setup and the part they check. The last test repeats these operations on a chain of 100000
 * nested objects.
 */
#include <gmock/gmock.h>

#include <thread>

#include "engine_fixture.h"
#include "platform/engine/error.h"
#include "platform/engine/sync_context.h"
#include "platform/engine/web_request.h"

using namespace engine_test;
using ::testing::ElementsAre;

namespace {

using Lifecycle = EngineTest;

// Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first frame,
// comes before that frame's fixed step, and is not repeated in the second.
TEST_F(Lifecycle, CallbacksRunInEngineOrder) {
  auto go = GameObject::Create("a");
  AddRecorder(go, "a");
  EXPECT_THAT(Events(), ElementsAre("a:Awake", "a:OnEnable"));
  Events().clear();
  player.Step();  // fps 50: one fixed step per frame
  EXPECT_THAT(Events(), ElementsAre("a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
  Events().clear();
  player.Step();
  EXPECT_THAT(Events(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(Lifecycle, OneFrameRunsItsPhasesInOrder) {
  auto go = GameObject::Create("a");
  auto r = AddRecorder(go, "a");
  auto rec = [](std::string what) { Events().push_back(std::move(what)); };
  int steps = 0;
  // The routine logs on its second step, so its entry marks where waiting routines resume within
  // the frame. Returning nullopt ends it.
  r->StartRoutine(Routine::FromSteps([&]() -> std::optional<RoutineWait> {
    if (++steps == 1) return WaitForNextFrame{};  // the first step runs at once
    rec("routine");
    return std::nullopt;
  }));
  const std::pair<PlayerPhase, const char*> phases[] = {
      {PlayerPhase::Messages, "Messages"},     {PlayerPhase::Starts, "Starts"},
      {PlayerPhase::FixedStep, "FixedStep"},   {PlayerPhase::Update, "Update"},
      {PlayerPhase::LateUpdate, "LateUpdate"}, {PlayerPhase::Animation, "Animation"},
      {PlayerPhase::CanvasLayout, "Layout"},   {PlayerPhase::CanvasGraphics, "Graphics"},
      {PlayerPhase::Routines, "Routines"},     {PlayerPhase::EndOfFrame, "EndOfFrame"},
  };
  // A hook runs after the engine's own work in its phase, so "hook Starts" follows "a:Start" and
  // "hook Routines" follows "routine".
  for (auto& [phase, name] : phases) player.AddHook(phase, [rec, name = std::string(name)] { rec("hook " + name); });
  // Destroy only schedules the removal: the object still gets LateUpdate and its routine step, and
  // its last callbacks come in EndOfFrame, ahead of that phase's hook.
  player.AddHook(PlayerPhase::Update, [go] { Destroy(go); });
  SynchronizationContext::Post([rec] { rec("posted"); });
  // The path need not exist, since the test looks only at when the callback arrives, not at its
  // result.
  WebRequest::Get("/nonexistent/phase-order", [rec](const WebResult&) { rec("web"); });
  // Drops the Awake and OnEnable entries that AddRecorder has already caused.
  Events().clear();
  player.Step();
  EXPECT_THAT(Events(),
              ElementsAre("posted", "web", "hook Messages", "a:Start", "hook Starts", "a:FixedUpdate",
                          "hook FixedStep", "a:Update", "hook Update", "a:LateUpdate", "hook LateUpdate",
                          "hook Animation", "hook Layout", "hook Graphics", "routine", "hook Routines",
                          "a:OnDisable", "a:OnDestroy", "hook EndOfFrame"));
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivation) {
  auto parent = GameObject::Create("p");
  parent->SetActive(false);
  auto child = GameObject::Create("c");
  child->transform()->SetParent(parent->transform());
  // The child's own flag is on, but its parent is inactive, so adding the component does not wake
  // it.
  auto r = AddRecorder(child, "c");
  player.Step();
  EXPECT_TRUE(Events().empty());
  EXPECT_FALSE(r->isActiveAndEnabled());

  parent->SetActive(true);
  EXPECT_THAT(Events(), ElementsAre("c:Awake", "c:OnEnable"));
  Events().clear();
  // Switching the parent object and switching the component log the same pair of callbacks. No
  // frame runs in between, so Start is still due after all four changes.
  parent->SetActive(false);
  parent->SetActive(true);
  r->set_enabled(false);
  r->set_enabled(true);
  player.Step();
  // No second Awake; Start still comes before the first Update.
  EXPECT_THAT(Events(), ElementsAre("c:OnDisable", "c:OnEnable", "c:OnDisable", "c:OnEnable", "c:Start",
                                    "c:FixedUpdate", "c:Update", "c:LateUpdate"));
}

// Awake depends on the object being active, not on the component being enabled. OnEnable and Start
// wait until it is enabled, and Awake is not repeated then.
TEST_F(Lifecycle, DisabledBehaviourAwakesButDoesNotStart) {
  auto go = GameObject::Create("a");
  auto r = MakeObject<Recorder>();
  r->set_enabled(false);
  go->AddComponent(r);
  player.Step();
  EXPECT_THAT(Events(), ElementsAre("r:Awake"));
  Events().clear();
  r->set_enabled(true);
  player.Step();
  EXPECT_THAT(Events(), ElementsAre("r:OnEnable", "r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"));
}

// Adds a recorder to its object during its first Update.
class Spawner : public Behaviour {
 public:
  std::shared_ptr<Recorder> spawned;
  void Update() override {
    // Without this check every Update would add another recorder.
    if (spawned) return;
    spawned = MakeObject<Recorder>();
    spawned->id = "new";
    gameObject()->AddComponent(spawned);
  }
};

// The new component wakes inside AddComponent, but it gets no Start, Update or LateUpdate in the
// frame that added it. Its first full frame is the next one.
TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  auto go = GameObject::Create("s");
  go->AddComponent<Spawner>();
  player.Step();
  EXPECT_THAT(Events(), ElementsAre("new:Awake", "new:OnEnable"));
  Events().clear();
  player.Step();
  EXPECT_THAT(Events(), ElementsAre("new:Start", "new:FixedUpdate", "new:Update", "new:LateUpdate"));
}

TEST_F(Lifecycle, DeferredDestructionAtEndOfFrame) {
  auto go = GameObject::Create("a");
  auto r = AddRecorder(go, "a");
  player.Step();
  Events().clear();

  // A behaviour destroying a component mid-frame: it stays live until phase 9.
  struct Killer : Behaviour {
    std::shared_ptr<Object> target;
    bool seen_live = false;
    void Update() override {
      if (!target) return;
      Destroy(target);
      // Records that the target still counts as live right after Destroy, inside the same Update.
      seen_live = !IsNull(target) && !target->destroyed();
      // Clearing the target keeps later frames from destroying it again and drops this reference
      // to it.
      target = nullptr;
    }
  };
  auto k = GameObject::Create("k")->AddComponent<Killer>();
  k->target = r;
  player.Step();
  EXPECT_TRUE(k->seen_live);
  // The recorder still gets LateUpdate in the frame that destroys it. Only the component goes: its
  // object stays alive and no longer finds it.
  EXPECT_THAT(Events(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
  EXPECT_TRUE(IsNull(r));
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_FALSE(IsNull(go));
}

TEST_F(Lifecycle, ImmediateDestructionTakesChildrenAndComponents) {
  auto root = GameObject::Create("root");
  auto child = GameObject::Create("child");
  child->transform()->SetParent(root->transform());
  auto rr = AddRecorder(root, "root");
  auto rc = AddRecorder(child, "child");
  auto child_t = child->transform();
  player.Step();
  Events().clear();

  // A worker holds a component across its destruction: memory stays valid.
  std::shared_ptr<Recorder> held = rc;
  // The callbacks run inside this call, without a step. Every OnDisable in the tree comes before
  // the first OnDestroy, and the parent comes before the child in both rounds.
  DestroyImmediate(root);
  EXPECT_THAT(Events(), ElementsAre("root:OnDisable", "child:OnDisable", "root:OnDestroy", "child:OnDestroy"));
  bool null_on_worker = false;
  std::thread([&] { null_on_worker = IsNull(held); }).join();
  EXPECT_TRUE(null_on_worker);
  EXPECT_TRUE(IsNull(root));
  EXPECT_TRUE(IsNull(child));
  EXPECT_TRUE(IsNull(rr));
  EXPECT_TRUE(IsNull(child_t));
  EXPECT_EQ(held->id, "child");  // still valid memory
  EXPECT_TRUE(Scene::GetRootGameObjects().empty());
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  // Once the last holder of the object lets go, the component has no owner.
  Events().clear();
  // The held component does not keep its object alive, so gameObject() turns null once this last
  // reference is gone.
  child.reset();
  player.Step();
  EXPECT_EQ(held->gameObject(), nullptr);
  EXPECT_EQ(Object::FindObjectsOfType<Recorder>().size(), 0u);
  EXPECT_TRUE(Events().empty());
}

// OnDisable and OnDestroy are owed only to a behaviour that has been awake. This one is still
// marked destroyed, but silently.
TEST_F(Lifecycle, InactiveObjectNeverAwakeGetsNoDestroyCallbacks) {
  auto go = GameObject::Create("a");
  go->SetActive(false);
  auto r = AddRecorder(go, "a");
  DestroyImmediate(go);
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(IsNull(r));
}

class Thrower : public Behaviour {
 public:
  // The second argument is the stack text, which the log puts on a new line below the message.
  void Update() override { throw platform::engine::TracedError("update failed", "at Thrower.Update"); }
};
class Counter : public Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

// An error that left Step would fail the test, and one that ended the frame could cost the counter
// its update. The thrower is not switched off, so the second frame raises the total to 2 reports.
TEST_F(Lifecycle, ErrorInOneUpdateIsReportedOnceAndTheFrameGoesOn) {
  LogCapture cap;
  GameObject::Create("t")->AddComponent<Thrower>();
  auto c = GameObject::Create("c")->AddComponent<Counter>();
  player.Step();
  EXPECT_EQ(c->updates, 1);
  auto ex = cap.Texts(LogLevel::Exception);
  ASSERT_EQ(ex.size(), 1u);
  EXPECT_EQ(ex[0], "update failed\nat Thrower.Update");
  player.Step();
  EXPECT_EQ(c->updates, 2);
  EXPECT_EQ(cap.Texts(LogLevel::Exception).size(), 2u);
}

// Setting the same pause state twice, or quitting twice, raises the callback once. The inactive
// object was never awake and hears nothing.
TEST_F(Lifecycle, PauseAndQuitReachAwakeBehaviours) {
  auto go = GameObject::Create("a");
  AddRecorder(go, "a");
  auto idle = GameObject::Create("idle");
  idle->SetActive(false);
  AddRecorder(idle, "idle");
  Events().clear();
  player.SetPaused(true);
  player.SetPaused(true);
  player.SetPaused(false);
  player.Quit();
  player.Quit();
  EXPECT_TRUE(player.paused() == false);
  EXPECT_THAT(Events(), ElementsAre("a:Pause", "a:Resume", "a:Quit"));
}

// The Raise calls reach the behaviour directly, so no step is needed before the check.
TEST_F(Lifecycle, TriggersAndParticleStopReachBehaviours) {
  struct Sensor : Behaviour {
    std::vector<std::string> seen;
    void OnTriggerEnter(std::shared_ptr<GameObject> o) override { seen.push_back("enter " + o->name()); }
    void OnTriggerExit(std::shared_ptr<GameObject> o) override { seen.push_back("exit " + o->name()); }
    void OnParticleSystemStopped() override { seen.push_back("stopped"); }
  };
  auto go = GameObject::Create("a");
  auto s = go->AddComponent<Sensor>();
  auto other = GameObject::Create("b");
  go->RaiseTriggerEnter(other);
  go->RaiseTriggerExit(other);
  go->RaiseParticleSystemStopped();
  EXPECT_THAT(s->seen, ElementsAre("enter b", "exit b", "stopped"));
}

}  // namespace

namespace {

TEST_F(Lifecycle, HundredThousandDeepChainsCostNoCallDepth) {
  // Built leaf by leaf: each re-parenting costs the moved object, not the
  // depth it lands at, and no walk recurses per level.
  const int n = 100000;
  auto top = GameObject::Create("top");
  auto leaf = top;
  // Starts at 1 because top is the first link, which makes n objects in all.
  for (int i = 1; i < n; ++i) {
    auto g = GameObject::Create("n");
    g->transform()->SetParent(leaf->transform(), false);
    leaf = g;
  }
  auto above_leaf = leaf->transform()->parent();
  // The only recorder sits at the far end, so a change made at the top must reach through the
  // whole chain to be logged.
  AddRecorder(leaf, "leaf");
  EXPECT_TRUE(leaf->activeInHierarchy());
  Events().clear();
  top->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  top->SetActive(true);
  EXPECT_THAT(Events(), ElementsAre("leaf:OnDisable", "leaf:OnEnable"));
  EXPECT_EQ(top->GetComponentsInChildren<Recorder>(false).size(), 1u);

  // A cycle is still refused at that depth.
  top->transform()->SetParent(leaf->transform(), false);
  // The refused call leaves top without a parent, as it was before.
  EXPECT_FALSE(top->transform()->parent());

  auto off = GameObject::Create("off");
  off->SetActive(false);
  // Re-parenting alone changes the active state: the leaf goes inactive under "off" and active
  // again when it returns to its old parent.
  leaf->transform()->SetParent(off->transform(), false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  leaf->transform()->SetParent(above_leaf, false);
  EXPECT_TRUE(leaf->activeInHierarchy());

  auto copy = Instantiate(top);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetComponentsInChildren<Recorder>(true).size(), 1u);
  DestroyImmediate(copy);
  // Clears what the moves and the copy have logged, so that only the destruction of the original
  // chain is compared.
  Events().clear();
  DestroyImmediate(top);
  EXPECT_THAT(Events(), ElementsAre("leaf:OnDisable", "leaf:OnDestroy"));
}

}  // namespace
