/*
 * Drives ExecuteEvents against small object trees and checks which handlers receive an event, in
 * what order and with what result. Handlers append "object:kind" strings to the shared Events()
 * list, so a test that sends several rounds clears it between them. Errors are read from a
 * LogCapture, which must exist before the call that logs. Covered are direct execution, the walk
 * up the parents, refused data types, throwing handlers and the listener lists of EventTrigger.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "platform/ui/execute_events.h"
#include "ui_fixture.h"

using namespace ui_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::engine::LogCapture;
using platform::engine::LogLevel;

namespace {

using Execute = UITest;

// The data type each kind expects.
std::unique_ptr<BaseEventData> DataFor(EventKind kind) {
  // Kinds not named here fall through to pointer data, so a new kind that expects another type
  // needs its own case, or the loop over all kinds below will fail for it.
  switch (kind) {
    case EventKind::UpdateSelected:
    case EventKind::Select:
    case EventKind::Deselect:
    case EventKind::Submit:
    case EventKind::Cancel:
      return std::make_unique<BaseEventData>();
    case EventKind::Move:
      return std::make_unique<AxisEventData>();
    default:
      return std::make_unique<PointerEventData>();
  }
}

TEST_F(Execute, EveryKindReachesItsOwnHandler) {
  auto go = GameObject::Create("t");
  AddRecordingTrigger(go);
  for (int k = 0; k < kEventKindCount; ++k) {
    // The cast relies on the kinds being numbered from 0 to kEventKindCount - 1 without gaps.
    auto kind = static_cast<EventKind>(k);
    Events().clear();
    auto data = DataFor(kind);
    EXPECT_TRUE(ExecuteEvents::Execute(go, *data, kind)) << EventKindName(kind);
    EXPECT_THAT(Events(), ElementsAre("t:" + std::string(EventKindName(kind))));
  }
}

TEST_F(Execute, TypedInvokersAreValuesThatGenericCodeCanTake) {
  auto go = GameObject::Create("t");
  AddRecordingTrigger(go);
  PointerEventData data;
  // The generic lambda takes each invoker as an ordinary argument, although the invokers may
  // differ in type; the handler to call follows from the argument alone.
  auto pass = [&](const auto& function) { return ExecuteEvents::Execute(go, data, function); };
  EXPECT_TRUE(pass(ExecuteEvents::pointerDownHandler));
  EXPECT_TRUE(pass(ExecuteEvents::beginDragHandler));
  EXPECT_THAT(Events(), ElementsAre("t:PointerDown", "t:BeginDrag"));
  EXPECT_EQ(ExecuteEvents::scrollHandler.kind, EventKind::Scroll);
}

TEST_F(Execute, WrongDataTypeIsRefusedAndLogged) {
  auto go = GameObject::Create("t");
  AddRecordingTrigger(go);
  BaseEventData plain;
  LogCapture log;
  // A plain BaseEventData compiles for both invokers, so the mismatch is found at run time: the
  // handler is not called and each call logs one exception, two in all.
  ExecuteEvents::Execute(go, plain, ExecuteEvents::pointerClickHandler);
  ExecuteEvents::Execute(go, plain, ExecuteEvents::moveHandler);
  EXPECT_THAT(Events(), IsEmpty());
  EXPECT_THAT(log.Texts(LogLevel::Exception), ElementsAre("Invalid type of event data for this event",
                                                          "Invalid type of event data for this event"));
}

TEST_F(Execute, AllEnabledComponentsGetItAndDisabledOnesDoNot) {
  auto go = GameObject::Create("t");
  go->AddComponent<DownOnly>();
  go->AddComponent<DownOnly>();
  auto third = go->AddComponent<DownOnly>();
  third->set_enabled(false);
  PointerEventData data;
  EXPECT_TRUE(ExecuteEvents::Execute(go, data, ExecuteEvents::pointerDownHandler));
  // Two enabled components of the same type give two entries; the disabled third adds none.
  EXPECT_THAT(Events(), ElementsAre("t:PointerDown", "t:PointerDown"));

  Events().clear();
  // False means that nothing took the event. Here no component on the object handles pointer up; a
  // null target gives the same answer without a crash.
  EXPECT_FALSE(ExecuteEvents::Execute(go, data, ExecuteEvents::pointerUpHandler));
  EXPECT_FALSE(ExecuteEvents::Execute(nullptr, data, ExecuteEvents::pointerDownHandler));
  go->SetActive(false);  // behaviours on an inactive object take nothing
  EXPECT_FALSE(ExecuteEvents::Execute(go, data, ExecuteEvents::pointerDownHandler));
  EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(Execute, HierarchyWalksUpToTheFirstHandler) {
  auto top = GameObject::Create("top");
  auto mid = GameObject::Create("mid");
  auto leaf = GameObject::Create("leaf");
  // The chain is leaf, mid, top. The leaf has no handler of its own, so every search has to climb
  // at least one step.
  mid->transform()->SetParent(top->transform());
  leaf->transform()->SetParent(mid->transform());
  top->AddComponent<DownOnly>();
  auto mid_handler = mid->AddComponent<DownOnly>();
  PointerEventData data;

  EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerDownHandler>(leaf), mid);
  // The walk returns the object that handled the event and stops there: top has a handler too, yet
  // only mid is recorded.
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(leaf, data, ExecuteEvents::pointerDownHandler), mid);
  EXPECT_THAT(Events(), ElementsAre("mid:PointerDown"));

  Events().clear();
  // A disabled handler does not count as one, so the same walk now passes mid and ends at top. The
  // overloads taking an EventKind must agree with the typed ones.
  mid_handler->set_enabled(false);
  EXPECT_EQ(ExecuteEvents::GetEventHandler(leaf, EventKind::PointerDown), top);
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(leaf, data, EventKind::PointerDown), top);
  EXPECT_THAT(Events(), ElementsAre("top:PointerDown"));

  // With no drop handler anywhere on the chain the walk runs out of parents and yields null.
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(leaf, data, ExecuteEvents::dropHandler), nullptr);
  EXPECT_EQ(ExecuteEvents::GetEventHandler<IDropHandler>(leaf), nullptr);
}

class Thrower : public platform::engine::Behaviour, public IPointerDownHandler {
 public:
  void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler failed"); }
};

TEST_F(Execute, HandlerErrorsAreLoggedAndTheNextHandlerRuns) {
  auto go = GameObject::Create("t");
  go->AddComponent<Thrower>();
  go->AddComponent<DownOnly>();
  PointerEventData data;
  LogCapture log;
  // The exception must not escape Execute. It becomes one log entry carrying the what() text,
  // DownOnly still records its event, and the result stays true.
  EXPECT_TRUE(ExecuteEvents::Execute(go, data, ExecuteEvents::pointerDownHandler));
  EXPECT_THAT(Events(), ElementsAre("t:PointerDown"));
  EXPECT_THAT(log.Texts(LogLevel::Exception), ElementsAre("handler failed"));
}

TEST_F(Execute, TriggerEntriesRunInOrderAndCanBeRemoved) {
  auto go = GameObject::Create("t");
  auto trigger = go->AddComponent<EventTrigger>();
  EventTrigger::Entry click;  // default kind: click
  auto first = click.callback.AddListener([](BaseEventData&) { Events().push_back("first"); });
  click.callback.AddListener([](BaseEventData&) { Events().push_back("second"); });
  // push_back stores a copy of the entry, so listeners have to be added to click before this point
  // to be part of it.
  trigger->triggers().push_back(click);
  EventTrigger::Entry down;
  down.eventID = EventTriggerType::PointerDown;
  down.callback.AddListener([](BaseEventData&) { Events().push_back("down"); });
  trigger->triggers().push_back(down);

  PointerEventData data;
  // Only the entry whose eventID matches runs, so "down" is absent although both entries sit on
  // the same trigger.
  ExecuteEvents::Execute(go, data, ExecuteEvents::pointerClickHandler);
  EXPECT_THAT(Events(), ElementsAre("first", "second"));

  Events().clear();
  // The handle came from the local click but also works on the stored copy. A second removal finds
  // nothing and returns false, leaving "second" in place.
  EXPECT_TRUE(trigger->triggers()[0].callback.RemoveListener(first));
  EXPECT_FALSE(trigger->triggers()[0].callback.RemoveListener(first));
  ExecuteEvents::Execute(go, data, ExecuteEvents::pointerClickHandler);
  EXPECT_THAT(Events(), ElementsAre("second"));
}

}  // namespace
