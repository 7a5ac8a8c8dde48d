#include "platform/engine/transform.h"
#include "platform/face/wrap_ui.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/raycaster.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_behaviour.h"

namespace platform::face {

using namespace platform::lua;

namespace {

using engine::Behaviour;
using ui::BaseRaycaster;
using ui::Canvas;
using ui::Graphic;
using ui::GraphicRaycaster;
using ui::BaseMeshEffect;
using ui::Image;
using ui::Text;
using ui::VertexHelper;
using ui::RectTransform;
using ui::UIBehaviour;

}  // namespace

void WrapUIObjects(Registry& r) {
  r.cls<UIBehaviour>("OstrelEngine.UI.UIBehaviour")
      .base<Behaviour>()
      .method("IsActive", &UIBehaviour::IsActive)
      .method("IsDestroyed", &UIBehaviour::IsDestroyed)
      .allowDestroyed();

  // Added to an object, it takes the place of the plain transform.
  r.cls<RectTransform>("OstrelEngine.UI.RectTransform")
      .base<engine::Transform>()
      .component()
      .prop("anchorMin", &RectTransform::anchorMin, &RectTransform::set_anchorMin)
      .prop("anchorMax", &RectTransform::anchorMax, &RectTransform::set_anchorMax)
      .prop("pivot", &RectTransform::pivot, &RectTransform::set_pivot)
      .prop("sizeDelta", &RectTransform::sizeDelta, &RectTransform::set_sizeDelta)
      .prop("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition)
      .prop("offsetMin", &RectTransform::offsetMin, &RectTransform::set_offsetMin)
      .prop("offsetMax", &RectTransform::offsetMax, &RectTransform::set_offsetMax)
      .method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors);
  r.enumeration<RectTransform::Axis>("OstrelEngine.UI.RectTransform.Axis")
      .value("Horizontal", RectTransform::Axis::Horizontal)
      .value("Vertical", RectTransform::Axis::Vertical);

  r.enumeration<ui::RenderMode>("OstrelEngine.UI.RenderMode")
      .value("ScreenSpaceOverlay", ui::RenderMode::ScreenSpaceOverlay);
  r.cls<Canvas>("OstrelEngine.UI.Canvas")
      .base<UIBehaviour>()
      .component()
      .prop("renderMode", &Canvas::renderMode)
      .prop("sortingOrder", &Canvas::sortingOrder, &Canvas::set_sortingOrder)
      .prop("renderOrder", &Canvas::renderOrder)
      .prop("scaleFactor", &Canvas::scaleFactor)
      .prop("isRootCanvas", &Canvas::isRootCanvas)
      .prop("rootCanvas", &Canvas::rootCanvas)
      .staticMethod("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases);

  r.cls<BaseRaycaster>("OstrelEngine.UI.BaseRaycaster")
      .base<UIBehaviour>()
      .prop("sortOrderPriority", &BaseRaycaster::sortOrderPriority)
      .prop("renderOrderPriority", &BaseRaycaster::renderOrderPriority);
  r.cls<GraphicRaycaster>("OstrelEngine.UI.GraphicRaycaster")
      .base<BaseRaycaster>()
      .component()
      .prop("canvas", &GraphicRaycaster::canvas);

  r.cls<Graphic>("OstrelEngine.UI.Graphic")
      .base<UIBehaviour>()
      .prop("color", &Graphic::color, &Graphic::set_color)
      .prop("raycastTarget", &Graphic::raycastTarget, &Graphic::set_raycastTarget)
      .prop("rectTransform", &Graphic::rectTransform)
      .prop("canvas", &Graphic::canvas)
      .method("SetAllDirty", &Graphic::SetAllDirty)
      .method("SetVerticesDirty", &Graphic::SetVerticesDirty);
  r.cls<Image>("OstrelEngine.UI.Image").base<Graphic>().component();
  r.cls<Text>("OstrelEngine.UI.Text")
      .base<Graphic>()
      .component()
      .prop("text", &Text::text, &Text::set_text)
      .prop("fontSize", &Text::fontSize, &Text::set_fontSize)
      .prop("lineSpacing", &Text::lineSpacing, &Text::set_lineSpacing)
      .prop("supportRichText", &Text::supportRichText, &Text::set_supportRichText);
  r.cls<VertexHelper>("OstrelEngine.UI.VertexHelper")
      .ctor<>()
      .prop("currentVertCount", &VertexHelper::currentVertCount)
      .method("Clear", &VertexHelper::Clear);
  r.cls<BaseMeshEffect>("OstrelEngine.UI.BaseMeshEffect").base<UIBehaviour>();
}

}  // namespace platform::face
