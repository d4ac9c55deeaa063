#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <string>
#include <vector>

namespace nk {

class Text;
class UiImage;

/// Keeps a UI text showing the current language's text of its key. Without an
/// authored key it takes the text it finds (trimmed, without a leading "#") as the key.
class TranslatingObject final : public Component {
public:
    /// Sets the text to the current text of the key ("!" and the key when missing).
    void Translate();

    static void Describe(Schema<TranslatingObject>& schema);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::string _key;
    Ref<Text> _text;
};

/// Keeps a UI image showing the current language's picture "Sprites/Objects/i18n/" +
/// culture + "/" + its key (the object's name when the key is empty).
class TranslatingImage final : public Component {
public:
    void Translate();

    static void Describe(Schema<TranslatingImage>& schema);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Ref<UiImage> _image;
    std::string _key;
};

/// Shows, on a UI image, the sprite authored for the current culture.
class LangImage final : public Component {
public:
    struct LangImageBinding {
        std::string id;      // culture name
        std::string sprite;  // sprite path

        static void Describe(Schema<LangImageBinding>& schema);
    };

    /// Sets the first matching binding's sprite; without one, logs an error and keeps the image.
    void Apply();

    static void Describe(Schema<LangImage>& schema);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<UiImage> _image;
    std::vector<LangImageBinding> _bindings;
};

/// Keeps a UI text in the current language's font.
class FontLangChanger final : public Component {
public:
    Ref<Text> text;

    void Apply();

    static void Describe(Schema<FontLangChanger>& schema);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

/// A language button. One press changes the language once: every language button
/// is blocked from the press until the language menu has shown again, or until a
/// change fails.
class ChangeLangButton final : public Component {
public:
    static inline bool blockedButtons = false;

    /// Changes to the culture `target` unless the buttons are blocked. A failed change
    /// is logged, keeps the language as it was and unblocks the buttons.
    void ChangeLanguage(std::string target);

    static void Describe(Schema<ChangeLangButton>& schema);
};

}  // namespace nk
