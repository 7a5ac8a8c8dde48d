#include "components/my_scroll_rect.h"

#include <gmock/gmock.h>

#include <cmath>

#include "components/scroll_view_kinds.h"
#include "platform/engine/destroy.h"
#include "platform/ui/event_data.h"
#include "platform/ui/scrollbar.h"
#include "tests/components/ui_scene.h"

namespace {

using App::MyScrollRect;
using components_test::UIScene;
using platform::engine::DestroyImmediate;
using platform::engine::GameObject;
using platform::engine::Vector2;
using Movement = MyScrollRect::MovementType;
using Visibility = MyScrollRect::ScrollbarVisibility;
namespace ui = platform::ui;

// 400 units of pointer travel pulls content 100 past its edge in a
// 400-unit view: the rubber band leaves it this far past.
const float kRubber100 = 400 * (1 - 1 / (100 * 0.55f / 400 + 1));

// A 400 x 400 scroll view at the screen's bottom-left whose content hangs
// from its top-left corner.
class ScrollFixture : public UIScene {
 protected:
  explicit ScrollFixture(double fps = 30) : UIScene(fps) {}

  void Build(float w, float h, bool horizontal, bool vertical) {
    view = Image("view", canvas, 0, 0, 400, 400);
    scroll = view->AddComponent<MyScrollRect>();
    auto content_go = Rect("content", view, 0, 0, w, h);
    content = RtOf(content_go);
    Hang(content, {0, 1});
    scroll->set_content(content);
    scroll->set_horizontal(horizontal);
    scroll->set_vertical(vertical);
    player.Step();
  }
  static void Hang(const std::shared_ptr<ui::RectTransform>& rt, Vector2 pivot) {
    rt->set_anchorMin({0, 1});
    rt->set_anchorMax({0, 1});
    rt->set_pivot(pivot);
    rt->set_anchoredPosition({0, 0});
  }
  // Press, begin the drag at the first point, move on, and (unless told
  // otherwise) release at the last point.
  void DragPath(Vector2 from, std::initializer_list<Vector2> path, bool release = true) {
    input->Inject(ui::InputAction::Down(from));
    player.Step();
    for (auto p : path) {
      input->Inject(ui::InputAction::Move(p));
      player.Step();
    }
    if (!release) return;
    input->Inject(ui::InputAction::Up(*(path.end() - 1)));
    player.Step();
  }
  Vector2 pos() const { return content->anchoredPosition(); }
  ui::PointerEventData Wheel(Vector2 delta) {
    ui::PointerEventData d(event_system);
    d.scrollDelta = delta;
    return d;
  }

