/*
 * Keeps texts, images and fonts in step with the current language, and lets a button change it.
 * The display components share one pattern: they take the widget from their own object when none
 * was authored, apply the current language once, then subscribe to LangManager::OnChangeLanguageEv
 * so that a change applies it again. OnDestroy drops the subscriptions by owner. The apply methods
 * ask LangManager::Instance() afresh each time and do nothing when it or the widget is null.
 */
#include "framework/language/LangComponents.h"

#include "framework/language/LangManager.h"

#include "engine/base/Log.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

#include <exception>

namespace nk {

namespace {

constexpr std::string_view kImageFolder = "Sprites/Objects/i18n/";

// Text made only of blanks gives an empty string, which OnStart then treats as having no key.
std::string Trimmed(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) {
        return {};
    }
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

// The sprite at `path`, or null when the engine draws nothing.
SpriteRef SpriteAt(const World& world, std::string_view path) {
    RenderAssets* assets = world.GetService<RenderAssets>();
    return assets ? assets->Sprites().Get(path) : SpriteRef();
}

}  // namespace

// TranslatingObject.

void TranslatingObject::Describe(Schema<TranslatingObject>& schema) {
    schema.Field("key", &TranslatingObject::_key).Field("text", &TranslatingObject::_text);
}

void TranslatingObject::OnStart() {
    if (!_text) {
        _text = Ref<Text>(GetComponent<Text>());
    }
    // The key has to be taken before Translate runs, because Translate overwrites the text it
    // comes from. For example, " #play" gives the key "play"; only one mark is removed, so "##a"
    // gives "#a".
    if (_key.empty() && _text) {
        _key = Trimmed(_text->GetText());
        if (!_key.empty() && _key.front() == '#') {
            _key.erase(0, 1);
        }
    }
    // With no key there is nothing to look up, so the component stays unsubscribed and the text
    // keeps what it shows.
    if (_key.empty()) {
        return;
    }
    Translate();
    LangManager::OnChangeLanguageEv.Subscribe(this, &TranslatingObject::Translate);
}

void TranslatingObject::OnEnable() {
    // Before OnStart has run, the key may still be empty and the text unresolved, so the first
    // translation is left to OnStart.
    if (IsStarted() && _text) {
        Translate();
    }
}

void TranslatingObject::OnDestroy() {
    LangManager::OnChangeLanguageEv.UnsubscribeAll(this);
}

void TranslatingObject::Translate() {
    Text* text = _text.Get();
    const LangManager* lang = LangManager::Instance();
    if (text != nullptr && lang != nullptr && !_key.empty()) {
        text->SetText((*lang)[std::string_view(_key)]);
    }
}

// TranslatingImage.

void TranslatingImage::Describe(Schema<TranslatingImage>& schema) {
    schema.Field("image", &TranslatingImage::_image).Field("key", &TranslatingImage::_key);
}

void TranslatingImage::OnStart() {
    if (!_image) {
        _image = Ref<UiImage>(GetComponent<UiImage>());
    }
    Translate();
    LangManager::OnChangeLanguageEv.Subscribe(this, &TranslatingImage::Translate);
}

void TranslatingImage::OnEnable() {
    if (IsStarted()) {
        Translate();
    }
}

void TranslatingImage::OnDestroy() {
    LangManager::OnChangeLanguageEv.UnsubscribeAll(this);
}

void TranslatingImage::Translate() {
    UiImage* image = _image.Get();
    const LangManager* lang = LangManager::Instance();
    if (image == nullptr || lang == nullptr) {
        return;
    }
    // An object named "Logo" with an empty key asks for "Sprites/Objects/i18n/ja-JP/Logo" while
    // the language is ja-JP.
    const std::string& name = _key.empty() ? GetObject().Name() : _key;
    // When no sprite comes back, the image keeps the picture it had.
    if (SpriteRef sprite =
            SpriteAt(GetWorld(), std::string(kImageFolder) + lang->CurrentLanguage() + "/" + name)) {
        image->SetSprite(std::move(sprite));
    }
}

// LangImage.

void LangImage::LangImageBinding::Describe(Schema<LangImageBinding>& schema) {
    schema.Field("id", &LangImageBinding::id).Field("sprite", &LangImageBinding::sprite);
}

void LangImage::Describe(Schema<LangImage>& schema) {
    schema.Field("image", &LangImage::_image).Field("bindings", &LangImage::_bindings);
}

void LangImage::OnCreate() {
    if (!_image) {
        _image = Ref<UiImage>(GetComponent<UiImage>());
    }
    Apply();
    LangManager::OnChangeLanguageEv.Subscribe(this, &LangImage::Apply);
}

void LangImage::OnDestroy() {
    LangManager::OnChangeLanguageEv.UnsubscribeAll(this);
}

void LangImage::Apply() {
    UiImage* image = _image.Get();
    const LangManager* lang = LangManager::Instance();
    if (image == nullptr || lang == nullptr) {
        return;
    }
    for (const LangImageBinding& binding : _bindings) {
        if (binding.id == lang->CurrentLanguage()) {
            // The first matching id ends the search even when its sprite can't be found; the image
            // then keeps its picture, and the error below is only for a language with no binding.
            if (SpriteRef sprite = SpriteAt(GetWorld(), binding.sprite)) {
                image->SetSprite(std::move(sprite));
            }
            return;
        }
    }
    Log::Error("LangImage on '{}' has no picture for {}", GetObject().Name(), lang->CurrentLanguage());
}

// FontLangChanger.

void FontLangChanger::Describe(Schema<FontLangChanger>& schema) {
    schema.Field("text", &FontLangChanger::text);
}

void FontLangChanger::OnCreate() {
    if (!text) {
        text = Ref<Text>(GetComponent<Text>());
    }
    Apply();
    LangManager::OnChangeLanguageEv.Subscribe(this, &FontLangChanger::Apply);
}

void FontLangChanger::OnDestroy() {
    LangManager::OnChangeLanguageEv.UnsubscribeAll(this);
}

void FontLangChanger::Apply() {
    Text* label = text.Get();
    const LangManager* lang = LangManager::Instance();
    // Comparing first avoids setting a font the label already has.
    if (label != nullptr && lang != nullptr && label->Font() != lang->CurrentFont()) {
        label->SetFont(lang->CurrentFont());
    }
}

// ChangeLangButton.

void ChangeLangButton::Describe(Schema<ChangeLangButton>& schema) {
    schema.Handler("ChangeLanguage", &ChangeLangButton::ChangeLanguage);
}

void ChangeLangButton::ChangeLanguage(std::string target) {
    if (blockedButtons) {
        return;
    }
    // The flag is static, so this blocks all the language buttons together. It stays set after a
    // change that worked, and LangMenu::OnShowComplete clears it.
    blockedButtons = true;
    try {
        if (LangManager* lang = LangManager::Instance()) {
            lang->ChangeLanguage(target);
        }
    } catch (const std::exception& error) {
        // An unsupported culture arrives here as std::invalid_argument, thrown before the manager
        // has altered anything, so the press can be taken back and another one allowed.
        Log::Error("LANG could not change to {}: {}", target, error.what());
        blockedButtons = false;
    }
}

}  // namespace nk
