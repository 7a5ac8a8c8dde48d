// The raycast runs for every pointer event, and again for every event a
// pass-through listener hands on; it walks the whole canvas.
#include <benchmark/benchmark.h>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/raycaster.h"
#include "platform/ui/rect_transform.h"
#include "tests/common/ui_rects.h"

namespace {

using namespace platform::ui;
using platform::engine::GameObject;

// A grid of `rows` x 10 images, each holding 4 child images.
void RaycastAll(benchmark::State& state) {
  platform::engine::Log::SetStderr(false);
  platform::engine::Player player;
  Canvas::SetScreenSize({1000, 1000});
  auto canvas = GameObject::CreateWith<RectTransform>("canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<GraphicRaycaster>();
  auto es = GameObject::Create("es")->AddComponent<EventSystem>();
  const int rows = static_cast<int>(state.range(0));
  const float height = 1000.0f / rows;
  for (int i = 0; i < rows * 10; ++i) {
    auto cell = ui_rects::MakeImage("cell", canvas, 100.0f * (i % 10), height * (i / 10), 100, height);
    for (int k = 0; k < 4; ++k) {
      auto leaf = GameObject::CreateWith<RectTransform>("leaf");
      leaf->transform()->SetParent(cell->transform(), false);
      leaf->AddComponent<Image>();
    }
  }
  PointerEventData data(es);
  data.position = {550, 450};
  std::vector<RaycastResult> results;
  for (auto _ : state) {
    es->RaycastAll(data, results);
    benchmark::DoNotOptimize(results.data());
  }
  state.SetItemsProcessed(state.iterations());
  player.DestroyScene();
}
BENCHMARK(RaycastAll)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