  std::shared_ptr<GameObject> view;
  std::shared_ptr<MyScrollRect> scroll;
  std::shared_ptr<ui::RectTransform> content;
};

class MyScrollRectTest : public ScrollFixture {};

TEST_F(MyScrollRectTest, DragFollowsThePointerTimesTheScrollFactor) {
  struct Case {
    float factor, moved;
  };
  for (Case c : {Case{1, 100}, Case{2, 200}, Case{0.5f, 50}, Case{0, 0}}) {
    SCOPED_TRACE(c.factor);
    Build(400, 1000, false, true);
    scroll->set_scrollFactor(c.factor);
    // The drag begins at y 150; the pointer then travels 100 up.
    DragPath({200, 100}, {{200, 150}, {200, 250}}, false);
    EXPECT_NEAR(pos().y, c.moved, 1e-3);
    if (c.factor == 0) {
      EXPECT_EQ(scroll->velocity(), (Vector2{0, 0}));
    }
    input->Inject(ui::InputAction::Up({200, 250}));
    player.Step();
    DestroyImmediate(view);
  }
}

TEST_F(MyScrollRectTest, ElasticDragPastTheEdgeStretchesThenSpringsBack) {
  // 100 units past the top edge, with the pointer's own travel and with
  // half of it at factor 2.
  for (float factor : {1.0f, 2.0f}) {
    SCOPED_TRACE(factor);
    Build(400, 1000, false, true);
    scroll->set_inertia(false);
    scroll->set_scrollFactor(factor);
    DragPath({200, 300}, {{200, 250}, {200, 250 - 100 / factor}}, false);
    EXPECT_NEAR(pos().y, -kRubber100, 1e-3);
    EXPECT_NEAR(kRubber100, 48.35f, 0.01f);
    input->Inject(ui::InputAction::Up({200, 250 - 100 / factor}));
    player.Step();
    // One 1/30 s frame of the critically damped return with smooth time 0.1.
    EXPECT_NEAR(pos().y, -41.33f, 0.01f);
    player.Step(30);
    EXPECT_NEAR(pos().y, 0, 0.01f);
    EXPECT_EQ(scroll->velocity(), (Vector2{0, 0}));
    DestroyImmediate(view);
  }
}

TEST_F(MyScrollRectTest, InertiaCoastsAndDecaysByTheRatePerSecond) {
  Build(400, 1000, false, true);
  scroll->set_movementType(Movement::Unrestricted);
  scroll->set_velocity({0, 300});
  // Each 1/30 s frame keeps 0.135^(1/30) = 0.93543 of the velocity.
  const float expected[][2] = {{280.63f, 9.354f}, {262.51f, 18.105f}, {245.56f, 26.290f}};
  for (auto& e : expected) {
    player.Step();
    EXPECT_NEAR(scroll->velocity().y, e[0], 0.01f);
    EXPECT_NEAR(pos().y, e[1], 0.01f);
  }
  // It stops once the speed falls below 1 unit per second.
  player.Step(300);
  EXPECT_EQ(scroll->velocity().y, 0);
  float stopped = pos().y;
  player.Step();
  EXPECT_EQ(pos().y, stopped);
}

TEST_F(MyScrollRectTest, ReleasedDragCoastsOnlyWithInertia) {
  for (bool inertia : {true, false}) {
    SCOPED_TRACE(inertia);
    Build(400, 1000, false, true);
    scroll->set_inertia(inertia);
    DragPath({200, 100}, {{200, 150}, {200, 200}, {200, 250}});
    float released = pos().y;
    player.Step();
    if (inertia)
      EXPECT_GT(pos().y, released);
    else
      EXPECT_EQ(pos().y, released);
    DestroyImmediate(view);
  }
}

TEST_F(MyScrollRectTest, WheelFollowsSensitivityAlone) {
  struct Case {
    bool horizontal, vertical;
    Vector2 wheel, moved;
  };
  const Case cases[] = {
      {true, true, {10, -20}, {10, 20}},
      // Vertical only: a larger horizontal part scrolls vertically as it comes.
      {false, true, {30, -10}, {0, 30}},
      // Horizontal only: a larger vertical part scrolls by its negation.
      {true, false, {5, -20}, {20, 0}},
  };
  for (const Case& c : cases) {
    Build(1000, 1000, c.horizontal, c.vertical);
    scroll->set_movementType(Movement::Unrestricted);
    scroll->set_scrollFactor(3);  // no effect on the wheel
    scroll->set_scrollSensitivity(2);
    auto d = Wheel(c.wheel);
    scroll->OnScroll(d);
    EXPECT_NEAR(pos().x, c.moved.x * 2, 1e-4);
    EXPECT_NEAR(pos().y, c.moved.y * 2, 1e-4);
    DestroyImmediate(view);
  }
}

TEST_F(MyScrollRectTest, ClampedContentNeverLeavesTheView) {
  Build(400, 1000, false, true);
  scroll->set_movementType(Movement::Clamped);
  DragPath({200, 300}, {{200, 250}, {200, 100}});
  EXPECT_EQ(pos().y, 0);
  // Coasting into the edge stops on it.
  content->set_anchoredPosition({0, 10});
  scroll->set_velocity({0, -3000});
  for (int i = 0; i < 5; ++i) {
    player.Step();
    EXPECT_NEAR(pos().y, 0, 1e-4);
  }
  // So does the wheel.
  auto d = Wheel({0, 50});
  scroll->OnScroll(d);
  EXPECT_NEAR(pos().y, 0, 1e-4);
}

TEST_F(MyScrollRectTest, NormalizedPositionPlacesTheContent) {
  Build(1000, 400, true, false);
  scroll->set_velocity({50, 0});
  scroll->set_horizontalNormalizedPosition(0.5f);
  // The view's left edge lies 300 units into the content.
  EXPECT_NEAR(content->GetWorldCorners()[0].x, -300, 1e-3);
  EXPECT_NEAR(pos().x, -300, 1e-3);
  EXPECT_EQ(scroll->velocity().x, 0);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5);
  // Not clamped: past the end.
  scroll->set_horizontalNormalizedPosition(1.5f);
  EXPECT_NEAR(pos().x, -900, 1e-3);
}

