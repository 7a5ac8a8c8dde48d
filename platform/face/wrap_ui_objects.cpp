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
      .summary("Base of the UI's components.")
      .base<Behaviour>()
      .method("IsActive", &UIBehaviour::IsActive)
      .method("IsDestroyed", &UIBehaviour::IsDestroyed)
      .allowDestroyed();

  // Added to an object, it takes the place of the plain transform.
  r.cls<RectTransform>("OstrelEngine.UI.RectTransform")
      .summary("The placement of a UI element: anchors, pivot and size.")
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
      .summary("The two axes of a rect transform.")
      .value("Horizontal", RectTransform::Axis::Horizontal)
      .value("Vertical", RectTransform::Axis::Vertical);

  r.enumeration<ui::RenderMode>("OstrelEngine.UI.RenderMode")
      .summary("How a canvas is placed on the screen.")
      .value("ScreenSpaceOverlay", ui::RenderMode::ScreenSpaceOverlay);
  r.cls<Canvas>("OstrelEngine.UI.Canvas")
      .summary("The root of a UI: the area its graphics are laid out in.")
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
      .summary("Base of the UI's raycasters.")
      .base<UIBehaviour>()
      .prop("sortOrderPriority", &BaseRaycaster::sortOrderPriority)
      .prop("renderOrderPriority", &BaseRaycaster::renderOrderPriority);
  r.cls<GraphicRaycaster>("OstrelEngine.UI.GraphicRaycaster")
      .summary("Finds the graphics of a canvas under a screen point.")
      .base<BaseRaycaster>()
      .component()
      .prop("canvas", &GraphicRaycaster::canvas);

  r.cls<Graphic>("OstrelEngine.UI.Graphic")
      .summary("Base of every drawn UI element: colour and raycast target.")
      .base<UIBehaviour>()
      .prop("color", &Graphic::color, &Graphic::set_color)
      .prop("raycastTarget", &Graphic::raycastTarget, &Graphic::set_raycastTarget)
      .prop("rectTransform", &Graphic::rectTransform)
      .prop("canvas", &Graphic::canvas)
      .method("SetAllDirty", &Graphic::SetAllDirty)
      .method("SetVerticesDirty", &Graphic::SetVerticesDirty);
  r.cls<Image>("OstrelEngine.UI.Image")
      .summary("A UI image.")
      .base<Graphic>().component();
  r.cls<Text>("OstrelEngine.UI.Text")
      .summary("A UI text: its text, font size, line spacing and rich-text switch.")
      .base<Graphic>()
      .component()
      .prop("text", &Text::text, &Text::set_text)
      .prop("fontSize", &Text::fontSize, &Text::set_fontSize)
      .prop("lineSpacing", &Text::lineSpacing, &Text::set_lineSpacing)
      .prop("supportRichText", &Text::supportRichText, &Text::set_supportRichText);
  r.cls<VertexHelper>("OstrelEngine.UI.VertexHelper")
      .summary("The vertices a graphic is built from, handed to mesh effects.")
      .ctor<>()
      .prop("currentVertCount", &VertexHelper::currentVertCount)
      .method("Clear", &VertexHelper::Clear);
  r.cls<BaseMeshEffect>("OstrelEngine.UI.BaseMeshEffect")
      .summary("Base of the components that change a graphic's vertices.")
      .base<UIBehaviour>();
}

}  // namespace platform::face
