// The layout rebuilder, driven-property tracking, the scrollbar and the
// smoothing step.
#include "platform/ui/layout.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/destroy.h"
#include "platform/ui/driven_rect_transform_tracker.h"
#include "platform/ui/scrollbar.h"
#include "ui_fixture.h"

using namespace ui_test;
using ::testing::ElementsAre;

namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Records its layout calls under the object's name; a plain controller or
// a group.
template <class Controller>
class RecorderOf : public platform::engine::Behaviour, public ILayoutElement, public Controller {
 public:
  void CalculateLayoutInputHorizontal() override { Calls().push_back(Name() + ":calcH"); }
  void CalculateLayoutInputVertical() override { Calls().push_back(Name() + ":calcV"); }
  float minWidth() const override { return -1; }
  float preferredWidth() const override { return -1; }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return -1; }
  float preferredHeight() const override { return -1; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return -1; }
  void SetLayoutHorizontal() override { Calls().push_back(Name() + ":setH"); }
  void SetLayoutVertical() override { Calls().push_back(Name() + ":setV"); }

 private:
  std::string Name() const { return gameObject()->name(); }
};

using Recorder = RecorderOf<ILayoutController>;
using Group = RecorderOf<ILayoutGroup>;

class LayoutTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    Calls().clear();
    canvas = MakeCanvas("canvas");
  }
  std::shared_ptr<GameObject> canvas;
};

TEST_F(LayoutTest, MarkedLayoutRunsOnceAtTheRootOfItsGroups) {
  auto outer = MakeRect("outer", canvas, 0, 0, 200, 200);
  auto group = MakeRect("group", outer, 0, 0, 100, 100);
  auto leaf = MakeRect("leaf", group, 0, 0, 50, 50);
  group->AddComponent<Group>();
  leaf->AddComponent<Recorder>();
  player.Step();
  Calls().clear();

  // The leaf's parent lays it out, so the group is the root; outer has no
  // group and stays out.
  LayoutRebuilder::MarkLayoutForRebuild(Rt(leaf));
  LayoutRebuilder::MarkLayoutForRebuild(Rt(leaf));
  player.Step();
  EXPECT_THAT(Calls(), ElementsAre("leaf:calcH", "group:calcH", "group:setH", "leaf:setH", "leaf:calcV", "group:calcV",
                                   "group:setV", "leaf:setV"));
  Calls().clear();
  player.Step();
  EXPECT_TRUE(Calls().empty());

  // A destroyed root is dropped.
  LayoutRebuilder::MarkLayoutForRebuild(Rt(group));
  platform::engine::DestroyImmediate(group);
  player.Step();
  EXPECT_TRUE(Calls().empty());
}

TEST_F(LayoutTest, TrackerReleasesWhatItDroveOnLiveRects) {
  auto a = MakeRect("a", canvas, 0, 0, 10, 10);
  auto b = MakeRect("b", canvas, 0, 0, 10, 10);
  int driver = 0;
  {
    DrivenRectTransformTracker t;
    t.Add(&driver, Rt(a), DrivenTransformProperties::SizeDelta);
    t.Add(&driver, Rt(a), DrivenTransformProperties::AnchoredPositionX);
    t.Add(&driver, Rt(b), DrivenTransformProperties::Anchors);
    EXPECT_EQ(Rt(a)->drivenProperties(),
              DrivenTransformProperties::SizeDelta | DrivenTransformProperties::AnchoredPositionX);
    EXPECT_EQ(Rt(a)->drivenByObject(), &driver);
    platform::engine::DestroyImmediate(b);
    t.Clear();
    EXPECT_EQ(Rt(a)->drivenProperties(), DrivenTransformProperties::None);
    EXPECT_EQ(Rt(a)->drivenByObject(), nullptr);
    t.Add(&driver, Rt(a), DrivenTransformProperties::PivotX);
  }
  // Going away releases too.
  EXPECT_EQ(Rt(a)->drivenProperties(), DrivenTransformProperties::None);
}

TEST_F(LayoutTest, ScrollbarValueIsNotClampedButItsSizeIs) {
  auto bar = MakeRect("bar", canvas, 0, 0, 20, 100)->AddComponent<Scrollbar>();
  std::vector<float> got;
  bar->onValueChanged().AddListener([&](float v) { got.push_back(v); });
  bar->set_value(1.25f);
  bar->set_value(1.25f);
  bar->set_value(-0.5f);
  bar->SetValueWithoutNotify(0.3f);
  EXPECT_THAT(got, ElementsAre(1.25f, -0.5f));
  EXPECT_EQ(bar->value(), 0.3f);
  bar->set_size(1.7f);
  EXPECT_EQ(bar->size(), 1);
  bar->set_size(-1);
  EXPECT_EQ(bar->size(), 0);
}

// Listeners changed while the event runs take effect at the next Invoke;
// a copied event keeps its own listeners.
TEST(UIEventTest, ChangesDuringInvokeWaitForTheNextOne) {
  UIEvent<int> ev;
  std::vector<std::string> got;
  int self = 0;
  ev.AddListener(
      [&](int v) {
        got.push_back("a" + std::to_string(v));
        ev.RemoveListener(&self);
        ev.AddListener([&](int w) { got.push_back("late" + std::to_string(w)); });
      },
      &self);
  ev.AddListener([&](int v) { got.push_back("b" + std::to_string(v)); });
  UIEvent<int> copy = ev;
  ev.Invoke(1);
  ev.Invoke(2);
  EXPECT_THAT(got, ElementsAre("a1", "b1", "b2", "late2"));
  EXPECT_EQ(copy.GetListenerCount(), 2);
  EXPECT_EQ(ev.GetListenerCount(), 2);
}

TEST(SmoothDamp, CriticallyDampedStepsAndDegenerateInputs) {
  // smooth time 0.1, 1/30 s: w = 20, x = 2/3, d = 0.512918.
  float v = 0;
  EXPECT_NEAR(Mathf::SmoothDamp(-48.35f, 0, v, 0.1f, INFINITY, 1 / 30.0f), -41.333f, 1e-3);
  EXPECT_NEAR(v, 330.66f, 0.01f);
  // A frame of length 0 moves nothing and keeps the velocity.
  v = 5;
  EXPECT_EQ(Mathf::SmoothDamp(10, 0, v, 0.1f, INFINITY, 0), 10);
  EXPECT_EQ(v, 5);
  // A smoothing time of 0 arrives without passing the target.
  v = 0;
  float r = Mathf::SmoothDamp(10, 0, v, 0, INFINITY, 1 / 30.0f);
  EXPECT_TRUE(std::isfinite(r) && std::isfinite(v));
  EXPECT_NEAR(r, 0, 1e-3);
  // The speed limit caps the step.
  v = 0;
  EXPECT_GT(Mathf::SmoothDamp(100, 0, v, 1, 10, 0.1f), 98);
}

}  // namespace