TEST_F(MyScrollRectTest, SmallContentSitsByItsPivotWhateverTheValue) {
  struct Case {
    float pivot, left;
  };
  for (Case c : {Case{0, 0}, Case{0.5f, 100}, Case{1, 200}}) {
    SCOPED_TRACE(c.pivot);
    Build(200, 400, true, false);
    content->set_pivot({c.pivot, 1});
    content->set_anchoredPosition({37, 0});
    scroll->set_horizontalNormalizedPosition(0.8f);
    EXPECT_NEAR(content->GetWorldCorners()[0].x, c.left, 1e-3);
    DestroyImmediate(view);
  }
  // It reads 0 or 1 by the side of the view it lies on.
  Build(200, 400, true, false);
  content->set_anchoredPosition({-10, 0});
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 1);
  content->set_anchoredPosition({10, 0});
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

TEST_F(MyScrollRectTest, ValueChangedAtMostOncePerFrameAndOnlyOnChange) {
  Build(400, 1000, false, true);
  scroll->set_movementType(Movement::Unrestricted);
  std::vector<Vector2> got;
  scroll->onValueChanged().AddListener([&](Vector2 v) { got.push_back(v); });
  player.Step();
  EXPECT_TRUE(got.empty());
  auto d = Wheel({0, -60});
  scroll->OnScroll(d);
  scroll->OnScroll(d);
  player.Step();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0].y, 1 - 120.0f / 600, 1e-5);
  player.Step();
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(MyScrollRectTest, WithoutContentNothingMovesAndNothingFails) {
  view = Image("view", canvas, 0, 0, 400, 400);
  scroll = view->AddComponent<MyScrollRect>();
  auto bar_go = Rect("bar", view, 380, 0, 20, 400);
  auto bar = bar_go->AddComponent<ui::Scrollbar>();
  scroll->set_verticalScrollbar(bar);
  EXPECT_FALSE(scroll->IsActive());
  scroll->set_normalizedPosition({0.3f, 0.7f});
  bar->set_value(0.25f);
  auto d = Wheel({0, -60});
  scroll->OnScroll(d);
  player.Step();
  EXPECT_EQ(scroll->normalizedPosition(), (Vector2{0, 0}));
}

// Frames of length 0, a smoothing time of 0 and a negative rate.
class ZeroFrameTest : public ScrollFixture {
 protected:
  ZeroFrameTest() : ScrollFixture(0) {}
};

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

TEST_F(ZeroFrameTest, ZeroLengthFramesKeepEverythingFinite) {
  Build(400, 1000, false, true);
  scroll->set_velocity({0, 40});
  event_system->set_pixelDragThreshold(0);
  DragPath({200, 300}, {{200, 250}, {200, 150}}, false);
  EXPECT_TRUE(Finite(pos()));
  EXPECT_EQ(scroll->velocity(), (Vector2{0, 0}));  // reset at the press, never estimated
  input->Inject(ui::InputAction::Up({200, 150}));
  player.Step(3);
  EXPECT_NEAR(pos().y, -kRubber100, 1e-3);  // no time passes, no spring-back
  EXPECT_TRUE(Finite(scroll->velocity()));
}

TEST_F(MyScrollRectTest, DegenerateSettingsKeepEverythingFinite) {
  Build(400, 1000, false, true);
  scroll->set_elasticity(0);
  content->set_anchoredPosition({0, -80});
  player.Step();
  EXPECT_TRUE(Finite(pos()) && Finite(scroll->velocity()));
  EXPECT_NEAR(pos().y, 0, 1e-3);

  scroll->set_decelerationRate(-0.5f);
  scroll->set_velocity({0, 200});
  player.Step();
  EXPECT_TRUE(Finite(pos()) && Finite(scroll->velocity()));
  EXPECT_EQ(scroll->velocity(), (Vector2{0, 0}));
}

