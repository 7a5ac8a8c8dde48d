/*
 * Follows a Graphic from being marked dirty to having a mesh, with player.Step() as the frame that
 * runs the queued rebuilds. Changes only mark the element and queue it, so each test reads the
 * mesh after a step. Small subclasses stand in for elements that draw nothing, throw or try to
 * queue themselves again. The last test uses VertexHelper alone, without a canvas.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "ui_fixture.h"

using namespace ui_test;
using platform::engine::Color;
using platform::engine::LogCapture;
using platform::engine::LogLevel;
using ::testing::ElementsAre;

namespace {

using GraphicTest = UITest;

// Draws nothing but still catches the pointer.
class Blank : public Graphic {
 public:
  void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }
};

class Shrink : public platform::engine::Behaviour, public IMeshModifier {
 public:
  void ModifyMesh(VertexHelper& vh) override {
    // The vertex is read whole, changed and written back, so its colour and other fields survive.
    // Index 0 must exist: on an empty mesh PopulateUIVertex would throw.
    UIVertex v;
    vh.PopulateUIVertex(v, 0);
    v.position = {0, 0, 0};
    vh.SetUIVertex(v, 0);
  }
};

TEST_F(GraphicTest, MeshIsBuiltInTheCanvasPhase) {
  auto canvas = MakeCanvas("canvas");
  auto go = MakeImage("img", canvas, 0, 0, 100, 50);
  auto img = go->GetComponent<Image>();
  EXPECT_TRUE(img->verticesDirty());
  EXPECT_TRUE(img->mesh().vertices.empty());
  player.Step();
  ASSERT_EQ(img->mesh().vertices.size(), 4u);
  // Two triangles, 0-1-2 and 2-3-0, share the diagonal from 0 to 2. With the rect at 0,0 and sized
  // 100 by 50, vertex 2 is the far corner at 100,50.
  EXPECT_THAT(img->mesh().indices, ElementsAre(0, 1, 2, 2, 3, 0));
  EXPECT_EQ(img->mesh().vertices[2].position, (Vector3{100, 50, 0}));

  img->set_color(Color::red());
  // Colour and size both change before a single step, which must bring both into the mesh.
  Rt(go)->set_sizeDelta({10, 10});
  player.Step();
  EXPECT_EQ(img->mesh().vertices[0].color, Color::red());
  EXPECT_EQ(img->mesh().vertices[2].position, (Vector3{10, 10, 0}));
}

TEST_F(GraphicTest, ModifiersRunAfterThePopulateStep) {
  auto canvas = MakeCanvas("canvas");
  auto go = MakeImage("img", canvas, 0, 0, 100, 50);
  go->AddComponent<Shrink>();
  player.Step();
  EXPECT_EQ(go->GetComponent<Image>()->mesh().vertices[0].position, (Vector3{0, 0, 0}));
}

TEST_F(GraphicTest, EmptyGraphicStillCatchesRaycasts) {
  auto canvas = MakeCanvas("canvas");
  auto go = MakeRect("blank", canvas, 0, 0, 100, 100);
  auto blank = go->AddComponent<Blank>();
  player.Step();
  EXPECT_TRUE(blank->mesh().vertices.empty());
  // The hit test goes by the rect, not by the mesh, so a point inside 100 by 100 hits although
  // there are no vertices.
  EXPECT_THAT(Hits({50, 50}), ElementsAre("blank"));
}

class FailingGraphic : public Graphic {
 public:
  void OnPopulateMesh(VertexHelper&) override { throw std::runtime_error("mesh failed"); }
};

TEST_F(GraphicTest, OneFailingElementDoesNotStopTheOthers) {
  auto canvas = MakeCanvas("canvas");
  // The failing element is created before the good one, and its exception must end up in the log
  // without cutting the step short.
  MakeRect("bad", canvas, 0, 0, 10, 10)->AddComponent<FailingGraphic>();
  auto good = MakeImage("good", canvas, 0, 0, 10, 10)->GetComponent<Image>();
  LogCapture log;
  player.Step();
  EXPECT_THAT(log.Texts(LogLevel::Exception), ElementsAre("mesh failed"));
  EXPECT_EQ(good->mesh().vertices.size(), 4u);
}

class Requeuer : public Graphic {
 public:
  int rebuilds = 0;
  void Rebuild(CanvasUpdate executing) override {
    // Rebuild may be called for other stages too; only PreRender is counted.
    if (executing == CanvasUpdate::PreRender) {
      ++rebuilds;
      queued_again = CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(
          std::dynamic_pointer_cast<ICanvasElement>(shared_from_this()));
    }
  }
  // Starts as true so that false can only come from a refused registration.
  bool queued_again = true;
};

TEST_F(GraphicTest, QueueingDuringTheGraphicRebuildIsRefused) {
  auto canvas = MakeCanvas("canvas");
  auto r = MakeRect("r", canvas, 0, 0, 10, 10)->AddComponent<Requeuer>();
  LogCapture log;
  player.Step();
  EXPECT_EQ(r->rebuilds, 1);
  EXPECT_FALSE(r->queued_again);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  // The refused request was not kept for later either: another step leaves the count at 1.
  player.Step();
  EXPECT_EQ(r->rebuilds, 1);
}

TEST_F(GraphicTest, DisabledGraphicLeavesTheQueue) {
  auto canvas = MakeCanvas("canvas");
  auto img = MakeImage("img", canvas, 0, 0, 10, 10)->GetComponent<Image>();
  // Creating the image already queues it, before any step; disabling it must take it out again.
  EXPECT_TRUE(CanvasUpdateRegistry::IsQueuedForGraphics(img.get()));
  img->set_enabled(false);
  EXPECT_FALSE(CanvasUpdateRegistry::IsQueuedForGraphics(img.get()));
  img->set_color(Color::blue());  // inactive: nothing queued
  EXPECT_FALSE(CanvasUpdateRegistry::IsQueuedForGraphics(img.get()));
}

TEST(VertexHelperTest, IndicesOutOfRangeThrow) {
  VertexHelper vh;
  // With one vertex only index 0 is valid, so both 1 and -1 are out of range.
  vh.AddVert({0, 0, 0}, Color::white(), {0, 0});
  UIVertex v;
  EXPECT_THROW(vh.PopulateUIVertex(v, 1), std::out_of_range);
  EXPECT_THROW(vh.SetUIVertex(v, -1), std::out_of_range);
  // AddTriangle accepts index 3 unchecked; the range is tested when FillMesh builds the mesh.
  vh.AddTriangle(0, 0, 3);
  UIMesh mesh;
  EXPECT_THROW(vh.FillMesh(mesh), std::out_of_range);
  vh.Clear();
  EXPECT_EQ(vh.currentVertCount(), 0);
  EXPECT_EQ(vh.currentIndexCount(), 0);
}

}  // namespace
