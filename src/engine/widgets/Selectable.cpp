#include "engine/widgets/Selectable.h"

#include "engine/input/InputSystem.h"
#include "engine/render/text/Utf8.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/TextCaret.h"
#include "engine/widgets/UiContext.h"

#include <algorithm>
#include <cmath>

namespace nk {

// Selectable ------------------------------------------------------------------

void Selectable::Describe(Schema<Selectable>& schema) {
    schema.Field("interactable", &Selectable::_interactable)
        .Field("transition", &Selectable::_transition)
        .Field("normalColor", &Selectable::_normalColor)
        .Field("highlightedColor", &Selectable::_highlightedColor)
        .Field("pressedColor", &Selectable::_pressedColor)
        .Field("disabledColor", &Selectable::_disabledColor)
        .Field("highlightedSprite", &Selectable::_highlightedSprite)
        .Field("pressedSprite", &Selectable::_pressedSprite)
        .Field("disabledSprite", &Selectable::_disabledSprite)
        .Field("targetGraphic", &Selectable::_targetGraphic)
        .Handler("Select", &Selectable::Select)
        .Handler("Deselect", &Selectable::Deselect)
        .Handler("SetInteractable", &Selectable::SetInteractable);
}

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable)
        Deselect();
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetObject());
}

SelectState Selectable::State() const {
    if (!IsInteractable())
        return SelectState::Disabled;
    if (_pressed && _hovered)
        return SelectState::Pressed;
    if (_hovered || IsSelected())
        return SelectState::Highlighted;
    return SelectState::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* graphic = _targetGraphic.Get())
        return graphic;
    return GetComponent<Graphic>();
}

void Selectable::ApplyState() {
    Graphic* graphic = TargetGraphic();
    if (!graphic || _transition == Transition::None)
        return;
    SelectState state = State();
    if (_transition == Transition::ColorTint) {
        const Color tints[] = {_normalColor, _highlightedColor, _pressedColor, _disabledColor};
        graphic->SetTint(tints[int(state)]);
    } else if (auto* image = dynamic_cast<UiImage*>(graphic)) {
        const SpriteRef* sprites[] = {nullptr, &_highlightedSprite, &_pressedSprite, &_disabledSprite};
        const SpriteRef* sprite = sprites[int(state)];
        image->SetOverrideSprite(sprite && *sprite ? *sprite : nullptr);
    }
}

void Selectable::Select() {
    InputSystem* input = InputSystem::Find(GetWorld());
    if (!input || input->Selected() == this) {
        ApplyState();
        return;
    }
    input->Select(this);
    ApplyState();
    if (input->Selected() == this)
        OnSelected();
}

void Selectable::Deselect() {
    InputSystem* input = InputSystem::Find(GetWorld());
    if (input && input->Selected() == this)
        input->Select(nullptr);
    ApplyState();
}

bool Selectable::IsSelected() const {
    InputSystem* input = InputSystem::Find(GetWorld());
    return input && input->Selected() == this;
}

void Selectable::OnDisable() {
    _hovered = _pressed = false;
    Deselect();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    _hovered = true;
    ApplyState();
}

void Selectable::OnPointerExit(const PointerEvent&) {
    _hovered = false;
    ApplyState();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable())
        return;
    _pressed = true;
    Select();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    _pressed = false;
    ApplyState();
}

// Button ------------------------------------------------------------------------

void Button::Describe(Schema<Button>& schema) {
    schema.Field("onClick", &Button::onClick).Handler("Click", &Button::Click);
}

bool Button::Click() {
    if (!IsInteractable())
        return false;
    onClick.Invoke();
    clicked.Raise();
    return true;
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

// Toggle ------------------------------------------------------------------------

void ToggleGroup::Describe(Schema<ToggleGroup>& schema) {
    schema.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> toggles;
    for (Toggle* toggle : GetWorld().FindAll<Toggle>()) {
        if (toggle->Group() == this)
            toggles.push_back(toggle);
    }
    return toggles;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* toggle : Toggles()) {
        if (toggle->IsOn())
            return toggle;
    }
    return nullptr;
}

void ToggleGroup::TurnOffOthers(const Toggle& keep) {
    for (Toggle* toggle : Toggles()) {
        if (toggle != &keep)
            toggle->SetIsOn(false);
    }
}

void Toggle::Describe(Schema<Toggle>& schema) {
    schema.Field("isOn", &Toggle::_isOn)
        .Field("flipOnPress", &Toggle::_flipOnPress)
        .Field("group", &Toggle::_group)
        .Field("graphic", &Toggle::_graphic)
        .Field("onChanged", &Toggle::onChanged)
        .Handler("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::OnCreate() {
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    _group = Ref<ToggleGroup>(group);
    if (group && _isOn)
        group->TurnOffOthers(*this);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on)
        return;
    _isOn = on;
    if (on) {
        if (ToggleGroup* group = _group.Get())
            group->TurnOffOthers(*this);
    }
    ShowGraphic();
    if (!notify)
        return;
    onChanged.Invoke(on ? "true" : "false");
    changed.Raise(on);
}

