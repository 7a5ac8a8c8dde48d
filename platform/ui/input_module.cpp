#include "platform/ui/input_module.h"

#include <cmath>

#include "platform/engine/application.h"
#include "platform/engine/error.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/ui/event_system.h"

namespace platform::ui {
namespace {

std::shared_ptr<InputSource>& Source() {
  static auto* s = new std::shared_ptr<InputSource>();
  return *s;
}

size_t ButtonIndex(InputButton b) { return static_cast<size_t>(b); }

engine::Vector2 DirectionVector(MoveDirection d) {
  switch (d) {
    case MoveDirection::Left: return {-1, 0};
    case MoveDirection::Right: return {1, 0};
    case MoveDirection::Up: return {0, 1};
    case MoveDirection::Down: return {0, -1};
    case MoveDirection::None: break;
  }
  return {0, 0};
}

}  // namespace

// ---- BaseInputModule ----

std::shared_ptr<EventSystem> BaseInputModule::eventSystem() const {
  if (auto es = GetComponent<EventSystem>()) return es;
  return EventSystem::current();
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
  for (auto& c : candidates)
    if (!IsNull(c.gameObject)) return c;
  return RaycastResult{};
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
  if (x * x + y * y < deadZone * deadZone) return MoveDirection::None;
  if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
  return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

std::shared_ptr<engine::GameObject> BaseInputModule::FindCommonRoot(const std::shared_ptr<engine::GameObject>& a,
                                                                    const std::shared_ptr<engine::GameObject>& b) {
  if (IsNull(a) || IsNull(b)) return nullptr;
  for (auto ta = a->transform(); ta; ta = ta->parent())
    for (auto tb = b->transform(); tb; tb = tb->parent())
      if (ta == tb) return ta->gameObject();
  return nullptr;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data,
                                                const std::shared_ptr<engine::GameObject>& newEnterTarget) {
  if (IsNull(newEnterTarget) || IsNull(data.pointerEnter)) {
    auto hovered = std::move(data.hovered);
    data.hovered.clear();
    for (auto& go : hovered) Send(go, data, ExecuteEvents::pointerExitHandler);
    if (IsNull(newEnterTarget)) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (data.pointerEnter == newEnterTarget) return;

  auto common = FindCommonRoot(data.pointerEnter, newEnterTarget);
  if (!IsNull(data.pointerEnter)) {
    for (auto t = data.pointerEnter->transform(); t; t = t->parent()) {
      auto go = t->gameObject();
      if (common && go == common) break;
      Send(go, data, ExecuteEvents::pointerExitHandler);
      std::erase(data.hovered, go);
    }
  }
  data.pointerEnter = newEnterTarget;
  for (auto t = newEnterTarget->transform(); t; t = t->parent()) {
    auto go = t->gameObject();
    if (go == common) break;
    Send(go, data, ExecuteEvents::pointerEnterHandler);
    data.hovered.push_back(go);
  }
}

BaseEventData& BaseInputModule::GetBaseEventData() {
  auto es = eventSystem();
  if (!base_event_data_ || base_event_data_->eventSystem() != es)
    base_event_data_ = std::make_shared<BaseEventData>(es);
  base_event_data_->Reset();
  return *base_event_data_;
}

AxisEventData& BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone) {
  auto es = eventSystem();
  if (!axis_event_data_ || axis_event_data_->eventSystem() != es)
    axis_event_data_ = std::make_shared<AxisEventData>(es);
  axis_event_data_->Reset();
  axis_event_data_->moveVector = {x, y};
  axis_event_data_->moveDir = DetermineMoveDirection(x, y, moveDeadZone);
  return *axis_event_data_;
}

// ---- InputModule ----

void InputModule::Inject(InputAction action) { queue_.push_back(std::move(action)); }

void InputModule::SetInputSource(std::shared_ptr<InputSource> source) { Source() = std::move(source); }
std::shared_ptr<InputSource> InputModule::inputSource() { return Source(); }

PointerEventData& InputModule::GetPointerData(InputButton button) {
  auto es = eventSystem();
  auto& slot = pointers_[ButtonIndex(button)];
  if (!slot || slot->eventSystem() != es) {
    slot = std::make_shared<PointerEventData>(es);
    slot->pointerId = -1 - static_cast<int>(ButtonIndex(button));
    slot->button = button;
    slot->position = position_;
  }
  return *slot;
}

void InputModule::Update() { Process(); }

void InputModule::Process() {
  auto es = eventSystem();
  if (!es || !es->isActiveAndEnabled()) return;  // the queue waits
  if (auto source = inputSource()) engine::Guarded([&] { source->Poll(*this); });

  // An object that uses its per-frame update event takes this frame's
  // navigation for itself.
  bool navigation_allowed = true;
  if (auto selected = es->currentSelectedGameObject()) {
    auto& data = GetBaseEventData();
    Send(selected, data, ExecuteEvents::updateSelectedHandler);
    navigation_allowed = !data.used();
  }
  while (!queue_.empty()) {
    InputAction action = std::move(queue_.front());
    queue_.pop_front();
    ProcessAction(action, navigation_allowed);
  }
}

void InputModule::ProcessAction(const InputAction& action, bool navigationAllowed) {
  auto es = eventSystem();
  if (!es) return;
  for (auto b : {InputButton::Left, InputButton::Right, InputButton::Middle}) GetPointerData(b).Reset();
  size_t bi = ButtonIndex(action.button);
  switch (action.type) {
    case InputActionType::PointerDown:
      if (pressed_[bi]) {
        engine::Log::Warning("Input: pointer down ignored, the button is already down");
        return;
      }
      MovePointer(action.position);
      pressed_[bi] = true;
      SyncEngineInput(true);
      ProcessPress(GetPointerData(action.button));
      return;
    case InputActionType::PointerMove:
      MovePointer(action.position);
      SyncEngineInput(false);
      return;
    case InputActionType::PointerUp:
      if (!pressed_[bi]) {
        engine::Log::Warning("Input: pointer up ignored, the button is not down");
        return;
      }
      MovePointer(action.position);
      pressed_[bi] = false;
      SyncEngineInput(false);
      ProcessRelease(GetPointerData(action.button));
      return;
    case InputActionType::Scroll:
      if (action.hasPosition)
        MovePointer(action.position);
      else
        Raycast();
      ProcessScroll(action.scrollDelta);
      return;
    case InputActionType::Navigate:
    case InputActionType::Submit:
    case InputActionType::Cancel:
      if (navigationAllowed && es->sendNavigationEvents()) SendToSelected(action);
      return;
    case InputActionType::Select: {
      std::shared_ptr<engine::GameObject> go;
      if (!action.objectName.empty()) {
        go = engine::GameObject::Find(action.objectName);
        if (!go) {
          engine::Log::Warning("Input: no active object named \"" + action.objectName + "\" to select");
          return;
        }
      }
      auto& data = GetBaseEventData();
      engine::Guarded([&] { es->SetSelectedGameObject(go, &data); });
      return;
    }
  }
}

void InputModule::Raycast() {
  auto es = eventSystem();
  auto& left = GetPointerData(InputButton::Left);
  left.position = position_;
  es->RaycastAll(left, m_RaycastResultCache);
  RaycastResult first = FindFirstRaycast(m_RaycastResultCache);
  m_RaycastResultCache.clear();
  for (auto b : {InputButton::Left, InputButton::Right, InputButton::Middle})
    GetPointerData(b).pointerCurrentRaycast = first;
}

void InputModule::SyncEngineInput(bool began) const {
  using engine::Input;
  Input::SetMousePosition(position_);
  for (int b = 0; b < 3; ++b) Input::SetMouseButton(b, pressed_[size_t(b)]);
  if (!engine::Application::isMobilePlatform()) return;
  std::vector<engine::Touch> touches;
  if (pressed_[0]) {
    engine::Touch t;
    t.position = position_;
    t.phase = began ? engine::TouchPhase::Began : engine::TouchPhase::Moved;
    touches.push_back(t);
  }
  Input::SetTouches(std::move(touches));
}

void InputModule::MovePointer(engine::Vector2 to) {
  for (auto b : {InputButton::Left, InputButton::Right, InputButton::Middle}) {
    auto& d = GetPointerData(b);
    d.delta = to - position_;
    d.position = to;
  }
  position_ = to;
  Raycast();
  auto& left = GetPointerData(InputButton::Left);
  ProcessMove(left);
  for (auto b : {InputButton::Right, InputButton::Middle}) GetPointerData(b).pointerEnter = left.pointerEnter;
  for (auto b : {InputButton::Left, InputButton::Right, InputButton::Middle})
    if (pressed_[ButtonIndex(b)]) ProcessDrag(GetPointerData(b));
}

void InputModule::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject);
}

