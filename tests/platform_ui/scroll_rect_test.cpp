/*
 * Drives a scroll view with injected pointer and wheel input, one frame at a time, and reads the
 * result from the content's anchored position. That position is 0 at the top of the content and
 * grows as the content moves up, to 600 at the bottom. The cases cover the movement types,
 * inertia, the wheel, normalized positions, drags that start on a child, and a view without
 * content.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace ui_test;
using ::testing::ElementsAre;

namespace {

// A 400 x 400 view at the screen's bottom-left with 400 x 1000 content hung
// from its top edge: 600 units of content lie below the view.
class ScrollRectTest : public UITest {
 protected:
  // The base set-up runs first because it fixes the screen size that the canvas takes its
  // rectangle from. One frame is stepped at the end, so the tests begin with a view that has
  // already been through an update.
  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas("canvas");
    MakeEventSystem();
    view = MakeImage("view", canvas, 0, 0, 400, 400);
    scroll = view->AddComponent<ScrollRect>();
    auto content_go = GameObject::CreateWith<RectTransform>("content");
    content_go->transform()->SetParent(view->transform(), false);
    content = Rt(content_go);
    // Anchors and pivot share the top-left corner, so an anchored y of 0 puts the two top edges
    // level and a positive y lifts the content.
    content->set_anchorMin({0, 1});
    content->set_anchorMax({0, 1});
    content->set_pivot({0, 1});
    content->set_sizeDelta({400, 1000});
    content->set_anchoredPosition({0, 0});
    scroll->set_content(content);
    scroll->set_horizontal(false);
    player.Step();
  }
  // Presses, moves and releases with a frame after each action, so that the module handles them
  // one by one. The release happens at the last point of the path, which must therefore hold at
  // least one point.
  void Drag(Vector2 from, std::initializer_list<Vector2> path) {
    input->Inject(InputAction::Down(from));
    player.Step();
    for (auto p : path) {
      input->Inject(InputAction::Move(p));
      player.Step();
    }
    input->Inject(InputAction::Up(*(path.end() - 1)));
    player.Step();
  }
  std::shared_ptr<GameObject> canvas, view;
  std::shared_ptr<ScrollRect> scroll;
  std::shared_ptr<RectTransform> content;
};

TEST_F(ScrollRectTest, DragOverTheViewMovesTheContent) {
  scroll->set_movementType(ScrollRect::MovementType::Clamped);
  scroll->set_inertia(false);
  // The drag begins at y 150, past the threshold; the content follows the
  // pointer from there.
  Drag({200, 100}, {{200, 150}, {200, 300}});
  // Only the way from 150 to 300 counts, which is 150 units. The 50 units spent on reaching the
  // drag threshold are not made up later.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 150);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
  EXPECT_FALSE(scroll->dragging());
  // The normalized position is 1 at the top and 0 at the bottom, so 150 of 600 units scrolled
  // gives 0.75.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 150.0f / 600, 1e-5);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEdge) {
  scroll->set_movementType(ScrollRect::MovementType::Clamped);
  Drag({200, 300}, {{200, 250}, {200, 50}});  // pulls the top edge down into the view
  // Unclamped, the 200 units from 250 down to 50 would have put the content at -200.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

TEST_F(ScrollRectTest, ElasticContentStretchesAndSpringsBack) {
  input->Inject(InputAction::Down({200, 300}));
  player.Step();
  input->Inject(InputAction::Move({200, 250}));
  player.Step();
  input->Inject(InputAction::Move({200, 150}));  // 100 past the top edge
  player.Step();
  // The overshoot is damped against the view's height: 100 * 0.55 / 400 is 0.1375, and 400 * (1 -
  // 1 / 1.1375) is about 48.35. The sign is negative because the content hangs below its resting
  // place.
  float expected = -400 * (1 - 1 / (100 * 0.55f / 400 + 1));
  EXPECT_NEAR(content->anchoredPosition().y, expected, 1e-3);
  EXPECT_NEAR(expected, -48.35f, 0.01f);

  input->Inject(InputAction::Up({200, 150}));
  player.Step(30);  // a second at 30 fps
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5);
}

TEST_F(ScrollRectTest, InertiaKeepsTheContentMovingAfterRelease) {
  scroll->set_movementType(ScrollRect::MovementType::Unrestricted);
  // Even steps of 20 units upward give a steady positive speed. Unrestricted movement keeps edges
  // and springs out of the result.
  Drag({200, 100}, {{200, 120}, {200, 140}, {200, 160}, {200, 180}});
  float at_release = content->anchoredPosition().y;
  EXPECT_GT(scroll->velocity().y, 0);
  player.Step(5);
  EXPECT_GT(content->anchoredPosition().y, at_release);
}

// A negative rate from a script stops the content instead of making its
// position NaN.
TEST_F(ScrollRectTest, ANegativeDecelerationRateStopsTheContent) {
  scroll->set_movementType(ScrollRect::MovementType::Unrestricted);
  // A decay computed as the rate to the power of the frame time has no real value for a negative
  // rate and a fraction of a second. The position must therefore stay finite and the speed drop to
  // zero within one frame.
  scroll->set_decelerationRate(-0.5f);
  scroll->set_velocity({0, 200});
  player.Step();
  EXPECT_TRUE(std::isfinite(content->anchoredPosition().y));
  EXPECT_EQ(scroll->velocity(), (Vector2{0, 0}));
}

TEST_F(ScrollRectTest, WheelScrollsByItsSensitivity) {
  scroll->set_movementType(ScrollRect::MovementType::Clamped);
  scroll->set_scrollSensitivity(2);
  std::vector<Vector2> reported;
  scroll->onValueChanged().AddListener([&](Vector2 v) { reported.push_back(v); });
  input->Inject(InputAction::ScrollAt({200, 200}, {0, -15}));
  player.Step();
  // A wheel delta of -15 times the sensitivity of 2 moves the content up by 30, which leaves the
  // normalized position at 0.95.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 30);
  ASSERT_EQ(reported.size(), 1u);  // once, in the late step
  EXPECT_NEAR(reported[0].y, 1 - 30.0f / 600, 1e-5);
}

TEST_F(ScrollRectTest, DragReachesTheScrollViewThroughAnItemWithoutDragHandlers) {
  // The view's first child is the content. An item 100 high at y 900 in it fills the top of the
  // 1000 units.
  auto item = MakeImage("item", Rt(view)->GetChild(0)->gameObject(), 0, 900, 400, 100);
  item->AddComponent<DownOnly>();
  scroll->set_inertia(false);
  Drag({200, 350}, {{200, 380}, {200, 390}});  // the item covers the view's top 100 units
  // The press belongs to the item, while the drag goes to the scroll view above it. It begins at
  // 380, so only the last 10 units move the content.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 10);
  EXPECT_THAT(Events(), ElementsAre("item:PointerDown"));
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
  scroll->set_verticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3);
  // The local position counts from the view's pivot and the anchored one from its top edge, so the
  // two differ by yMax.
  EXPECT_NEAR(content->localPosition().y, Rt(view)->rect().yMax() + 300, 1e-3);
  scroll->set_verticalNormalizedPosition(0);
  EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3);
}

TEST_F(ScrollRectTest, WithoutContentNothingMoves) {
  scroll->set_content(nullptr);
  EXPECT_FALSE(scroll->IsActive());
  Drag({200, 100}, {{200, 150}, {200, 300}});
  // The fixture still holds the rectangle, so its position can be read after the scroll view has
  // let go of it.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

}  // namespace
