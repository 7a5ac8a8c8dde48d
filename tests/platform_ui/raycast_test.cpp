/*
 * Checks which images a raycast at a screen point finds, in what order, and what the results
 * carry. Hits gives the object names at a point from front to back, and rectangles are made from
 * x, y, width and height, so the expected lists can be worked out from the numbers. The last two
 * tests are about data kept between raycasts: one changes the scene after a first raycast, the
 * other compares cached results with the rectangle helpers.
 */
#include <gmock/gmock.h>

#include <functional>

#include "platform/engine/destroy.h"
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

  // At 150,150 three images overlap: back spans 0 to 400, front 50 to 350 and child 100 to 200.
  EXPECT_THAT(Hits({150, 150}), ElementsAre("front", "child", "back"));
  EXPECT_THAT(Hits({20, 20}), ElementsAre("back"));
  EXPECT_THAT(Hits({700, 100}), IsEmpty());

  front->GetComponent<Image>()->set_raycastTarget(false);
  EXPECT_THAT(Hits({150, 150}), ElementsAre("child", "back"));

  child->SetActive(false);
  EXPECT_THAT(Hits({150, 150}), ElementsAre("back"));

  // child is still inactive here, so with back's image disabled nothing is left to hit.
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

  // A canvas's sorting order outranks the sibling order inside it, so dropping high from 5 to -1
  // puts its image behind both of low's.
  high->GetComponent<Canvas>()->set_sortingOrder(-1);
  EXPECT_THAT(Hits({10, 10}), ElementsAre("a", "b", "top"));

  high->GetComponent<GraphicRaycaster>()->set_enabled(false);
  EXPECT_THAT(Hits({10, 10}), ElementsAre("a", "b"));
}

// The root's raycaster passes over images of a nested canvas, so inner is not hit until nested has
// a raycaster of its own. It then takes its place between under and over, because drawing order is
// counted through the whole root.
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

// The raycaster keeps its graphics and their rectangles between raycasts;
// every change in between must show in the next one.
TEST_F(Raycast, ChangesBetweenRaycastsShowInTheNextOne) {
  struct Case {
    const char* what;
    std::function<void(const std::shared_ptr<GameObject>& canvas)> change;
    std::vector<std::string> at_10_10;
    std::vector<std::string> at_150_10;
  };
  // At the start box is 200 by 100, a 50 by 50 and b 20 by 20, with a shared corner at the origin.
  // Moving a to x 120 makes it span 120 to 170, so it leaves 10,10 and turns up at 150,10. Scaling
  // box by 4 stretches a to 200 and b to 80, so a reaches x 150 and b does not.
  const std::vector<Case> cases = {
      {"moved", [](auto&) { Rt(GameObject::Find("a"))->set_anchoredPosition({120, 0}); }, {"b", "box"},
       {"a", "box"}},
      {"parent moved",
       [](auto&) { Rt(GameObject::Find("box"))->set_anchoredPosition({140, 0}); }, {}, {"b", "a", "box"}},
      {"parent scaled",
       [](auto&) { Rt(GameObject::Find("box"))->SetLocalScale({4, 4, 1}); }, {"b", "a", "box"}, {"a", "box"}},
      {"parent rotated",
       [](auto&) {
         // Turned a quarter about its bottom-left corner: x 0..100, y 0..200.
         Rt(GameObject::Find("box"))->set_anchoredPosition({100, 0});
         // a now covers x 50 to 100 and b x 80 to 100, so 10,10 meets box alone and 150,10 lies
         // outside it.
         Rt(GameObject::Find("box"))->SetLocalRotation(platform::engine::Quaternion::Euler({0, 0, 90}));
       },
       {"box"}, {}},
      {"resized", [](auto&) { Rt(GameObject::Find("a"))->set_sizeDelta({200, 50}); }, {"b", "a", "box"},
       {"a", "box"}},
      {"disabled", [](auto&) { GameObject::Find("b")->GetComponent<Image>()->set_enabled(false); },
       {"a", "box"}, {"box"}},
      {"deactivated", [](auto&) { GameObject::Find("box")->SetActive(false); }, {}, {}},
      {"not a target", [](auto&) { GameObject::Find("a")->GetComponent<Image>()->set_raycastTarget(false); },
       {"b", "box"}, {"box"}},
      {"destroyed", [](auto&) { platform::engine::DestroyImmediate(GameObject::Find("b")); }, {"a", "box"},
       {"box"}},
      {"re-parented",
       [](auto& canvas) { Rt(GameObject::Find("a"))->SetParent(canvas->transform(), true); },
       {"a", "b", "box"}, {"box"}},
      {"sibling order", [](auto&) { Rt(GameObject::Find("b"))->SetAsFirstSibling(); }, {"a", "b", "box"},
       {"box"}},
      {"added", [](auto&) { MakeImage("c", GameObject::Find("box"), 140, 0, 20, 20); }, {"b", "a", "box"},
       {"c", "box"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case keeps the changes from adding up. The fixture's pointer is reset
    // as well, since it would still refer to the destroyed event system.
    player.DestroyScene();
    event_system = nullptr;
    auto canvas = MakeCanvas("canvas");
    auto box = MakeImage("box", canvas, 0, 0, 200, 100);
    MakeImage("a", box, 0, 0, 50, 50);
    MakeImage("b", box, 0, 0, 20, 20);
    // These raycasts check the start and also fill the cache. Without them the raycasts after the
    // change would build their data afresh and could not show a stale rectangle.
    ASSERT_THAT(Hits({10, 10}), ElementsAre("b", "a", "box"));
    ASSERT_THAT(Hits({150, 10}), ElementsAre("box"));
    c.change(canvas);
    EXPECT_EQ(Hits({10, 10}), c.at_10_10);
    EXPECT_EQ(Hits({150, 10}), c.at_150_10);
  }
}

// The kept transform chains give the very numbers the rectangle helpers do.
TEST_F(Raycast, WorldPointMatchesTheRectangleHelpersUnderScaleAndRotation) {
  auto canvas = MakeCanvas("canvas");
  auto box = MakeImage("box", canvas, 100, 100, 300, 200);
  Rt(box)->SetLocalScale({1.5f, 0.75f, 1});
  // The turn about x tilts box out of the canvas plane, so depth takes part in the world point
  // too.
  Rt(box)->SetLocalRotation(platform::engine::Quaternion::Euler({20, 0, 30}));
  auto leaf = MakeImage("leaf", box, 10, 10, 150, 150);
  MakeEventSystem();
  PointerEventData data(event_system);
  data.position = {180, 190};
  for (int pass = 0; pass < 2; ++pass) {  // the first raycast fills the cache, the second uses it
    std::vector<RaycastResult> results;
    event_system->RaycastAll(data, results);
    ASSERT_EQ(results.size(), 2u);
    for (auto& r : results) {
      auto rt = Rt(r.gameObject);
      Vector3 world;
      ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, data.position, world));
      EXPECT_EQ(r.worldPosition, world);
      // The expected normal is the object's local -z axis turned into world space.
      EXPECT_EQ(r.worldNormal, rt->TransformDirection(Vector3{0, 0, -1}));
    }
  }
}

}  // namespace