void InputModule::DeselectIfSelectionChanged(const std::shared_ptr<engine::GameObject>& currentOverGo,
                                             BaseEventData& data) {
  auto es = eventSystem();
  auto selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
  if (selectable != es->currentSelectedGameObject())
    engine::Guarded([&] { es->SetSelectedGameObject(nullptr, &data); });
}

void InputModule::ProcessPress(PointerEventData& data) {
  auto current_over = data.pointerCurrentRaycast.gameObject;
  data.eligibleForClick = true;
  data.delta = {0, 0};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;

  DeselectIfSelectionChanged(current_over, data);

  auto pressed = SendHierarchy(current_over, data, ExecuteEvents::pointerDownHandler);
  // An object that only takes clicks still counts as pressed.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current_over);

  float now = engine::Time::unscaledTime();
  if (pressed == data.lastPress() && now - data.clickTime < double_click_time_)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;

  data.set_pointerPress(pressed);
  data.rawPointerPress = current_over;
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current_over);
  if (data.pointerDrag) Send(data.pointerDrag, data, ExecuteEvents::initializePotentialDragHandler);
}

void InputModule::ProcessRelease(PointerEventData& data) {
  auto current_over = data.pointerCurrentRaycast.gameObject;
  Send(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);

  auto click_handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current_over);
  if (data.pointerPress() && data.pointerPress() == click_handler && data.eligibleForClick)
    Send(data.pointerPress(), data, ExecuteEvents::pointerClickHandler);
  else if (data.pointerDrag && data.dragging)
    SendHierarchy(current_over, data, ExecuteEvents::dropHandler);

  data.eligibleForClick = false;
  data.set_pointerPress(nullptr);
  data.rawPointerPress = nullptr;

  if (data.pointerDrag && data.dragging) Send(data.pointerDrag, data, ExecuteEvents::endDragHandler);
  data.dragging = false;
  data.pointerDrag = nullptr;

  // Whatever is under the pointer now is hovered, even if it changed
  // while the drag held the pointer.
  auto& left = GetPointerData(InputButton::Left);
  if (current_over != left.pointerEnter) {
    HandlePointerExitAndEnter(left, nullptr);
    HandlePointerExitAndEnter(left, current_over);
  }
}

