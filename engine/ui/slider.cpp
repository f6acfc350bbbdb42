#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_actions.h"

namespace engine::ui {
namespace {

bool Horizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace

void Slider::Awake() {
    Selectable::Awake();
    m_value = std::clamp(std::isfinite(m_value) ? m_value : m_minValue,
                         std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    const float span = m_maxValue - m_minValue;
    if (std::fabs(span) < 1e-9f) return 0.0f;
    return std::clamp((m_value - m_minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(m_minValue + (m_maxValue - m_minValue) * t);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    if (!std::isfinite(value)) return;
    value = std::clamp(value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
    const bool changed = value != m_value;
    m_value = value;
    UpdateVisuals();
    if (!changed || !notify) return;
    UiActions::InvokeAll(m_onValueChanged, value);
    onValueChanged.Raise(value);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = Horizontal(m_direction) ? 0 : 1;
    const bool reversed = Reversed(m_direction);
    auto setAxis = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (RectTransform* fill = m_fillRect.get()) {
        setAxis(fill->m_anchorMin, reversed ? 1.0f - t : 0.0f);
        setAxis(fill->m_anchorMax, reversed ? 1.0f : t);
    }
    if (RectTransform* handle = m_handleRect.get()) {
        const float at = reversed ? 1.0f - t : t;
        setAxis(handle->m_anchorMin, at);
        setAxis(handle->m_anchorMax, at);
    }
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::SetFromPointer(Point2 pixel) {
    const GameObject* area = gameObject();
    if (RectTransform* h = m_handleRect.get(); h && h->gameObject()->parent())
        area = h->gameObject()->parent();
    else if (RectTransform* f = m_fillRect.get(); f && f->gameObject()->parent())
        area = f->gameObject()->parent();
    const RectTransform::Layout l = RectTransform::Resolve(*area);
    auto inverse = l.toPixels.Inverse();
    if (!inverse) return;
    const Point2 p = inverse->Apply(pixel);
    const bool horizontal = Horizontal(m_direction);
    const float length = horizontal ? l.rect.w : l.rect.h;
    if (!(length > 0.0f)) return;
    float t = ((horizontal ? p.x - l.rect.x : p.y - l.rect.y)) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    if (Reversed(m_direction)) t = 1.0f - t;
    SetNormalizedValue(t);
}

}  // namespace engine::ui
