#pragma once

#include "engine/input/PointerHandler.h"
#include "engine/render/RenderAssets.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/SceneCall.h"
#include "engine/widgets/Text.h"

namespace nk {

enum class Transition : uint8_t { None, ColorTint, SpriteSwap };
enum class SelectState : uint8_t { Normal, Highlighted, Pressed, Disabled };

template <>
struct EnumNames<Transition> {
    static constexpr std::pair<std::string_view, Transition> values[] = {
        {"none", Transition::None}, {"color", Transition::ColorTint}, {"sprite", Transition::SpriteSwap}};
};

/// The base of widgets the player operates: buttons, toggles, sliders, fields.
/// It follows the pointer (hovered, pressed) and the selection of the world's
/// InputSystem, and shows its state on its target graphic (by default the
/// object's first graphic) with a colour tint or a state sprite.
///
/// Interactable means: its own flag is on, it is active and enabled, and no canvas
/// group above it says otherwise. Pointer events still arrive when it is not; the
/// subclasses ignore them then.
class Selectable : public Component, public PointerHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    SelectState State() const;
    bool IsHovered() const { return _hovered; }
    bool IsPressed() const { return _pressed; }

    /// Makes this the world's selected widget (nothing without an InputSystem).
    void Select();
    /// Clears the world's selection if it is this widget.
    void Deselect();
    bool IsSelected() const;

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = Ref<Graphic>(graphic); }
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition transition) { _transition = transition; }
    /// The sprites a sprite transition shows while hovered and while pressed.
    void SetHighlightedSprite(SpriteRef sprite) { _highlightedSprite = std::move(sprite); }
    void SetPressedSprite(SpriteRef sprite) { _pressedSprite = std::move(sprite); }
    /// Applies the current state to the target graphic now.
    void ApplyState();

    /// Return pressed while selected.
    virtual void OnSubmit() {}
    /// Whether typed text and editing keys go to this widget while it is selected.
    virtual bool TakesTextInput() const { return false; }
    virtual void OnTextInput(std::string_view /*utf8*/) {}
    virtual void OnEditKey(Key /*key*/) {}
    /// Told when it becomes the selected widget (by the pointer, Tab or code).
    virtual void OnSelected() {}
    /// Told when the selection moves away from it.
    virtual void OnDeselected() {}

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    static void Describe(Schema<Selectable>& schema);

protected:
    void OnEnable() override { ApplyState(); }
    void OnDisable() override;
    void OnUpdate() override { ApplyState(); }

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    Color _normalColor = Color::White();
    Color _highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    SpriteRef _highlightedSprite, _pressedSprite, _disabledSprite;
    Ref<Graphic> _targetGraphic;
    bool _hovered = false;
    bool _pressed = false;
};

/// A push button. A click (press and release over it), Return while it is
/// selected, or Click() from code runs its data-bound calls and raises `clicked`.
class Button final : public Selectable {
public:
    CallList onClick;
    Event<> clicked;

    /// Clicks as the player would; false (and nothing happens) when not interactable.
    bool Click();
    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override { Click(); }

    static void Describe(Schema<Button>& schema);
};

class Toggle;

/// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;

    /// The active toggles that name this group.
    std::vector<Toggle*> Toggles() const;
    Toggle* ActiveToggle() const;
    void TurnOffOthers(const Toggle& keep);

    static void Describe(Schema<ToggleGroup>& schema);
};

/// An on/off switch. It flips on press when `flipOnPress`, else on click; setting
/// it from code raises the change event as well (unless WithoutNotify). Its
/// `graphic` (a check mark) shows while on.
class Toggle final : public Selectable {
public:
    CallList onChanged;
    Event<bool> changed;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);
    bool FlipsOnPress() const { return _flipOnPress; }
    void SetFlipOnPress(bool flip) { _flipOnPress = flip; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override { Flip(); }

    static void Describe(Schema<Toggle>& schema);

protected:
    void OnCreate() override;

private:
    void Flip();
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool _isOn = false;
    bool _flipOnPress = false;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
};

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <>
struct EnumNames<SliderDirection> {
    static constexpr std::pair<std::string_view, SliderDirection> values[] = {
        {"leftToRight", SliderDirection::LeftToRight},
        {"rightToLeft", SliderDirection::RightToLeft},
        {"bottomToTop", SliderDirection::BottomToTop},
        {"topToBottom", SliderDirection::TopToBottom}};
};

