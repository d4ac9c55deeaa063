#pragma once

#include "engine/widgets/Selectable.h"

namespace nk {

enum class ScrollbarDirection : uint8_t { Vertical, Horizontal };
template <>
struct EnumNames<ScrollbarDirection> {
    static constexpr std::pair<std::string_view, ScrollbarDirection> values[] = {
        {"vertical", ScrollbarDirection::Vertical}, {"horizontal", ScrollbarDirection::Horizontal}};
};

/// A handle in a track that shows and sets a position: `value` 0..1 puts the handle
/// at the bottom (vertical) or left (horizontal) end up to the other, and `size`
/// 0..1 is the handle's length as a part of the track. The track is the handle's
/// parent rectangle (else the bar's own); the bar sets the handle's anchors along
/// its direction and leaves its offsets alone, so a size delta insets it.
///
/// Dragging the handle moves it with the pointer; pressing on the track outside it
/// brings its middle to the pointer, and the drag goes on from there. Setting the
/// value from code raises the change event as well (unless WithoutNotify). A
/// ScrollArea that names the bar keeps its size and value in step with its content.
class Scrollbar final : public Selectable {
public:
    CallList onChanged;
    Event<float> changed;

    float Value() const { return _value; }
    /// Clamped to 0..1; raises `changed` if it moved.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return _size; }
    /// Clamped to 0..1.
    void SetSize(float size);
    ScrollbarDirection Direction() const { return _direction; }
    void SetDirection(ScrollbarDirection direction);
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* handle);

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    static void Describe(Schema<Scrollbar>& schema);

protected:
    void OnCreate() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    int Axis() const { return _direction == ScrollbarDirection::Vertical ? 1 : 0; }
    RectTransform* Track() const;
    /// The pointer's place along the track, 0 at the value-0 end and 1 at the other.
    std::optional<float> AlongTrack(Vec2 pixel) const;
    /// Moves the handle so that its middle is at `centre` (a part of the track).
    void CentreHandleAt(float centre);

    float _value = 0;
    float _size = 0.2f;
    ScrollbarDirection _direction = ScrollbarDirection::Vertical;
    Ref<RectTransform> _handleRect;
    float _grab = 0;  // from the handle's middle to where it was taken, a part of the track
};

}  // namespace nk