bool InputModule::ShouldStartDrag(engine::Vector2 pressPos, engine::Vector2 currentPos, float threshold,
                                  bool useDragThreshold) {
  if (!useDragThreshold) return true;
  return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

void InputModule::ProcessDrag(PointerEventData& data) {
  if (!data.IsPointerMoving() || IsNull(data.pointerDrag)) return;
  auto es = eventSystem();
  if (!data.dragging &&
      ShouldStartDrag(data.pressPosition, data.position, static_cast<float>(es->pixelDragThreshold()),
                      data.useDragThreshold)) {
    Send(data.pointerDrag, data, ExecuteEvents::beginDragHandler);
    data.dragging = true;
  }
  if (!data.dragging) return;
  // A drag taken over by another object than the pressed one ends the
  // press: no click follows.
  if (data.pointerPress() != data.pointerDrag) {
    Send(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);
    data.eligibleForClick = false;
    data.set_pointerPress(nullptr);
    data.rawPointerPress = nullptr;
  }
  Send(data.pointerDrag, data, ExecuteEvents::dragHandler);
}

void InputModule::ProcessScroll(engine::Vector2 delta) {
  auto& left = GetPointerData(InputButton::Left);
  left.scrollDelta = delta;
  if (left.IsScrolling()) {
    auto target = ExecuteEvents::GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast.gameObject);
    SendHierarchy(target, left, ExecuteEvents::scrollHandler);
  }
  left.scrollDelta = {0, 0};
}

void InputModule::SendToSelected(const InputAction& action) {
  auto es = eventSystem();
  auto selected = es->currentSelectedGameObject();
  if (!selected) return;
  switch (action.type) {
    case InputActionType::Navigate: {
      engine::Vector2 v = DirectionVector(action.direction);
      auto& axis = GetAxisEventData(v.x, v.y, 0.6f);
      if (axis.moveDir != MoveDirection::None) Send(selected, axis, ExecuteEvents::moveHandler);
      return;
    }
    case InputActionType::Submit:
      Send(selected, GetBaseEventData(), ExecuteEvents::submitHandler);
      return;
    case InputActionType::Cancel:
      Send(selected, GetBaseEventData(), ExecuteEvents::cancelHandler);
      return;
    default:
      return;
  }
}

void InputModule::OnDisable() {
  // The pointer leaves everything it was over; presses and drags end
  // without events.
  if (auto& left = pointers_[0]) engine::Guarded([&] { HandlePointerExitAndEnter(*left, nullptr); });
  for (auto& p : pointers_) p.reset();
  pressed_ = {};
}

}  // namespace platform::ui
