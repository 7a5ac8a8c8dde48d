/*
 * Drives the UI input module with made-up pointer, scroll, selection and navigation actions and
 * checks which handlers run and in what order. Injected actions wait in a queue until
 * player.Step() runs a frame, in which the module finds the target objects and calls their
 * handlers. Recording components append "object:Event" strings to the shared Events() list, which
 * keeps growing from frame to frame, so a test clears it to look at later frames alone. LogCapture
 * picks up warnings and errors that go to the engine log.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "ui_fixture.h"

using namespace ui_test;
using platform::engine::LogCapture;
using platform::engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class InputModuleTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas("canvas");
    MakeEventSystem();
  }
  // Queues the whole list and then steps once, so the actions of one call share a frame. Two calls
  // put them in consecutive frames, which matters for events sent once a frame, such as
  // UpdateSelected.
  void Run(std::initializer_list<InputAction> actions) {
    for (auto& a : actions) input->Inject(a);
    player.Step();
  }
  std::shared_ptr<GameObject> canvas;
};

// The Move is injected by hand rather than through Run, so that the queue can be checked before
// and after the step.
TEST_F(InputModuleTest, ClickSendsEnterDownUpClickInOrder) {
  auto button = MakeImage("button", canvas, 100, 100, 100, 50);
  AddRecordingTrigger(button);
  input->Inject(InputAction::Move({150, 120}));
  EXPECT_EQ(input->pendingCount(), 1u);
  EXPECT_THAT(Events(), IsEmpty());  // queued until the module's update
  player.Step();
  EXPECT_EQ(input->pendingCount(), 0u);
  Run({InputAction::Down({150, 120}), InputAction::Up({150, 120})});
  EXPECT_THAT(Events(), ElementsAre("button:PointerEnter", "button:PointerDown", "button:InitializePotentialDrag",
                                    "button:PointerUp", "button:PointerClick"));
  auto& data = input->GetPointerData(InputButton::Left);
  EXPECT_EQ(data.clickCount, 1);
  EXPECT_EQ(data.pointerPress(), nullptr);

  Events().clear();
  Run({InputAction::Move({600, 500})});
  EXPECT_THAT(Events(), ElementsAre("button:PointerExit"));
}

TEST_F(InputModuleTest, ReleaseElsewhereGivesNoClick) {
  auto a = MakeImage("a", canvas, 0, 0, 100, 100);
  a->AddComponent<DownOnly>();
  Run({InputAction::Down({50, 50}), InputAction::Up({500, 500})});
  EXPECT_THAT(Events(), ElementsAre("a:PointerDown"));
}

// A press on the same object soon after the last click raises the count, and a longer pause starts
// it at 1 again. At 30 frames a second the second press comes one frame later and gives 2; the
// third follows 15 idle frames and gives 1.
TEST_F(InputModuleTest, ClickCountCountsQuickRepeatsOnOneObject) {
  auto b = MakeImage("b", canvas, 0, 0, 100, 100);
  AddRecordingTrigger(b);
  Run({InputAction::Down({10, 10}), InputAction::Up({10, 10})});
  Run({InputAction::Down({10, 10}), InputAction::Up({10, 10})});  // 1/30 s later
  EXPECT_EQ(input->GetPointerData(InputButton::Left).clickCount, 2);
  player.Step(15);  // half a second
  Run({InputAction::Down({10, 10}), InputAction::Up({10, 10})});
  EXPECT_EQ(input->GetPointerData(InputButton::Left).clickCount, 1);
}

// Frame by frame: the press at x 50 sends enter, down and the potential drag; the move to 70
// covers 20 pixels, so BeginDrag and the first Drag go out together; the move to 350 leaves
// source, so the exit comes before the second Drag; the release sends PointerUp, then Drop to
// target, and EndDrag last.
TEST_F(InputModuleTest, DragSendsPotentialBeginDragDropEnd) {
  auto source = MakeImage("source", canvas, 0, 0, 100, 100);
  AddRecordingTrigger(source);
  auto target = MakeImage("target", canvas, 300, 0, 100, 100);
  target->AddComponent<DropTarget>();

  Run({InputAction::Down({50, 50})});
  Run({InputAction::Move({70, 50})});  // past the 10 pixel threshold
  Run({InputAction::Move({350, 50})});
  EXPECT_TRUE(input->GetPointerData(InputButton::Left).dragging);
  Run({InputAction::Up({350, 50})});
  EXPECT_THAT(Events(),
              ElementsAre("source:PointerEnter", "source:PointerDown", "source:InitializePotentialDrag",
                          "source:BeginDrag", "source:Drag", "source:PointerExit", "source:Drag", "source:PointerUp",
                          "target:Drop", "source:EndDrag"));
  EXPECT_FALSE(input->GetPointerData(InputButton::Left).dragging);
}

// The move of 5 by 5 is about 7.1 pixels long, under the 10 that start a drag, so the release
// still makes a click.
TEST_F(InputModuleTest, MovesWithinTheThresholdStayAClick) {
  auto b = MakeImage("b", canvas, 0, 0, 100, 100);
  AddRecordingTrigger(b);
  Run({InputAction::Down({50, 50}), InputAction::Move({55, 55}), InputAction::Up({55, 55})});
  EXPECT_THAT(Events(), ElementsAre("b:PointerEnter", "b:PointerDown", "b:InitializePotentialDrag", "b:PointerUp",
                                    "b:PointerClick"));
}

TEST_F(InputModuleTest, DragTakenByAnotherObjectEndsThePress) {
  // The press goes to the child, the drag to its parent: the child's press
  // ends when the drag begins and no click follows.
  auto parent = MakeImage("parent", canvas, 0, 0, 300, 300);
  AddRecordingTrigger(parent);
  auto child = MakeImage("child", parent, 0, 0, 100, 100);
  child->AddComponent<DownOnly>();
  Run({InputAction::Down({50, 50})});
  Events().clear();
  // 30 pixels pass the threshold, yet x 80 is still inside both images, so parent is the dragged
  // object and also receives the drop.
  Run({InputAction::Move({80, 50}), InputAction::Up({80, 50})});
  // Released over the dragged object itself: a drop, not a click.
  EXPECT_THAT(Events(), ElementsAre("parent:BeginDrag", "parent:Drag", "parent:Drop", "parent:EndDrag"));
}

// A move between parent and child sends events just for the part of the chain that changes. inner
// covers 0 to 100 of outer's 0 to 300, so going from 200,200 to 50,50 enters inner without leaving
// outer, and coming back does not enter outer again.
TEST_F(InputModuleTest, EnterAndExitFollowTheHierarchy) {
  auto outer = MakeImage("outer", canvas, 0, 0, 300, 300);
  AddRecordingTrigger(outer);
  auto inner = MakeImage("inner", outer, 0, 0, 100, 100);
  AddRecordingTrigger(inner);
  Run({InputAction::Move({200, 200})});
  Run({InputAction::Move({50, 50})});  // into the child: the parent stays entered
  Run({InputAction::Move({200, 200})});
  Run({InputAction::Move({700, 500})});
  EXPECT_THAT(Events(), ElementsAre("outer:PointerEnter", "inner:PointerEnter", "inner:PointerExit",
                                    "outer:PointerExit"));
}

TEST_F(InputModuleTest, ScrollGoesToTheFirstScrollHandlerUpwards) {
  auto list = MakeImage("list", canvas, 0, 0, 300, 300);
  AddRecordingTrigger(list);
  auto item = MakeImage("item", list, 0, 0, 100, 100);
  item->AddComponent<DownOnly>();
  // ScrollAt carries a position too, so the pointer moves first and list is entered before it
  // scrolls. item has no scroll handler and is passed over.
  Run({InputAction::ScrollAt({50, 50}, {0, -3})});
  EXPECT_THAT(Events(), ElementsAre("list:PointerEnter", "list:Scroll"));
  Events().clear();
  Run({InputAction::Scroll({0, 0})});  // nothing to scroll by
  EXPECT_THAT(Events(), IsEmpty());
}

class DownThrower : public platform::engine::Behaviour, public IPointerDownHandler, public IPointerClickHandler {
 public:
  void OnPointerDown(PointerEventData&) override { throw std::runtime_error("down failed"); }
  void OnPointerClick(PointerEventData&) override { Record(gameObject(), EventKind::PointerClick); }
};

// The exception must not escape the step. It is logged with its own text, and the press stays
// registered, so the release over the same object still makes a click.
TEST_F(InputModuleTest, HandlerErrorIsReportedAndProcessingGoesOn) {
  auto b = MakeImage("b", canvas, 0, 0, 100, 100);
  b->AddComponent<DownThrower>();
  LogCapture log;
  Run({InputAction::Down({10, 10}), InputAction::Up({10, 10})});
  EXPECT_THAT(log.Texts(LogLevel::Exception), ElementsAre("down failed"));
  EXPECT_THAT(Events(), ElementsAre("b:PointerClick"));
}

TEST_F(InputModuleTest, UnbalancedPressesAreIgnoredWithAWarning) {
  auto b = MakeImage("b", canvas, 0, 0, 100, 100);
  b->AddComponent<DownOnly>();
  LogCapture log;
  // The Up has no press before it, and the second Down comes while the button is already held: one
  // warning for each, and the first Down is delivered as usual.
  Run({InputAction::Up({10, 10}), InputAction::Down({10, 10}), InputAction::Down({10, 10})});
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
  EXPECT_THAT(Events(), ElementsAre("b:PointerDown"));
}

TEST_F(InputModuleTest, NoEventSystemKeepsTheQueue) {
  event_system->set_enabled(false);
  auto b = MakeImage("b", canvas, 0, 0, 100, 100);
  AddRecordingTrigger(b);
  // The step leaves the Move in the queue instead of dropping it, so it takes effect in the first
  // frame after the event system is enabled again.
  Run({InputAction::Move({10, 10})});
  EXPECT_EQ(input->pendingCount(), 1u);
  event_system->set_enabled(true);
  player.Step();
  EXPECT_THAT(Events(), ElementsAre("b:PointerEnter"));
}

// ---- selection and navigation ----

class SelectionTest : public InputModuleTest {};

// UpdateSelected goes to the object that was selected before the frame's actions are handled. It
// is therefore absent in the frame that selects s, comes first in the next one, and goes to s
// rather than t in the frame that switches between them.
TEST_F(SelectionTest, SelectSubmitCancelMoveGoToTheSelectedObject) {
  auto s = MakeImage("s", canvas, 0, 0, 100, 100);
  AddRecordingTrigger(s);
  auto t = MakeImage("t", canvas, 200, 0, 100, 100);
  AddRecordingTrigger(t);

  Run({InputAction::Submit()});  // nothing selected: nowhere to go
  EXPECT_THAT(Events(), IsEmpty());

  Run({InputAction::Select("s")});
  EXPECT_EQ(event_system->currentSelectedGameObject(), s);
  EXPECT_THAT(Events(), ElementsAre("s:Select"));
  Events().clear();

  Run({InputAction::Submit(), InputAction::Cancel(), InputAction::Navigate(MoveDirection::Left)});
  EXPECT_THAT(Events(), ElementsAre("s:UpdateSelected", "s:Submit", "s:Cancel", "s:Move"));
  Events().clear();

  Run({InputAction::Select("t")});
  EXPECT_THAT(Events(), ElementsAre("s:UpdateSelected", "s:Deselect", "t:Select"));
  Events().clear();

  // A press on something that cannot be selected clears the selection.
  Run({InputAction::Down({700, 500}), InputAction::Up({700, 500})});
  EXPECT_THAT(Events(), ElementsAre("t:UpdateSelected", "t:Deselect"));
  EXPECT_EQ(event_system->currentSelectedGameObject(), nullptr);

  LogCapture log;
  Run({InputAction::Select("missing")});
  EXPECT_TRUE(log.Contains("missing"));
}

class MoveRecorder : public platform::engine::Behaviour, public IMoveHandler {
 public:
  void OnMove(AxisEventData& d) override {
    dirs.push_back(d.moveDir);
    vectors.push_back(d.moveVector);
  }
  std::vector<MoveDirection> dirs;
  std::vector<Vector2> vectors;
};

// The selected object has no graphic and is not on the canvas: navigation follows the selection,
// not the pointer. Both moves arrive in one frame, so neither may swallow the other.
TEST_F(SelectionTest, NavigationCarriesTheDirection) {
  auto s = GameObject::Create("s");
  auto rec = s->AddComponent<MoveRecorder>();
  event_system->SetSelectedGameObject(s);
  Run({InputAction::Navigate(MoveDirection::Up), InputAction::Navigate(MoveDirection::Right)});
  EXPECT_THAT(rec->dirs, ElementsAre(MoveDirection::Up, MoveDirection::Right));
  EXPECT_THAT(rec->vectors, ElementsAre(Vector2{0, 1}, Vector2{1, 0}));

  event_system->set_sendNavigationEvents(false);
  Run({InputAction::Navigate(MoveDirection::Down)});
  EXPECT_EQ(rec->dirs.size(), 2u);
}

class Grabber : public platform::engine::Behaviour, public IUpdateSelectedHandler, public ISubmitHandler {
 public:
  void OnUpdateSelected(BaseEventData& d) override { d.Use(); }
  void OnSubmit(BaseEventData&) override { ++submits; }
  int submits = 0;
};

// UpdateSelected goes out ahead of the queued actions, so a handler that uses it keeps that
// frame's Submit from the object.
TEST_F(SelectionTest, UsedUpdateEventTakesTheFramesNavigation) {
  auto s = GameObject::Create("s");
  auto g = s->AddComponent<Grabber>();
  event_system->SetSelectedGameObject(s);
  Run({InputAction::Submit()});
  EXPECT_EQ(g->submits, 0);
}

class Reselector : public platform::engine::Behaviour, public ISelectHandler {
 public:
  void OnSelect(BaseEventData& d) override {
    d.eventSystem()->SetSelectedGameObject(nullptr);
    Record(gameObject(), EventKind::Select);
  }
};

// The nested call changes nothing and logs one error. The busy flag must be down again once the
// outer call returns, or later selections would be refused as well.
TEST_F(SelectionTest, SelectingInsideASelectHandlerIsRefused) {
  auto s = GameObject::Create("s");
  s->AddComponent<Reselector>();
  LogCapture log;
  event_system->SetSelectedGameObject(s);
  EXPECT_EQ(event_system->currentSelectedGameObject(), s);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_FALSE(event_system->alreadySelecting());
}

TEST_F(SelectionTest, FirstSelectedIsSelectedAtStart) {
  auto go = GameObject::Create("es2");
  auto s = GameObject::Create("s");
  AddRecordingTrigger(s);
  // Created detached, so that the first selected object is set before the component joins a
  // GameObject and starts.
  auto es = platform::engine::MakeObject<EventSystem>();
  es->set_firstSelectedGameObject(s);
  go->AddComponent(es);
  player.Step();
  EXPECT_EQ(es->currentSelectedGameObject(), s);
  EXPECT_THAT(Events(), ElementsAre("s:Select"));
  EXPECT_EQ(EventSystem::current(), event_system);  // the first one stays current
}

}  // namespace

namespace {

// What the module processes also shows in the engine's input state, so
// scripts that read the mouse or the touches see the same pointer.
TEST_F(InputModuleTest, PointerStateReachesTheEngineInput) {
  using platform::engine::Input;
  // The same press, move and release run on both platforms: the mouse state follows the pointer on
  // each, while a touch appears just on Android.
  for (auto platform : {platform::engine::RuntimePlatform::LinuxPlayer, platform::engine::RuntimePlatform::Android}) {
    platform::engine::AppSettings s;
    s.platform = platform;
    platform::engine::Application::Configure(s);
    Input::Reset();
    bool mobile = platform == platform::engine::RuntimePlatform::Android;
    Run({InputAction::Down({30, 40})});
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), platform::engine::Vector3(30, 40, 0));
    ASSERT_EQ(Input::touchCount(), mobile ? 1 : 0);
    if (mobile) {
      EXPECT_EQ(Input::GetTouch(0).phase, platform::engine::TouchPhase::Began);
    }
    Run({InputAction::Move({50, 40})});
    if (mobile) {
      EXPECT_EQ(Input::GetTouch(0).position, platform::engine::Vector2(50, 40));
    }
    Run({InputAction::Up({50, 40})});
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
  }
  // The application settings and input state are shared by the whole process, so they are put back
  // for tests that run later.
  Input::Reset();
  platform::engine::Application::Configure({});
}

}  // namespace