TEST_F(MyScrollRectTest, GoneViewportAndScrollbarAreNotUsed) {
  view = Image("view", canvas, 0, 0, 400, 400);
  scroll = view->AddComponent<MyScrollRect>();
  auto port = Rect("port", view, 0, 0, 400, 200);
  auto content_go = Rect("content", view, 0, 0, 400, 1000);
  content = RtOf(content_go);
  Hang(content, {0, 1});
  scroll->set_content(content);
  scroll->set_horizontal(false);
  scroll->set_viewport(RtOf(port));
  auto bar_go = Rect("bar", view, 380, 0, 20, 400);
  auto bar = bar_go->AddComponent<ui::Scrollbar>();
  scroll->set_verticalScrollbar(bar);
  player.Step();
  EXPECT_NEAR(bar->size(), 0.2f, 1e-5);

  DestroyImmediate(port);
  player.Step();
  // The own rectangle is the view now.
  EXPECT_NEAR(bar->size(), 0.4f, 1e-5);

  DestroyImmediate(bar_go);
  scroll->set_verticalScrollbarVisibility(Visibility::AutoHideAndExpandViewport);
  auto d = Wheel({0, -60});
  scroll->OnScroll(d);
  player.Step(2);
  EXPECT_NEAR(pos().y, 60, 1e-3);
}

// ---- scrollbars and layout ----------------------------------------------

class ScrollbarTest : public ScrollFixture {
 protected:
  // The view 400 x 400 with a 400 x 400 viewport, a 20-wide vertical bar
  // and a 20-high horizontal bar, all direct children of the scroll view.
  void BuildWithBars(float w, float h, bool viewport_is_child = true) {
    view = Image("view", canvas, 0, 0, 400, 400);
    scroll = view->AddComponent<MyScrollRect>();
    auto holder = viewport_is_child ? view : Rect("holder", view, 0, 0, 400, 400);
    port = RtOf(Rect("port", holder, 0, 0, 400, 400));
    content = RtOf(Rect("content", port->gameObject(), 0, 0, w, h));
    Hang(content, {0, 1});
    scroll->set_content(content);
    scroll->set_viewport(port);
    vbar = Rect("vbar", view, 380, 0, 20, 400)->AddComponent<ui::Scrollbar>();
    hbar = Rect("hbar", view, 0, 0, 400, 20)->AddComponent<ui::Scrollbar>();
    scroll->set_verticalScrollbar(vbar);
    scroll->set_horizontalScrollbar(hbar);
    player.Step();
  }
  std::shared_ptr<ui::RectTransform> port;
  std::shared_ptr<ui::Scrollbar> vbar, hbar;
};

TEST_F(ScrollbarTest, SizesAndValuesFollowTheContent) {
  BuildWithBars(400, 1000);
  EXPECT_NEAR(vbar->size(), 0.4f, 1e-5);
  EXPECT_NEAR(vbar->value(), 1, 1e-5);
  EXPECT_EQ(hbar->size(), 1);

  // Overstretched 100 past the top: the bar shrinks by the offset, and its
  // value runs past 1 unclamped.
  scroll->set_inertia(false);
  DragPath({200, 300}, {{200, 250}, {200, 150}}, false);
  player.Step();
  EXPECT_NEAR(vbar->size(), (400 - kRubber100) / 1000, 1e-4);
  EXPECT_NEAR(vbar->value(), (600 + kRubber100) / 600, 1e-4);
  input->Inject(ui::InputAction::Up({200, 150}));
  player.Step(40);

  // Moving the bar moves the content.
  vbar->set_value(0.25f);
  EXPECT_NEAR(pos().y, 450, 1e-3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5);
}

