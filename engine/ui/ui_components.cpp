#include "engine/ui/ui_components.h"

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace engine::ui {
namespace {

template <class T>
ComponentType<T>& GraphicFields(ComponentType<T>& t) {
    return t.Field("m_color", &Graphic::m_color)
        .Field("m_raycastTarget", &Graphic::m_raycastTarget);
}

template <class T>
ComponentType<T>& SelectableFields(ComponentType<T>& t) {
    return t.Field("m_interactable", &Selectable::m_interactable)
        .Field("m_transition", &Selectable::m_transition)
        .Field("m_normalColor", &Selectable::m_normalColor)
        .Field("m_pressedColor", &Selectable::m_pressedColor)
        .Field("m_disabledColor", &Selectable::m_disabledColor)
        .Field("m_targetGraphic", &Selectable::m_targetGraphic);
}

}  // namespace

void RegisterUiComponents() {
    ComponentRegistry::Add<Canvas>("Canvas")
        .Field("m_renderMode", &Canvas::m_renderMode)
        .Field("m_uiScaleMode", &Canvas::m_uiScaleMode)
        .Field("m_referenceResolution", &Canvas::m_referenceResolution)
        .Field("m_matchWidthOrHeight", &Canvas::m_matchWidthOrHeight)
        .Field("m_scaleFactor", &Canvas::m_scaleFactor)
        .Field("m_sortingOrder", &Renderer::sortingOrder)
        .Field("m_sortingLayer", &Renderer::sortingLayer);

    ComponentRegistry::Add<RectTransform>("RectTransform")
        .Field("m_anchorMin", &RectTransform::m_anchorMin)
        .Field("m_anchorMax", &RectTransform::m_anchorMax)
        .Field("m_pivot", &RectTransform::m_pivot)
        .Field("m_sizeDelta", &RectTransform::m_sizeDelta)
        .Custom("m_anchoredPosition", [](RectTransform& rt, const nlohmann::json& v,
                                         const FieldContext& ctx, std::string* e) {
            Vec2 p;
            if (!FieldReader<Vec2>::Read(v, p, ctx, e)) return false;
            rt.SetAnchoredPosition(p);
            return true;
        });

    ComponentRegistry::Add<GridLayout>("GridLayout")
        .Field("m_cellSize", &GridLayout::m_cellSize)
        .Field("m_spacing", &GridLayout::m_spacing)
        .Field("m_columns", &GridLayout::m_columns);

    auto image = ComponentRegistry::Add<Image>("Image");
    GraphicFields(image)
        .Field("m_sprite", &Image::m_sprite)
        .Field("m_type", &Image::m_type)
        .Field("m_fillMethod", &Image::m_fillMethod)
        .Field("m_fillOrigin", &Image::m_fillOrigin)
        .Field("m_fillAmount", &Image::m_fillAmount)
        .Field("m_fillClockwise", &Image::m_fillClockwise)
        .Field("m_preserveAspect", &Image::m_preserveAspect)
        .Field("m_cornerRadius", &Image::m_cornerRadius)
        .Field("m_border", &Image::m_border);

    auto label = ComponentRegistry::Add<Label>("Label");
    GraphicFields(label)
        .Field("m_text", &Label::m_text)
        .Field("m_fontSize", &Label::m_fontSize)
        .Field("m_bold", &Label::m_bold)
        .Field("m_alignment", &Label::m_alignment)
        .Field("m_wrap", &Label::m_wrap)
        .Field("m_lineSpacing", &Label::m_lineSpacing);

    auto button = ComponentRegistry::Add<Button>("Button");
    SelectableFields(button).Field("m_onClick", &Button::m_onClick).Field("m_key", &Button::m_key);

    auto slider = ComponentRegistry::Add<Slider>("Slider");
    SelectableFields(slider)
        .Field("m_value", &Slider::m_value)
        .Field("m_minValue", &Slider::m_minValue)
        .Field("m_maxValue", &Slider::m_maxValue)
        .Field("m_direction", &Slider::m_direction)
        .Field("m_fillRect", &Slider::m_fillRect)
        .Field("m_handleRect", &Slider::m_handleRect)
        .Field("m_onValueChanged", &Slider::m_onValueChanged);

    auto toggle = ComponentRegistry::Add<Toggle>("Toggle");
    SelectableFields(toggle)
        .Field("m_isOn", &Toggle::m_isOn)
        .Field("m_graphic", &Toggle::m_graphic)
        .Field("m_group", &Toggle::m_group)
        .Field("m_onValueChanged", &Toggle::m_onValueChanged);

    ComponentRegistry::Add<ToggleGroup>("ToggleGroup")
        .Field("m_allowSwitchOff", &ToggleGroup::m_allowSwitchOff);

    ComponentRegistry::Add<Mask>("Mask")
        .Field("m_mode", &Mask::m_mode)
        .Field("m_color", &Mask::m_color)
        .Field("m_hole", &Mask::m_hole);
}

}  // namespace engine::ui