void Toggle::Flip() {
    if (!IsInteractable())
        return;
    ToggleGroup* group = _group.Get();
    if (_isOn && group && !group->allowSwitchOff)
        return;
    SetIsOn(!_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* graphic = _graphic.Get())
        graphic->SetEnabled(_isOn);
}

void Toggle::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (_flipOnPress)
        Flip();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!_flipOnPress)
        Flip();
}

// Slider ------------------------------------------------------------------------

void Slider::Describe(Schema<Slider>& schema) {
    schema.Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("value", &Slider::_value)
        .Field("wholeNumbers", &Slider::_wholeNumbers)
        .Field("direction", &Slider::_direction)
        .Field("fillRect", &Slider::_fillRect)
        .Field("handleRect", &Slider::_handleRect)
        .Field("onChanged", &Slider::onChanged)
        .Handler("SetValue", &Slider::SetValue);
}

void Slider::OnCreate() {
    _value = Clean(_value);
    UpdateVisuals();
}

float Slider::Clean(float value) const {
    float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    value = std::clamp(value, lo, hi);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    value = Clean(value);
    if (value == _value)
        return;
    _value = value;
    UpdateVisuals();
    if (!notify)
        return;
    onChanged.Invoke(fmt::format("{}", value));
    changed.Raise(value);
}

float Slider::NormalizedValue() const {
    return _maxValue == _minValue ? 0.f : (_value - _minValue) / (_maxValue - _minValue);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(_minValue + (_maxValue - _minValue) * value);
}

void Slider::SetRange(float min, float max) {
    _minValue = min;
    _maxValue = max;
    SetValue(_value);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    SetValue(_value);
}

int Slider::Axis() const {
    return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    float n = std::clamp(NormalizedValue(), 0.f, 1.f);
    int axis = Axis();
    if (RectTransform* fill = _fillRect.Get()) {
        Vec2 min = fill->AnchorMin(), max = fill->AnchorMax();
        min[axis] = Reversed() ? 1 - n : 0;
        max[axis] = Reversed() ? 1 : n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
        min[axis] = max[axis] = Reversed() ? 1 - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::FollowPointer(const PointerEvent& event) {
    if (!IsInteractable())
        return;
    RectTransform* area = GetComponent<RectTransform>();
    if (RectTransform* handle = _handleRect.Get(); handle && handle->GetObject().Parent()) {
        if (auto* parent = handle->GetObject().Parent()->GetComponent<RectTransform>())
            area = parent;
    }
    if (!area)
        return;
    auto local = area->PixelsToLocal(event.screenPosition);
    if (!local)
        return;
    int axis = Axis();
    nk::Rect rect = area->LocalRect();
    float start = axis == 0 ? rect.x : rect.y;
    float length = axis == 0 ? rect.width : rect.height;
    float n = std::clamp(SafeDivide((*local)[axis] - start, length), 0.f, 1.f);
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    FollowPointer(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    FollowPointer(event);
}

// InputField --------------------------------------------------------------------

void InputField::Describe(Schema<InputField>& schema) {
    schema.Field("text", &InputField::_text)
        .Field("characterLimit", &InputField::_characterLimit)
        .Field("textComponent", &InputField::_textComponent)
        .Field("placeholder", &InputField::_placeholder)
        .Field("onChanged", &InputField::onChanged)
        .Field("onSubmit", &InputField::onSubmit)
        .Handler("SetText", &InputField::SetText)
        .Handler("Focus", &InputField::Focus);
}

void InputField::OnCreate() {
    std::u32string text = Decoded();
    Apply(text, false, true);
    _caret = int(Decoded().size());
}

Text* InputField::Label() const {
    if (Text* text = _textComponent.Get())
        return text;
    return GetObject().GetComponentInChildren<Text>(true);
}

std::u32string InputField::Decoded() const {
    return DecodeUtf8(_text);
}

void InputField::Apply(std::u32string_view text, bool notify, bool force) {
    std::u32string kept(text);
    if (_characterLimit > 0 && kept.size() > size_t(_characterLimit))
        kept.resize(size_t(_characterLimit));
    std::string encoded = EncodeUtf8(kept);
    bool different = encoded != _text;
    _text = std::move(encoded);
    _caret = std::clamp(_caret, 0, int(kept.size()));
    if (different || force) {
        if (Text* label = Label())
            label->SetText(_text);
        if (Graphic* placeholder = _placeholder.Get())
            placeholder->SetEnabled(_text.empty());
    }
    if (different && notify) {
        onChanged.Invoke(_text);
        changed.Raise(_text);
    }
}

void InputField::SetText(std::string text) {
    Apply(DecodeUtf8(text), true, true);
    SetCaret(int(Decoded().size()));
}

void InputField::SetTextWithoutNotify(std::string text) {
    Apply(DecodeUtf8(text), false, true);
    SetCaret(int(Decoded().size()));
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = std::max(0, limit);
    Apply(Decoded(), true, false);
}

void InputField::SetCaret(int caret) {
    _caret = std::clamp(caret, 0, int(Decoded().size()));
    RestartBlink();
}

void InputField::RestartBlink() {
    _blinkStart = GetWorld().GetTime().realTime;
}

bool InputField::CaretShown() const {
    if (!IsSelected() || !IsInteractable())
        return false;
    double since = GetWorld().GetTime().realTime - _blinkStart;
    return std::fmod(std::max(since, 0.0), 2 * kBlinkSeconds) < kBlinkSeconds;
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!IsInteractable())
        return;
    std::u32string typed;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c >= 0x20 && c != 0x7f)
            typed.push_back(c);
    }
    std::u32string text = Decoded();
    if (_characterLimit > 0) {
        size_t room = text.size() < size_t(_characterLimit) ? size_t(_characterLimit) - text.size() : 0;
        if (typed.size() > room)
            typed.resize(room);
    }
    RestartBlink();
    if (typed.empty())
        return;
    size_t at = size_t(std::clamp(_caret, 0, int(text.size())));
    text.insert(at, typed);
    _caret = int(at + typed.size());
    Apply(text, true, false);
}

