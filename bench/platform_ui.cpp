// The raycast runs for every pointer event, and again for every event a
// pass-through listener hands on. RaycastFlatFloor is the floor: the same
// rectangles in a flat array, the point tested against each.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/raycaster.h"
#include "platform/ui/rect_transform.h"
#include "tests/common/ui_rects.h"

#include "bench/alloc_counter.h"

using bench::g_allocs;

namespace {

using namespace platform::ui;
using platform::engine::GameObject;

// A grid of `rows` x 10 images, each holding 4 child images.
struct Grid {
  std::shared_ptr<GameObject> canvas;
  std::shared_ptr<EventSystem> es;
  std::vector<std::shared_ptr<GameObject>> images;

  explicit Grid(int rows) {
    platform::engine::Log::SetStderr(false);
    Canvas::SetScreenSize({1000, 1000});
    canvas = GameObject::CreateWith<RectTransform>("canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    es = GameObject::Create("es")->AddComponent<EventSystem>();
    // The cells always fill the 1000 x 1000 screen, ten to a row. With 10 rows a cell is 100 high,
    // and i = 37 lands at x = 700, y = 300.
    const float height = 1000.0f / rows;
    for (int i = 0; i < rows * 10; ++i) {
      auto cell = ui_rects::MakeImage("cell", canvas, 100.0f * (i % 10), height * (i / 10), 100, height);
      images.push_back(cell);
      for (int k = 0; k < 4; ++k) {
        auto leaf = GameObject::CreateWith<RectTransform>("leaf");
        // With false the leaf keeps its local values instead of being adjusted to hold its world
        // position. No size is set, so it has the rectangle a new RectTransform starts with.
        leaf->transform()->SetParent(cell->transform(), false);
        leaf->AddComponent<Image>();
        images.push_back(leaf);
      }
    }
  }
};

void RaycastAll(benchmark::State& state) {
  platform::engine::Player player;
  Grid grid(static_cast<int>(state.range(0)));
  PointerEventData data(grid.es);
  // With 10 rows this is the middle of a cell: x 500 to 600, y 400 to 500. With 100 rows a cell is
  // 10 high and 450 falls on the edge between two rows. RaycastFlatFloor must use the same point
  // for the two to be comparable.
  data.position = {550, 450};
  std::vector<RaycastResult> results;
  // This untimed call lets the results vector grow before the counting starts, so the loop shows
  // what a repeated raycast costs.
  grid.es->RaycastAll(data, results);  // warm
  long allocs = 0;
  for (auto _ : state) {
    // The counter is read right around the call, which keeps allocations made elsewhere in the
    // loop out of the sum. Relaxed order is enough for counting what this thread itself allocates.
    long before = g_allocs.load(std::memory_order_relaxed);
    grid.es->RaycastAll(data, results);
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(results.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_iter"] = benchmark::Counter(double(allocs) / double(state.iterations()));
  state.counters["hits"] = benchmark::Counter(double(results.size()));
  player.DestroyScene();
}
// The argument is the number of rows, each with 10 cells of 5 images, which gives 50, 500 and 5000
// images.
BENCHMARK(RaycastAll)->Arg(1)->Arg(10)->Arg(100);

void RaycastFlatFloor(benchmark::State& state) {
  platform::engine::Player player;
  Grid grid(static_cast<int>(state.range(0)));
  struct Box {
    float x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  // The corners are copied out before the loop, so the timed part touches no scene object. Two
  // opposite corners describe the rectangle only while nothing in the grid is rotated.
  for (auto& go : grid.images) {
    auto c = ui_rects::Rt(go)->GetWorldCorners();
    boxes.push_back({c[0].x, c[0].y, c[2].x, c[2].y});
  }
  const platform::engine::Vector2 p{550, 450};
  std::vector<int> hits;
  // There is room for a hit on every box, so push_back never has to reallocate inside the timed
  // loop.
  hits.reserve(boxes.size());
  long allocs = 0;
  for (auto _ : state) {
    long before = g_allocs.load(std::memory_order_relaxed);
    hits.clear();
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Box& b = boxes[i];
      // Both edges are inclusive, so a point on a border shared by two cells counts as a hit in
      // each.
      if (p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1) hits.push_back(static_cast<int>(i));
    }
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_iter"] = benchmark::Counter(double(allocs) / double(state.iterations()));
  state.counters["hits"] = benchmark::Counter(double(hits.size()));
  player.DestroyScene();
}
BENCHMARK(RaycastFlatFloor)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
