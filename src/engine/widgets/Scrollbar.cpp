#include "engine/widgets/Scrollbar.h"

#include <algorithm>

namespace nk {

void Scrollbar::Describe(Schema<Scrollbar>& schema) {
    schema.Field("value", &Scrollbar::_value)
        .Field("size", &Scrollbar::_size)
        .Field("direction", &Scrollbar::_direction)
        .Field("handleRect", &Scrollbar::_handleRect)
        .Field("onChanged", &Scrollbar::onChanged)
        .Handler("SetValue", &Scrollbar::SetValue);
}

void Scrollbar::OnCreate() {
    _value = std::clamp(_value, 0.f, 1.f);
    _size = std::clamp(_size, 0.f, 1.f);
    UpdateVisuals();
}

void Scrollbar::SetValue(float value) {
    Set(value, true);
}
void Scrollbar::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Scrollbar::Set(float value, bool notify) {
    value = std::clamp(value, 0.f, 1.f);
    if (value == _value)
        return;
    _value = value;
    UpdateVisuals();
    if (!notify)
        return;
    onChanged.Invoke(fmt::format("{}", value));
    changed.Raise(value);
}

void Scrollbar::SetSize(float size) {
    size = std::clamp(size, 0.f, 1.f);
    if (size == _size)
        return;
    _size = size;
    UpdateVisuals();
}

void Scrollbar::SetDirection(ScrollbarDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    _handleRect = Ref<RectTransform>(handle);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = _handleRect.Get();
    if (!handle)
        return;
    int axis = Axis();
    Vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
    min[axis] = _value * (1 - _size);
    max[axis] = min[axis] + _size;
    handle->SetAnchors(min, max);
}

RectTransform* Scrollbar::Track() const {
    if (RectTransform* handle = _handleRect.Get(); handle && handle->GetObject().Parent()) {
        if (auto* parent = handle->GetObject().Parent()->GetComponent<RectTransform>())
            return parent;
    }
    return GetComponent<RectTransform>();
}

std::optional<float> Scrollbar::AlongTrack(Vec2 pixel) const {
    RectTransform* track = Track();
    std::optional<Vec2> local = track ? track->PixelsToLocal(pixel) : std::nullopt;
    if (!local)
        return std::nullopt;
    int axis = Axis();
    nk::Rect rect = track->LocalRect();
    float start = axis == 0 ? rect.x : rect.y;
    float length = axis == 0 ? rect.width : rect.height;
    return SafeDivide((*local)[axis] - start, length);
}

void Scrollbar::CentreHandleAt(float centre) {
    float room = 1 - _size;
    if (room <= 0)
        return;
    SetValue((centre - _size / 2) / room);
}

void Scrollbar::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    std::optional<float> at = AlongTrack(event.screenPosition);
    if (!IsInteractable() || !at)
        return;
    float start = _value * (1 - _size);
    bool onHandle = *at >= start && *at <= start + _size;
    _grab = onHandle ? *at - (start + _size / 2) : 0.f;
    if (!onHandle)
        CentreHandleAt(*at);
}

void Scrollbar::OnDrag(const PointerEvent& event) {
    std::optional<float> at = AlongTrack(event.screenPosition);
    if (IsInteractable() && at)
        CentreHandleAt(*at - _grab);
}

}  // namespace nk
