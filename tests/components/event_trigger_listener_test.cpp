/*
 * Tests how EventTriggerListener hands UI events to its handlers and, with `through` set, on to
 * what lies below. The tests inject pointer input or call a listener directly, and the handlers
 * added by Listen append to one static log whose content and order are compared. When a scroll
 * view encloses the hit object, the listener remembers it as a drag begins and gives it the drag
 * steps, which CountingScroll counts. Images created later under the same parent lie on top, so
 * the order of creation decides the order of hits.
 */
#include "components/event_trigger_listener.h"

#include <gmock/gmock.h>

#include <map>

#include "components/blank_node.h"
#include "components/my_scroll_rect.h"
#include "components/scroll_view_kinds.h"
#include "platform/engine/destroy.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/scroll_rect.h"
#include "tests/components/ui_scene.h"

namespace {

using App::BlankNode;
using App::EventTriggerListener;
using components_test::UIScene;
using platform::engine::DestroyImmediate;
using platform::engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace ui = platform::ui;
using ui::EventKind;

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Subscribes a handler that logs "object:eventName".
std::shared_ptr<EventTriggerListener> Listen(const std::shared_ptr<GameObject>& go, bool through = false) {
  auto l = EventTriggerListener::GetListener(go);
  l->through = through;
  // Each call adds one more handler, so calling Listen twice on one object would log its events
  // twice. This handler is added first and therefore logs before any handler a test adds later.
  l->onEvent.Add([](std::shared_ptr<GameObject> g, const std::string& name, ui::BaseEventData&) {
    Log().push_back(g->name() + ":" + name);
  });
  return l;
}

// A plain button: takes pointer presses, has no listener.
class Button : public platform::engine::Behaviour, public ui::IPointerDownHandler {
 public:
  void OnPointerDown(ui::PointerEventData&) override { Log().push_back(gameObject()->name() + ":button down"); }
};

// A scroll view that counts what reaches it.
class CountingScroll : public ui::ScrollRect {
 public:
  // Reading a count with operator[] inserts a zero entry, so a test that expects the map to be
  // empty must not index it first.
  std::map<std::string, int> got;
  void OnInitializePotentialDrag(ui::PointerEventData& d) override {
    // Each override counts and then forwards to the base class, so the view still scrolls and
    // reports dragging() as usual.
    ++got["potential"];
    ScrollRect::OnInitializePotentialDrag(d);
  }
  void OnBeginDrag(ui::PointerEventData& d) override {
    ++got["begin"];
    ScrollRect::OnBeginDrag(d);
  }
  void OnDrag(ui::PointerEventData& d) override {
    ++got["drag"];
    ScrollRect::OnDrag(d);
  }
  void OnEndDrag(ui::PointerEventData& d) override {
    ++got["end"];
    ScrollRect::OnEndDrag(d);
  }
};

class ListenerTest : public UIScene {
 protected:
  void SetUp() override {
    UIScene::SetUp();
    // The log is static and outlives the fixture object, so it is emptied before and after each
    // test.
    Log().clear();
  }
  void TearDown() override {
    UIScene::TearDown();
    Log().clear();
  }

