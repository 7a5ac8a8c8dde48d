/*
 * Checks the rectangle layout arithmetic by building small canvases and comparing world corners,
 * anchored positions and screen-to-local conversions with values worked out by hand. The cases
 * start from the fixture's 800 x 600 screen, and two of them resize it to show that the canvas and
 * stretched children follow. No frame is stepped here, so a changed property or screen size has to
 * be visible at the next read.
 */
#include <gmock/gmock.h>

#include "platform/engine/destroy.h"
#include "ui_fixture.h"

using namespace ui_test;
using platform::engine::Quaternion;

namespace {

using RectTransformTest = UITest;

// Depth is ignored, so a corner counts as right when its x and y are within 1e-4.
void ExpectCorner(Vector3 c, float x, float y) {
  EXPECT_NEAR(c.x, x, 1e-4);
  EXPECT_NEAR(c.y, y, 1e-4);
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreen) {
  auto canvas = MakeCanvas("canvas");
  auto corners = Rt(canvas)->GetWorldCorners();
  // Index 0 is the bottom-left corner and index 2 the top-right, so these two fix the whole
  // rectangle.
  ExpectCorner(corners[0], 0, 0);
  ExpectCorner(corners[2], 800, 600);
  Canvas::SetScreenSize({1024, 768});
  ExpectCorner(Rt(canvas)->GetWorldCorners()[2], 1024, 768);
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectangle) {
  auto canvas = MakeCanvas("canvas");
  auto go = GameObject::CreateWith<RectTransform>("panel");
  go->transform()->SetParent(canvas->transform(), false);
  auto rt = Rt(go);
  // Stretched over the right half, 10 units in from each edge.
  rt->set_anchorMin({0.5f, 0});
  // On the 800 x 600 canvas these anchors span x 400 to 800 and y 0 to 600. The offsets then pull
  // each side in by 10, which gives 410 to 790 and 10 to 590, a rectangle of 380 x 580.
  rt->set_anchorMax({1, 1});
  rt->set_offsetMin({10, 10});
  rt->set_offsetMax({-10, -10});
  EXPECT_FLOAT_EQ(rt->rect().width, 380);
  EXPECT_FLOAT_EQ(rt->rect().height, 580);
  auto corners = rt->GetWorldCorners();
  // The corners run clockwise from the bottom-left: bottom-left, top-left, top-right,
  // bottom-right.
  ExpectCorner(corners[0], 410, 10);
  ExpectCorner(corners[1], 410, 590);
  ExpectCorner(corners[2], 790, 590);
  ExpectCorner(corners[3], 790, 10);

  // The stretched child follows the parent when the screen changes.
  Canvas::SetScreenSize({1000, 600});
  // Half of 1000 is 500, so the left side moves to 510 and the right side to 990, a width of 480.
  ExpectCorner(rt->GetWorldCorners()[0], 510, 10);
  EXPECT_FLOAT_EQ(rt->rect().width, 480);

  // The pivot places the local origin inside the rectangle.
  rt->set_pivot({0, 0});
  EXPECT_FLOAT_EQ(rt->rect().x, 0);
  EXPECT_FLOAT_EQ(rt->rect().y, 0);
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionStayInStep) {
  auto canvas = MakeCanvas("canvas");
  auto go = MakeRect("r", canvas, 100, 50, 20, 20);
  auto rt = Rt(go);
  EXPECT_FLOAT_EQ(rt->localPosition().x, -400 + 100);  // canvas origin is its centre
  // Local positions count from the canvas centre and anchored ones here from its bottom-left
  // corner, so (-200, -250) becomes (400 - 200, 300 - 250) = (200, 50).
  rt->SetLocalPosition({-200, -250, 5});
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{200, 50}));
  rt->SetPosition({300, 300, 0});
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{300, 300}));

  // Reparenting keeps the world place; the anchored position follows.
  auto other = MakeRect("other", canvas, 100, 100, 200, 200);
  rt->SetParent(other->transform());
  // The new parent's bottom-left corner is at (100, 100), so the unchanged world point (300, 300)
  // is now 200 units away on each axis.
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{200, 200}));
  ExpectCorner(rt->GetWorldCorners()[0], 300, 300);
}

TEST_F(RectTransformTest, ScreenPointConversion) {
  auto canvas = MakeCanvas("canvas");
  auto go = MakeRect("r", canvas, 100, 100, 200, 100);
  auto rt = Rt(go);
  rt->set_pivot({0.5f, 0.5f});  // now centred on (100, 100)
  Vector2 local;
  // Local points are measured from the pivot: (150, 120) less (100, 100) is (50, 20).
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {150, 120}, local));
  EXPECT_NEAR(local.x, 50, 1e-4);
  EXPECT_NEAR(local.y, 20, 1e-4);
  // Around its centre the rectangle spans x 0 to 200 and y 50 to 150, so this point is one unit
  // inside the top-right corner.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {199, 149}));
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {0, 50}));  // on the edge
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {201, 100}));

  // Scaled and rotated in its plane, the rectangle still maps points.
  rt->SetLocalScale({2, 2, 1});
  rt->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  // The point is 40 above the pivot. Undoing the quarter turn lays that offset along local x, and
  // undoing the scale of 2 halves it to 20.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {100, 140}, local));
  EXPECT_NEAR(local.x, 20, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);

  // Turned edge-on, no screen point lies on it.
  rt->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  // The point asked for is the pivot itself, so the refusal comes from the orientation and not
  // from the distance.
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {100, 100}, local));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {100, 100}));
}

TEST_F(RectTransformTest, InstantiateCopiesTheRectangle) {
  auto canvas = MakeCanvas("canvas");
  auto go = MakeRect("r", canvas, 10, 20, 30, 40);
  auto copy = platform::engine::Instantiate(go, canvas->transform(), false);
  auto rt = Rt(copy);
  ASSERT_TRUE(rt);
  // The copy goes under the same canvas as its source, so equal size and anchored position must
  // also give an equal world corner.
  EXPECT_EQ(rt->sizeDelta(), (Vector2{30, 40}));
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{10, 20}));
  ExpectCorner(rt->GetWorldCorners()[0], 10, 20);
}

}  // namespace
