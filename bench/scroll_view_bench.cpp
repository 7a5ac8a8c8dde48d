// The scroll view's late step while its content moves: what it costs with
// many children, and that it allocates nothing.
#include <benchmark/benchmark.h>

#include "components/my_scroll_rect.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_update_registry.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scrollbar.h"

#include "bench/alloc_counter.h"
#include "tests/common/ui_rects.h"

using bench::g_allocs;
using ui_rects::MakeRect;

namespace {

namespace eng = platform::engine;
namespace ui = platform::ui;

void BM_ScrollViewLateUpdate(benchmark::State& state) {
  eng::Log::SetStderr(false);
  const int children = static_cast<int>(state.range(0));
  eng::Player player(eng::PlayerSettings{.fps = 60});
  ui::CanvasUpdateRegistry::Install(player);
  ui::Canvas::SetScreenSize({800, 600});
  auto canvas = eng::GameObject::CreateWith<ui::RectTransform>("canvas");
  canvas->AddComponent<ui::Canvas>();
  auto view = MakeRect("view", canvas, 0, 0, 400, 400);
  auto scroll = view->AddComponent<App::MyScrollRect>();
  auto content = MakeRect("content", view, 0, 0, 400, 50.0f * children);
  auto rt = std::dynamic_pointer_cast<ui::RectTransform>(content->transform());
  // The items are stacked without gaps and fill the content exactly: with 200 children the last
  // starts at 9950 and ends at 10000, the content's height.
  for (int i = 0; i < children; ++i) MakeRect("item", content, 0, 50.0f * i, 400, 50)->AddComponent<ui::Image>();
  scroll->set_content(rt);
  scroll->set_horizontal(false);
  scroll->set_movementType(App::MyScrollRect::MovementType::Unrestricted);
  // As a game has it: a scrollbar that follows, and a listener.
  auto bar = MakeRect("bar", view, 380, 0, 20, 400)->AddComponent<ui::Scrollbar>();
  scroll->set_verticalScrollbar(bar);
  float seen = 0;
  // The listener keeps a reference to seen, so seen must outlive the last LateUpdate that can call
  // it.
  scroll->onValueChanged().AddListener([&seen](eng::Vector2 v) { seen += v.y; });
  // Two whole frames run first, so that work the new objects do in their first frames stays out of
  // the measurement.
  player.Step(2);

  // The step must really move the content.
  float start = rt->anchoredPosition().y;
  scroll->set_velocity({0, 3000});
  scroll->LateUpdate();
  // SkipWithError also keeps the loop below from running, so a view that stands still reports an
  // error instead of a flattering time.
  if (rt->anchoredPosition().y == start) state.SkipWithError("the content did not move");

  long allocs = 0;
  float direction = 1;
  for (auto _ : state) {
    // Coasting back and forth keeps the content moving every step.
    scroll->set_velocity({0, 3000 * direction});
    direction = -direction;
    long before = g_allocs.load(std::memory_order_relaxed);
    scroll->LateUpdate();
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
  }
  benchmark::DoNotOptimize(seen);
  state.counters["allocs_per_iter"] = benchmark::Counter(double(allocs) / double(state.iterations()));
  // A rate, inverted, is the time per child and step: 1000 steps over 200 children in 0.02 s are
  // 10 million a second, shown as 100 ns.
  state.counters["per_child"] = benchmark::Counter(double(state.iterations()) * children,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  player.DestroyScene();
  // The registry is reached through static calls and outlives this player, so it is emptied for
  // whatever runs next in the process.
  ui::CanvasUpdateRegistry::Clear();
}
BENCHMARK(BM_ScrollViewLateUpdate)->Arg(200);

}  // namespace