void InputField::OnEditKey(Key key) {
    if (!IsInteractable())
        return;
    std::u32string text = Decoded();
    int size = int(text.size());
    _caret = std::clamp(_caret, 0, size);
    RestartBlink();
    switch (key) {
        case Key::Backspace:
            if (_caret > 0) {
                text.erase(size_t(_caret - 1), 1);
                --_caret;
                Apply(text, true, false);
            }
            break;
        case Key::Delete:
            if (_caret < size) {
                text.erase(size_t(_caret), 1);
                Apply(text, true, false);
            }
            break;
        case Key::Left:
            _caret = std::max(0, _caret - 1);
            break;
        case Key::Right:
            _caret = std::min(size, _caret + 1);
            break;
        case Key::Home:
            _caret = 0;
            break;
        case Key::End:
            _caret = size;
            break;
        default:
            break;
    }
}

void InputField::OnSubmit() {
    if (!IsInteractable())
        return;
    onSubmit.Invoke(_text);
    submitted.Raise(_text);
}

void InputField::OnSelected() {
    EnsureCaret();
    SetCaret(int(Decoded().size()));
}

void InputField::EnsureCaret() {
    Text* label = Label();
    if (!label)
        return;
    Object& object = label->GetObject();
    InputCaret* caret = object.GetComponent<InputCaret>();
    if (!caret)
        caret = object.AddComponent<InputCaret>();
    caret->SetField(this);
}

std::optional<int> InputField::CaretAt(Vec2 pixel) const {
    Text* label = Label();
    RectTransform* rect = label ? label->GetRect() : nullptr;
    const FontLibrary* fonts = UiContext::Of(GetWorld()).fonts;
    std::optional<Vec2> local = rect ? rect->PixelsToLocal(pixel) : std::nullopt;
    if (!fonts || !local)
        return std::nullopt;
    nk::Rect box = rect->LocalRect();
    if (local->x < box.x || local->x > box.x + box.width)
        return std::nullopt;
    std::vector<CaretPlace> places = CaretPlaces(*fonts, label->Layout(), Decoded());
    int nearest = NearestCaretPlace(places, {local->x - box.x, box.y + box.height - local->y});
    return nearest < 0 ? std::nullopt : std::optional(nearest);
}

void InputField::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable())
        return;
    if (std::optional<int> caret = CaretAt(event.screenPosition))
        SetCaret(*caret);
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (IsInteractable())
        Focus();
}

// InputCaret --------------------------------------------------------------------

void InputCaret::Describe(Schema<InputCaret>& schema) {
    schema.Field("field", &InputCaret::_field);
}

void InputCaret::DrawGraphic(UiDrawContext& context) {
    InputField* field = _field.Get();
    Text* label = GetComponent<Text>();
    RectTransform* rect = GetRect();
    const FontLibrary* fonts = context.ui.fonts;
    if (!field || !label || !rect || !fonts || !field->CaretShown())
        return;
    std::vector<CaretPlace> places = CaretPlaces(*fonts, label->Layout(), DecodeUtf8(label->GetText()));
    if (places.empty())
        return;
    const CaretPlace& place = places[size_t(std::clamp(field->Caret(), 0, int(places.size()) - 1))];
    Color color = label->GetColor() * label->Tint() * DrawColor(context);
    if (color.a <= 0)
        return;
    nk::Rect local = rect->LocalRect();
    float top = local.y + local.height;
    nk::Rect bar{local.x + place.x - kWidth / 2, top - place.bottom, kWidth, place.bottom - place.top};
    static const Sprite blank{};
    MeshStyle style;
    style.color = color;
    context.builder.SetState(0, nullptr, context.builder.CurrentClip());
    AddSimpleMesh(context.builder, blank, bar, context.localToPixels, style);
}

}  // namespace nk
