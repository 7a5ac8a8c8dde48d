// Faces of touch and mouse input, the shared random generator and physics
// hit records.
#include <memory>

#include "platform/engine/input.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/face/wrap_engine.h"

namespace platform::face {

using namespace platform::lua;

namespace {

using engine::Input;
using engine::Random;
using engine::RaycastHit;
using engine::Touch;
using engine::TouchPhase;

struct InputTag {};
struct RandomTag {};

}  // namespace

void WrapEngineInput(Registry& r) {
  r.enumeration<TouchPhase>("OstrelEngine.TouchPhase")
      .summary("The phases of a touch.")
      .value("Began", TouchPhase::Began)
      .value("Moved", TouchPhase::Moved)
      .value("Stationary", TouchPhase::Stationary)
      .value("Ended", TouchPhase::Ended)
      .value("Canceled", TouchPhase::Canceled);

  r.cls<Touch>("OstrelEngine.Touch")
      .summary("One touch of the screen.")
      .field("fingerId", &Touch::fingerId)
      .field("position", &Touch::position)
      .field("deltaPosition", &Touch::deltaPosition)
      .field("phase", &Touch::phase);

  r.cls<InputTag>("OstrelEngine.Input")
      .summary("Touches and mouse of the current frame.")
      .prop("touchCount", &Input::touchCount)
      .prop("mousePosition", &Input::mousePosition)
      .staticMethod("GetTouch", &Input::GetTouch)
      .staticMethod("GetMouseButton", &Input::GetMouseButton);

  r.cls<RandomTag>("OstrelEngine.Random")
      .summary("The engine's random numbers.")
      .staticMethod("InitState", &Random::InitState)
      .staticMethod(
          "Range", [](int a, int b) { return Random::Range(a, b); },
          [](float a, float b) { return Random::Range(a, b); })
      .prop("value", &Random::value);

  r.cls<RaycastHit>("OstrelEngine.RaycastHit")
      .summary("One hit of a physics raycast.")
      .constructor([] { return RaycastHit(); })
      .field("point", &RaycastHit::point)
      .field("normal", &RaycastHit::normal)
      .field("distance", &RaycastHit::distance)
      .field("transform", &RaycastHit::transform);
}

}  // namespace platform::face
