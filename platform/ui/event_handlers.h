#pragma once
// The seventeen kinds of UI event and the handler interface of each. A
// component receives a kind by deriving from its interface.
#include <array>
#include <string_view>

namespace platform::ui {

class BaseEventData;
class PointerEventData;
class AxisEventData;

enum class EventKind {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Drop,
  Scroll,
  UpdateSelected,
  Select,
  Deselect,
  Move,
  Submit,
  Cancel,
};
inline constexpr int kEventKindCount = 17;

// "PointerEnter", "Drag", ...: for messages and the input script.
std::string_view EventKindName(EventKind kind);

// Common base, so one cast tells whether a component handles UI events at all.
class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& eventData) = 0;
};
class IUpdateSelectedHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};
class IMoveHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnMove(AxisEventData& eventData) = 0;
};
class ISubmitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSubmit(BaseEventData& eventData) = 0;
};
class ICancelHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnCancel(BaseEventData& eventData) = 0;
};

}  // namespace platform::ui