TEST_F(ScrollbarTest, VisibilityModes) {
  struct Case {
    Visibility mode;
    bool allowed;
    float height;
    bool active;
  };
  const Case cases[] = {
      {Visibility::Permanent, true, 400, true},
      {Visibility::Permanent, true, 1000, true},
      {Visibility::Permanent, false, 1000, false},
      {Visibility::AutoHide, true, 400, false},
      {Visibility::AutoHide, true, 1000, true},
      {Visibility::AutoHideAndExpandViewport, true, 400, false},
      {Visibility::AutoHideAndExpandViewport, true, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.allowed << " " << c.height);
    BuildWithBars(400, c.height);
    scroll->set_vertical(c.allowed);
    scroll->set_verticalScrollbarVisibility(c.mode);
    player.Step();
    EXPECT_EQ(vbar->gameObject()->activeSelf(), c.active);
    DestroyImmediate(view);
  }
}

TEST_F(ScrollbarTest, ExpandingBarsGiveTheirRoomToTheViewport) {
  BuildWithBars(300, 1000);
  scroll->set_verticalScrollbarSpacing(5);
  scroll->set_verticalScrollbarVisibility(Visibility::AutoHideAndExpandViewport);
  scroll->set_horizontalScrollbarVisibility(Visibility::AutoHideAndExpandViewport);
  player.Step();
  // Only vertical scrolling is needed: the view loses the bar and the gap.
  EXPECT_NEAR(port->rect().width, 375, 1e-4);
  EXPECT_NEAR(port->rect().height, 400, 1e-4);
  EXPECT_TRUE(vbar->gameObject()->activeSelf());
  EXPECT_FALSE(hbar->gameObject()->activeSelf());
  EXPECT_TRUE(ui::HasAll(port->drivenProperties(), ui::DrivenTransformProperties::Anchors |
                                                       ui::DrivenTransformProperties::SizeDelta |
                                                       ui::DrivenTransformProperties::AnchoredPosition));
  // The horizontal bar spans the view beside the vertical one.
  EXPECT_NEAR(RtOf(hbar->gameObject())->rect().width, 375, 1e-4);

  // Content that fits: the view fills the scroll view again.
  content->set_sizeDelta({300, 300});
  scroll->set_verticalScrollbarSpacing(5);  // marks the layout
  player.Step();
  EXPECT_NEAR(port->rect().width, 400, 1e-4);
  EXPECT_FALSE(vbar->gameObject()->activeSelf());

  // Disabling releases the driven properties.
  scroll->set_enabled(false);
  EXPECT_EQ(port->drivenProperties(), ui::DrivenTransformProperties::None);
}

TEST_F(ScrollbarTest, BothBarsShrinkTheViewOnBothAxes) {
  BuildWithBars(1000, 1000);
  scroll->set_horizontalScrollbarSpacing(2);
  scroll->set_verticalScrollbarVisibility(Visibility::AutoHideAndExpandViewport);
  scroll->set_horizontalScrollbarVisibility(Visibility::AutoHideAndExpandViewport);
  player.Step();
  EXPECT_NEAR(port->rect().width, 380, 1e-4);
  EXPECT_NEAR(port->rect().height, 378, 1e-4);
  EXPECT_NEAR(RtOf(vbar->gameObject())->rect().height, 378, 1e-4);
}

TEST_F(ScrollbarTest, ExpandWithAViewportDeeperDownActsAsAutoHide) {
  BuildWithBars(400, 1000, false);
  scroll->set_verticalScrollbarVisibility(Visibility::AutoHideAndExpandViewport);
  player.Step();
  EXPECT_NEAR(port->rect().width, 400, 1e-4);
  EXPECT_TRUE(vbar->gameObject()->activeSelf());
  content->set_sizeDelta({400, 300});
  player.Step();
  EXPECT_FALSE(vbar->gameObject()->activeSelf());
  EXPECT_NEAR(port->rect().width, 400, 1e-4);
}

TEST_F(ScrollbarTest, ReplacedScrollbarNoLongerMovesTheContent) {
  BuildWithBars(400, 1000);
  auto other = Rect("other", view, 360, 0, 20, 400)->AddComponent<ui::Scrollbar>();
  scroll->set_verticalScrollbar(other);
  vbar->set_value(0);
  EXPECT_NEAR(pos().y, 0, 1e-4);
  other->set_value(0.5f);
  EXPECT_NEAR(pos().y, 300, 1e-3);
  // Nor does a disabled scroll view.
  scroll->set_enabled(false);
  other->set_value(1);
  EXPECT_NEAR(pos().y, 300, 1e-3);
}

}  // namespace
