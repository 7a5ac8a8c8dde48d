#include <gmock/gmock.h>

#include "ui_fixture.h"

using namespace ui_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Raycast = UITest;

TEST_F(Raycast, HitsComeFrontToBackAndSkipNonTargetsAndInactive) {
  auto canvas = MakeCanvas("canvas");
  auto back = MakeImage("back", canvas, 0, 0, 400, 400);
  auto child = MakeImage("child", back, 100, 100, 100, 100);  // drawn after its parent
  auto front = MakeImage("front", canvas, 50, 50, 300, 300);  // later sibling: on top of both
  auto far = MakeImage("far", canvas, 500, 500, 50, 50);

  EXPECT_THAT(Hits({150, 150}), ElementsAre("front", "child", "back"));
  EXPECT_THAT(Hits({20, 20}), ElementsAre("back"));
  EXPECT_THAT(Hits({700, 100}), IsEmpty());

  front->GetComponent<Image>()->set_raycastTarget(false);
  EXPECT_THAT(Hits({150, 150}), ElementsAre("child", "back"));

  child->SetActive(false);
  EXPECT_THAT(Hits({150, 150}), ElementsAre("back"));

  back->GetComponent<Image>()->set_enabled(false);
  EXPECT_THAT(Hits({150, 150}), IsEmpty());

  // A graphic under an inactive parent is not hit even if it is active itself.
  back->GetComponent<Image>()->set_enabled(true);
  child->SetActive(true);
  back->SetActive(false);
  EXPECT_THAT(Hits({150, 150}), IsEmpty());
}

TEST_F(Raycast, SiblingOrderAndCanvasSortingDecideTheFront) {
  auto low = MakeCanvas("low", 0);
  auto high = MakeCanvas("high", 5);
  MakeImage("a", low, 0, 0, 100, 100);
  auto b = MakeImage("b", low, 0, 0, 100, 100);
  MakeImage("top", high, 0, 0, 100, 100);
  EXPECT_THAT(Hits({10, 10}), ElementsAre("top", "b", "a"));

  Rt(b)->SetAsFirstSibling();
  EXPECT_THAT(Hits({10, 10}), ElementsAre("top", "a", "b"));

  high->GetComponent<Canvas>()->set_sortingOrder(-1);
  EXPECT_THAT(Hits({10, 10}), ElementsAre("a", "b", "top"));

  high->GetComponent<GraphicRaycaster>()->set_enabled(false);
  EXPECT_THAT(Hits({10, 10}), ElementsAre("a", "b"));
}

TEST_F(Raycast, NestedCanvasNeedsItsOwnRaycasterAndSharesDepth) {
  auto root = MakeCanvas("root");
  MakeImage("under", root, 0, 0, 200, 200);
  auto nested = MakeRect("nested", root, 0, 0, 200, 200);
  nested->AddComponent<Canvas>();
  MakeImage("inner", nested, 0, 0, 100, 100);
  MakeImage("over", root, 0, 0, 50, 50);  // after the nested canvas: in front of it
  EXPECT_THAT(Hits({10, 10}), ElementsAre("over", "under"));

  nested->AddComponent<GraphicRaycaster>();
  EXPECT_THAT(Hits({10, 10}), ElementsAre("over", "inner", "under"));
}

TEST_F(Raycast, ResultsCarryModuleDepthAndScreenPosition) {
  auto canvas = MakeCanvas("canvas", 3);
  MakeImage("a", canvas, 0, 0, 100, 100);
  MakeEventSystem();
  PointerEventData data(event_system);
  data.position = {10, 20};
  std::vector<RaycastResult> results;
  event_system->RaycastAll(data, results);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].isValid());
  EXPECT_EQ(results[0].module, canvas->GetComponent<GraphicRaycaster>());
  EXPECT_EQ(results[0].sortingOrder, 3);
  EXPECT_EQ(results[0].screenPosition, (Vector2{10, 20}));
  EXPECT_FLOAT_EQ(results[0].worldPosition.x, 10);
  EXPECT_FLOAT_EQ(results[0].worldPosition.y, 20);
}

}  // namespace