  // A 400 x 400 scroll view at the bottom-left with 400 x 1000 content hung
  // from its top edge; the content's one item covers (0, 300, 200, 100) on
  // screen, over the scroll view's own image.
  template <class Scroll = CountingScroll>
  std::shared_ptr<Scroll> ScrollView(std::shared_ptr<GameObject>& view, std::shared_ptr<GameObject>& item) {
    view = Image("view", canvas, 0, 0, 400, 400);
    auto scroll = view->AddComponent<Scroll>();
    auto content = Rect("content", view, 0, 0, 400, 1000);
    auto rt = RtOf(content);
    // With both anchors and the pivot at the top-left, anchoredPosition.y is 0 at rest and grows
    // as the content moves up. The content top sits at screen y 400 and its bottom at -600, so the
    // item at local y 900 lands at 300 to 400.
    rt->set_anchorMin({0, 1});
    rt->set_anchorMax({0, 1});
    rt->set_pivot({0, 1});
    rt->set_anchoredPosition({0, 0});
    scroll->set_content(rt);
    scroll->set_horizontal(false);
    // Without inertia the content stops where the drag leaves it, which lets the tests compare
    // exact positions.
    scroll->set_inertia(false);
    item = Image("item", content, 0, 900, 200, 100);
    player.Step();
    return scroll;
  }
};

TEST_F(ListenerTest, EveryKindReachesTheScriptUnderItsName) {
  struct Case {
    EventKind kind;
    const char* name;
    bool passedOn;
  };
  // Names are compared with their case: the enter event starts with a capital letter and the
  // others do not. The last column says whether a through-listener hands the kind to the object
  // below.
  const Case cases[] = {
      {EventKind::PointerEnter, "OnPointerEnter", true},
      {EventKind::PointerExit, "onPointerExit", true},
      {EventKind::PointerDown, "onPointerDown", true},
      {EventKind::PointerUp, "onPointerUp", true},
      {EventKind::PointerClick, "onPointerClick", true},
      {EventKind::InitializePotentialDrag, "onInitializePotentialDrag", true},
      {EventKind::BeginDrag, "onBeginDrag", true},
      {EventKind::Drag, "onDrag", true},
      {EventKind::EndDrag, "onEndDrag", true},
      {EventKind::Drop, "onDrop", true},
      {EventKind::Scroll, "onScroll", true},
      {EventKind::UpdateSelected, "onUpdateSelected", false},
      {EventKind::Select, "onSelect", false},
      {EventKind::Deselect, "onDeselect", false},
      {EventKind::Move, "onMove", false},
      {EventKind::Submit, "onSubmit", false},
      {EventKind::Cancel, "onCancel", false},
  };
  // A new event kind without a row in the table stops the build here, so no kind can be left out
  // unnoticed.
  static_assert(std::size(cases) == ui::kEventKindCount);

  // `top` lets everything through to `under`, which it covers exactly.
  auto under = Image("under", canvas, 0, 0, 100, 100);
  auto top = Image("top", canvas, 0, 0, 100, 100);
  auto l = Listen(top, true);
  Listen(under);
  // Entries stored in the base trigger are never run.
  bool entryRan = false;
  // The cast relies on the kinds being numbered from 0 to kEventKindCount - 1 without gaps.
  for (int k = 0; k < ui::kEventKindCount; ++k) {
    ui::EventTrigger::Entry e;
    e.eventID = static_cast<EventKind>(k);
    e.callback.AddListener([&](ui::BaseEventData&) { entryRan = true; });
    l->triggers().push_back(std::move(e));
  }
  player.Step();

  for (const auto& c : cases) {
    Log().clear();
    std::shared_ptr<ui::BaseEventData> data;
    // The data type has to suit the kind: Move takes axis data, and the passed-on kinds take
    // pointer data because the walk needs a position and the object that was hit. The remaining
    // kinds carry no pointer.
    if (c.kind == EventKind::Move) {
      data = std::make_shared<ui::AxisEventData>(event_system);
    } else if (c.passedOn) {
      auto p = std::make_shared<ui::PointerEventData>(event_system);
      // The point (50, 50) lies inside both 100 x 100 images, so `under` is a hit below `top`.
      p->position = {50, 50};
      p->pointerCurrentRaycast.gameObject = top;
      data = p;
    } else {
      data = std::make_shared<ui::BaseEventData>(event_system);
    }
    ui::ExecuteEvents::Execute(top, *data, c.kind);
    EXPECT_EQ(EventTriggerListener::EventName(c.kind), c.name);
    EXPECT_EQ(EventTriggerListener::IsPassedOn(c.kind), c.passedOn) << c.name;
    // For Drop this gives "top:onDrop" and then "under:onDrop"; for Submit it gives just
    // "top:onSubmit", although `through` is set.
    std::vector<std::string> expected{std::string("top:") + c.name};
    if (c.passedOn) expected.push_back(std::string("under:") + c.name);
    EXPECT_EQ(Log(), expected) << c.name;
  }
  EXPECT_FALSE(entryRan);
}

TEST_F(ListenerTest, PassThroughOverStackedListeners) {
  struct Case {
    bool topThrough, midThrough;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {false, false, {"top:onPointerDown"}},
      {false, true, {"top:onPointerDown"}},
      {true, false, {"top:onPointerDown", "mid:onPointerDown"}},
      // The button under two through-listeners receives nothing.
      {true, true, {"top:onPointerDown", "mid:onPointerDown"}},
  };
  // From bottom to top the stack is button, mid, top. The button handles pointer presses but has
  // no listener.
  auto button = Image("button", canvas, 0, 0, 100, 100);
  button->AddComponent<Button>();
  auto mid = Image("mid", canvas, 0, 0, 100, 100);
  auto top = Image("top", canvas, 0, 0, 100, 100);
  auto lt = Listen(top), lm = Listen(mid);
  for (const auto& c : cases) {
    lt->through = c.topThrough;
    lm->through = c.midThrough;
    Log().clear();
    input->Inject(ui::InputAction::Down({50, 50}));
    player.Step();
    // The fragment "own" matches both "onPointerDown" and the button's "button down", so a press
    // that reached the button would show up here. Enter, up and click entries are dropped.
    std::vector<std::string> downs;
    for (auto& e : Log())
      if (e.find("own") != std::string::npos) downs.push_back(e);
    EXPECT_EQ(downs, c.expected) << c.topThrough << c.midThrough;
    // Releasing the pointer ends this press, so the next case begins with a fresh one on the same
    // objects.
    input->Inject(ui::InputAction::Up({50, 50}));
    player.Step();
  }
}

TEST_F(ListenerTest, ScrollViewWithoutListenerEndsTheWalk) {
  auto bottom = Image("bottom", canvas, 0, 0, 100, 100);
  // The wall lies between two through-listeners and carries a scroll view but no listener. The
  // walk from `top` ends there, so `bottom` hears nothing although it lies under the same point.
  auto wall = Image("wall", canvas, 0, 0, 100, 100);
  wall->AddComponent<ui::ScrollRect>();
  auto top = Image("top", canvas, 0, 0, 100, 100);
  Listen(bottom, true);
  Listen(top, true);
  input->Inject(ui::InputAction::Down({50, 50}));
  player.Step();
  // One press gives three events in this order: enter, down and potential drag. None of them
  // appears for `bottom`.
  EXPECT_THAT(Log(), ElementsAre("top:OnPointerEnter", "top:onPointerDown", "top:onInitializePotentialDrag"));
}

TEST_F(ListenerTest, DragOnAThroughItemScrollsTheEnclosingScrollView) {
  std::shared_ptr<GameObject> view, item;
  auto scroll = ScrollView<ui::ScrollRect>(view, item);
  // Clamping does not cut this drag short: 1000 units of content in a 400 unit view leave 600 to
  // scroll, and the drag uses 150.
  scroll->set_movementType(ui::ScrollRect::MovementType::Clamped);
  auto l = Listen(item, true);
  auto content = scroll->content();

  input->Inject(ui::InputAction::Down({100, 320}));
  player.Step();
  // This move turns the press into a drag, and with it the listener remembers the enclosing view.
  input->Inject(ui::InputAction::Move({100, 370}));
  player.Step();
  EXPECT_EQ(l->scrollObjectInUse(), view);
  EXPECT_TRUE(scroll->dragging());
  // The pointer leaves the view, which ends at y 400, but the drag carries on.
  input->Inject(ui::InputAction::Move({100, 520}));
  player.Step();
  input->Inject(ui::InputAction::Up({100, 520}));
  player.Step();
  // Travel counts from the point where the drag began, not from the press: 520 - 370 = 150,
  // whereas counting from 320 would give 200.
  EXPECT_FLOAT_EQ(RtOf(content->gameObject())->anchoredPosition().y, 150);
  EXPECT_FALSE(scroll->dragging());
  // The end of the drag also clears the remembered view, so the next drag has to find it again.
  EXPECT_EQ(l->scrollObjectInUse(), nullptr);
}

TEST_F(ListenerTest, ListenerThatKeepsEventsGivesTheScrollViewNothing) {
  std::shared_ptr<GameObject> view, item;
  auto scroll = ScrollView(view, item);
  // With `through` off the item still remembers the view at the start of the drag but hands it no
  // event, so the content stays where it was.
  auto l = Listen(item, false);
  input->Inject(ui::InputAction::Down({100, 320}));
  player.Step();
  input->Inject(ui::InputAction::Move({100, 370}));
  player.Step();
  EXPECT_EQ(l->scrollObjectInUse(), view) << "remembered whatever `through` says";
  input->Inject(ui::InputAction::Up({100, 370}));
  player.Step();
  EXPECT_THAT(scroll->got, IsEmpty());
  EXPECT_EQ(RtOf(scroll->content()->gameObject())->anchoredPosition().y, 0);
}

TEST_F(ListenerTest, ObjectThatIsBothListenerAndScrollViewGetsEachEventOnce) {
  std::shared_ptr<GameObject> view, item;
  auto scroll = ScrollView(view, item);
  Listen(view, true);
  auto l = Listen(item, true);
  // Three moves give one begin and three drag steps, so the move that starts the drag is also its
  // first step.
  Drag({100, 320}, {{100, 370}, {100, 380}, {100, 390}});
  EXPECT_EQ(scroll->got["potential"], 1);
  EXPECT_EQ(scroll->got["begin"], 1);
  // The view could get a step twice, as a listener met in the walk and as the remembered scroll
  // view. A count of 3 rather than 6 shows that it gets each step once.
  EXPECT_EQ(scroll->got["drag"], 3);
  EXPECT_EQ(scroll->got["end"], 1);
  // The view's listener heard them through the walk, once each too.
  auto count = [](const std::string& e) { return std::count(Log().begin(), Log().end(), e); };
  EXPECT_EQ(count("view:onBeginDrag"), 1);
  EXPECT_EQ(count("view:onDrag"), 3);
  EXPECT_EQ(count("view:onEndDrag"), 1);
}

TEST_F(ListenerTest, PassedEventReachesTheRememberedScrollViewOfAnInnerListener) {
  // Only the item's own scroll view hears it through step 4 (no listener on
  // the view); a second listener that passes it on gives it to its own
  // remembered scroll view only when it lets events through.
  std::shared_ptr<GameObject> view, item;
  auto scroll = ScrollView(view, item);
  // The view has no listener here, so its steps come from the scroll view the item remembered. Two
  // moves again give one begin and two drag steps.
  Listen(item, true);
  Drag({100, 320}, {{100, 370}, {100, 380}});
  EXPECT_EQ(scroll->got["begin"], 1);
  EXPECT_EQ(scroll->got["drag"], 2);
  EXPECT_EQ(scroll->got["end"], 1);
}

TEST_F(ListenerTest, HandlerDestroyingALaterHitDuringTheWalk) {
  // From bottom to top the stack is d, c, b, a, so a press walks a, b, c, d unless something stops
  // it.
  auto d = Image("d", canvas, 0, 0, 100, 100);
  auto c = Image("c", canvas, 0, 0, 100, 100);
  auto b = Image("b", canvas, 0, 0, 100, 100);
  auto a = Image("a", canvas, 0, 0, 100, 100);
  Listen(d);
  Listen(c, true);
  Listen(a, true);
  auto lb = Listen(b, true);
  // The lambda holds its own shared_ptr to c, so the C++ object stays valid after the engine has
  // destroyed it.
  lb->onEvent.Add([c](std::shared_ptr<GameObject>, const std::string& name, ui::BaseEventData&) {
    // The name check matters because b hears the enter event before the press; without it c would
    // be gone before the walk under test began.
    if (name == "onPointerDown") DestroyImmediate(c);
  });
  input->Inject(ui::InputAction::Down({50, 50}));
  player.Step();
  std::vector<std::string> downs;
  for (auto& e : Log())
    if (e.find("onPointerDown") != std::string::npos) downs.push_back(e);
  // The walk skips the destroyed c and still reaches d, so a hit that has died does not end it.
  EXPECT_THAT(downs, ElementsAre("a:onPointerDown", "b:onPointerDown", "d:onPointerDown"));
}

TEST_F(ListenerTest, WalkStopsWhenItsListenerIsDestroyed) {
  std::shared_ptr<GameObject> view, item;
  auto scroll = ScrollView(view, item);
  // All three images cover the item, with a on top and c at the bottom. The listener on a
  // therefore has both a walk below it and an enclosing scroll view.
  auto c = Image("c", item, 0, 0, 200, 100);
  auto b = Image("b", item, 0, 0, 200, 100);
  auto a = Image("a", item, 0, 0, 200, 100);
  player.Step();
  Listen(c);
  auto lb = Listen(b, true);
  auto la = Listen(a, true);
  // Remember the scroll view, as a drag start does.
  ui::PointerEventData start(event_system);
  // This direct call fills scrollObjectInUse without a real drag. It also leaves entries in the
  // log and may leave counts in the view, so both are cleared before the part under test.
  la->OnBeginDrag(start);
  ASSERT_EQ(la->scrollObjectInUse(), view);
  scroll->got.clear();
  Log().clear();
  // This handler is added after the begin-drag call, so that call cannot set it off. It destroys
  // the listener whose walk is still running, one level up the stack.
  lb->onEvent.Add([&](std::shared_ptr<GameObject>, const std::string&, ui::BaseEventData&) { DestroyImmediate(la); });

  auto data = std::make_shared<ui::PointerEventData>(event_system);
  data->position = {100, 350};
  data->pointerCurrentRaycast.gameObject = a;
  ui::ExecuteEvents::Execute(a, *data, ui::ExecuteEvents::dragHandler);
  // After b has destroyed la, the walk reaches neither c nor the remembered scroll view.
  // Destruction has also emptied la's handler list.
  EXPECT_THAT(Log(), ElementsAre("a:onDrag", "b:onDrag"));
  EXPECT_THAT(scroll->got, IsEmpty());
  EXPECT_TRUE(la->onEvent.empty());
}

TEST_F(ListenerTest, ListenerDestroyedByItsOwnHandlerPassesNothingOn) {
  auto under = Image("under", canvas, 0, 0, 100, 100);
  auto top = Image("top", canvas, 0, 0, 100, 100);
  Listen(under);
  auto l = Listen(top, true);
  // The logging handler runs before this one, so the event is logged once and then the listener is
  // destroyed within its own call. The test's `l` keeps the C++ object alive until OnPointerDown
  // returns.
  l->onEvent.Add([&](std::shared_ptr<GameObject>, const std::string&, ui::BaseEventData&) { DestroyImmediate(l); });
  auto data = std::make_shared<ui::PointerEventData>(event_system);
  data->position = {50, 50};
  data->pointerCurrentRaycast.gameObject = top;
  l->OnPointerDown(*data);
  EXPECT_THAT(Log(), ElementsAre("top:onPointerDown"));
}

TEST_F(ListenerTest, GetHasAndRemoveListener) {
  auto go = Image("go", canvas, 0, 0, 10, 10);
  EXPECT_FALSE(EventTriggerListener::HasListener(go));
  EXPECT_FALSE(EventTriggerListener::RemoveListener(go));
  // GetListener adds a listener when there is none, with `through` off, and returns the same one
  // when called again.
  auto l = EventTriggerListener::GetListener(go);
  ASSERT_NE(l, nullptr);
  EXPECT_FALSE(l->through);
  EXPECT_EQ(EventTriggerListener::GetListener(go), l);
  EXPECT_TRUE(EventTriggerListener::HasListener(go));
  // RemoveListener returns true when there is a listener to remove, but the component goes at the
  // end of the frame. HasListener therefore stays true until the next Step.
  EXPECT_TRUE(EventTriggerListener::RemoveListener(go));
  EXPECT_TRUE(EventTriggerListener::HasListener(go)) << "destroyed at the end of the frame";
  player.Step();
  EXPECT_FALSE(EventTriggerListener::HasListener(go));
  EXPECT_TRUE(l->destroyed());

  // A null object is accepted by all three calls and gives null or false. A destroyed object also
  // gives no listener, even though its pointer is not null.
  EXPECT_EQ(EventTriggerListener::GetListener(nullptr), nullptr);
  EXPECT_FALSE(EventTriggerListener::HasListener(nullptr));
  EXPECT_FALSE(EventTriggerListener::RemoveListener(nullptr));
  DestroyImmediate(go);
  EXPECT_EQ(EventTriggerListener::GetListener(go), nullptr);
}

TEST_F(ListenerTest, ThrowingHandlerPassesNothingOn) {
  auto under = Image("under", canvas, 0, 0, 100, 100);
  auto top = Image("top", canvas, 0, 0, 100, 100);
  Listen(under);
  // GetListener is used instead of Listen so that `top` has no logging handler. An entry in the
  // log could then only come from `under`.
  auto l = EventTriggerListener::GetListener(top);
  l->through = true;
  l->onEvent.Add([](std::shared_ptr<GameObject>, const std::string&, ui::BaseEventData&) {
    throw std::runtime_error("handler failed");
  });
  auto data = std::make_shared<ui::PointerEventData>(event_system);
  data->position = {50, 50};
  data->pointerCurrentRaycast.gameObject = top;
  // The error of the listener that was called directly reaches its caller, and the walk below it
  // does not start.
  EXPECT_THROW(l->OnPointerDown(*data), std::runtime_error);
  EXPECT_THAT(Log(), IsEmpty());
}

// A listener that fails inside the walk costs nothing else: its error is
// logged, the walk goes on below it, and the remembered scroll view still
// gets every step of the drag.
TEST_F(ListenerTest, AFailingListenerInTheWalkIsLoggedAndTheWalkGoesOn) {
  auto throwOn = [](const std::shared_ptr<EventTriggerListener>& l) {
    l->onEvent.Add([](std::shared_ptr<GameObject> g, const std::string& name, ui::BaseEventData&) {
      // Enter and exit are left out, so hovering adds nothing to the count of failures.
      if (name != "OnPointerEnter" && name != "onPointerExit") throw std::runtime_error(g->name() + " failed");
    });
  };
  {
    auto c = Image("c", canvas, 0, 0, 100, 100);
    auto b = Image("b", canvas, 0, 0, 100, 100);
    auto a = Image("a", canvas, 0, 0, 100, 100);
    Listen(c);
    throwOn(Listen(b, true));
    Listen(a, true);
    platform::engine::LogCapture log;
    input->Inject(ui::InputAction::Down({50, 50}));
    player.Step();
    std::vector<std::string> downs;
    for (auto& e : Log())
      if (e.find("onPointerDown") != std::string::npos) downs.push_back(e);
    // The entry for b is present because its logging handler runs before the one that throws.
    // Unlike an error in the first listener, this one does not stop the walk, so c is reached.
    EXPECT_THAT(downs, ElementsAre("a:onPointerDown", "b:onPointerDown", "c:onPointerDown"));
    EXPECT_EQ(log.Count("b failed"), 2u) << "down and potential drag";
    input->Inject(ui::InputAction::Up({50, 50}));
    player.Step();
    // The three images are removed so that they play no part in the scroll view half of the test.
    for (auto& go : {a, b, c}) DestroyImmediate(go);
  }

  std::shared_ptr<GameObject> view, item;
  auto scroll = ScrollView(view, item);
  auto under = Image("under", item->transform()->parent()->gameObject(), 0, 900, 200, 100);
  // `under` has the same rectangle as the item and was created later, so it would lie on top.
  // Moving the item to the end puts `under` below it, inside the item's walk.
  item->transform()->SetAsLastSibling();
  throwOn(Listen(under, true));
  auto l = Listen(item, true);
  platform::engine::LogCapture log;
  Drag({100, 320}, {{100, 270}, {100, 220}});  // pulls the content past its top
  EXPECT_GT(log.Count("under failed"), 0u);
  // Two moves give one begin, two drag steps and one end although `under` fails. A lost end would
  // leave the view dragging and keep it from springing back.
  EXPECT_EQ(scroll->got["begin"], 1);
  EXPECT_EQ(scroll->got["drag"], 2);
  EXPECT_EQ(scroll->got["end"], 1);
  EXPECT_FALSE(scroll->dragging());
  EXPECT_EQ(l->scrollObjectInUse(), nullptr);
  // The elastic view comes back from its overscroll once the drag has ended.
  player.Step(60);
  EXPECT_NEAR(RtOf(scroll->content()->gameObject())->anchoredPosition().y, 0, 0.5);
}

TEST_F(ListenerTest, BlankNodeCatchesPointerEventsAndDrawsNothing) {
  auto picture = Image("picture", canvas, 0, 0, 200, 200);
  // This object has a rectangle but no image; the BlankNode alone makes it a target for the
  // pointer.
  auto hit = Rect("hit", canvas, 0, 0, 200, 200);
  auto blank = hit->AddComponent<BlankNode>();
  EXPECT_TRUE(blank->raycastTarget());
  Listen(hit);
  player.Step();
  EXPECT_TRUE(blank->mesh().vertices.empty());
  EXPECT_TRUE(blank->mesh().indices.empty());
  // The image built its four corners in the same frame, so the empty mesh of the BlankNode is not
  // just a mesh that has yet to be built.
  EXPECT_EQ(picture->GetComponent<ui::Image>()->mesh().vertices.size(), 4u);
  Press({100, 100});
  // On release, up comes before click. The picture underneath has no listener and adds nothing.
  EXPECT_THAT(Log(), ElementsAre("hit:OnPointerEnter", "hit:onPointerDown", "hit:onInitializePotentialDrag",
                                 "hit:onPointerUp", "hit:onPointerClick"));
}

// This test uses no fixture, so it silences the log itself and destroys its objects by hand. The
// two kinds exclude each other: HasMyScrollRect is false for the engine's view and
// HasEngineScrollRect is false for a MyScrollRect, while CarriesScrollView accepts both.
TEST(ScrollViewKinds, BothKindsCount) {
  platform::engine::Log::SetStderr(false);
  auto go = GameObject::CreateWith<ui::RectTransform>("v");
  EXPECT_FALSE(App::CarriesScrollView(*go));
  go->AddComponent<ui::ScrollRect>();
  EXPECT_TRUE(App::CarriesScrollView(*go));
  EXPECT_FALSE(App::HasMyScrollRect(*go));
  auto mine = GameObject::CreateWith<ui::RectTransform>("m");
  mine->AddComponent<App::MyScrollRect>();
  EXPECT_TRUE(App::HasMyScrollRect(*mine));
  EXPECT_FALSE(App::HasEngineScrollRect(*mine));
  EXPECT_TRUE(App::CarriesScrollView(*mine));
  DestroyImmediate(go);
  DestroyImmediate(mine);
}

TEST_F(ListenerTest, DragOnAThroughItemScrollsTheEnclosingMyScrollRect) {
  std::shared_ptr<GameObject> view, item;
  auto scroll = ScrollView<App::MyScrollRect>(view, item);
  scroll->set_movementType(App::MyScrollRect::MovementType::Clamped);
  // The doubled travel of 300 stays within the 600 units the content can scroll, so clamping does
  // not hide the factor.
  scroll->set_scrollFactor(2);
  auto l = Listen(item, true);

  input->Inject(ui::InputAction::Down({100, 320}));
  player.Step();
  input->Inject(ui::InputAction::Move({100, 370}));
  player.Step();
  EXPECT_EQ(l->scrollObjectInUse(), view);
  EXPECT_TRUE(scroll->dragging());
  input->Inject(ui::InputAction::Move({100, 520}));
  player.Step();
  input->Inject(ui::InputAction::Up({100, 520}));
  player.Step();
  // 150 units of pointer travel at factor 2.
  EXPECT_FLOAT_EQ(scroll->content()->anchoredPosition().y, 300);
  EXPECT_FALSE(scroll->dragging());
  EXPECT_THAT(Log(), testing::Contains("item:onBeginDrag"));
}

}  // namespace