/// A value between min and max set by dragging along the widget. The fill rectangle
/// grows from the start to the value, the handle sits at the value (both by their
/// anchors). Setting the value from code raises the change event as well.
class Slider final : public Selectable {
public:
    CallList onChanged;
    Event<float> changed;

    float Value() const { return _value; }
    /// Clamped to the range and rounded when whole numbers; raises `changed` if it moved.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    static void Describe(Schema<Slider>& schema);

protected:
    void OnCreate() override;

private:
    float Clean(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FollowPointer(const PointerEvent& event);
    int Axis() const;
    bool Reversed() const;

    float _minValue = 0, _maxValue = 1, _value = 0;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Ref<RectTransform> _fillRect, _handleRect;
};

/// A one-line text entry. While selected it takes typed text and the editing keys
/// (Backspace, Delete, Left, Right, Home, End); Return submits. The caret counts
/// code points. Setting the text rewrites the label even when it is unchanged, and
/// raises `changed` when it differs; typing raises it too.
///
/// Gaining the selection (Tab, Focus(), a click) puts the caret at the end; a press
/// inside the label puts it at the nearest character boundary. While selected the
/// caret shows as a thin bar in the label's colour (an InputCaret on the label's
/// object), blinking on real time and held steady for a moment after each edit or move.
class InputField final : public Selectable {
public:
    static constexpr double kBlinkSeconds = 0.53;  // the caret is on this long, then off as long

    CallList onChanged, onSubmit;
    Event<const std::string&> changed;
    Event<const std::string&> submitted;

    const std::string& GetText() const { return _text; }
    /// Also puts the caret at the end.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    /// 0 is no limit; counted in code points.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    int Caret() const { return _caret; }
    /// Clamped to the text; restarts the blink.
    void SetCaret(int caret);
    bool IsFocused() const { return IsSelected(); }
    void Focus() { Select(); }
    Text* Label() const;
    /// Whether the caret bar is to be drawn now: selected, interactable, and in the on half of the blink.
    bool CaretShown() const;

    bool TakesTextInput() const override { return true; }
    void OnTextInput(std::string_view utf8) override;
    void OnEditKey(Key key) override;
    void OnSubmit() override;
    void OnSelected() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    static void Describe(Schema<InputField>& schema);

protected:
    void OnCreate() override;

private:
    std::u32string Decoded() const;
    /// Takes new contents: trims to the limit, rewrites the label, raises when changed.
    void Apply(std::u32string_view text, bool notify, bool force);
    void RestartBlink();
    /// Gives the label an InputCaret that draws for this field, unless it has one.
    void EnsureCaret();
    /// The boundary nearest to a pointer inside the label; nothing outside it or without a layout.
    std::optional<int> CaretAt(Vec2 pixel) const;

    std::string _text;
    int _characterLimit = 0;
    int _caret = 0;
    double _blinkStart = 0;  // real time of the last edit or move
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
};

/// The caret bar of an InputField, drawn over the label it sits beside. The field
/// adds it to its label's object when first selected; it draws nothing while the
/// field hides the caret.
class InputCaret final : public Graphic {
public:
    static constexpr float kWidth = 2;  // canvas units

    InputCaret() { _raycastTarget = false; }

    InputField* Field() const { return _field.Get(); }
    void SetField(InputField* field) { _field = Ref<InputField>(field); }

    void DrawGraphic(UiDrawContext& context) override;

    static void Describe(Schema<InputCaret>& schema);

private:
    Ref<InputField> _field;
};

}  // namespace nk
