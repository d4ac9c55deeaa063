/*
 * Lets the player pick a wallpaper, previews it with a cross-fade and copies its image file to the
 * desktop. _current ties the parts together: a thumbnail tap sets it, the cross-fade brings it
 * into the preview, and Save derives the file name from it. Save checks each stage in turn and
 * gives up with a log entry when the wallpaper, its source file or the desktop folder is missing.
 * A file present on the desktop afterwards starts the confirmation, which fades out by itself.
 */
#include "ui/galleries/art/WallpaperMenu.h"

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/storage/UserFolders.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Outline.h"
#include "engine/widgets/Text.h"
#include "ui/galleries/art/PictureFade.h"

namespace nk {

void WallpaperMenu::Describe(Schema<WallpaperMenu>& schema) {
    // _current is a described field, so it can already hold a wallpaper before the menu first
    // starts.
    schema.Field("_confrimation", &WallpaperMenu::_confrimation)
        .Field("_confirmationOutlines", &WallpaperMenu::_confirmationOutlines)
        .Field("_previewImage", &WallpaperMenu::_previewImage)
        .Field("_previewOutline", &WallpaperMenu::_previewOutline)
        .Field("_current", &WallpaperMenu::_current);
    schema.Handler("OnWallpaperButton", &WallpaperMenu::OnWallpaperButton)
        .Handler("OnSaveBtn", &WallpaperMenu::OnSaveBtn)
        .Handler("OnCloseBtn", &WallpaperMenu::OnCloseBtn)
        .Handler("ChangeAlphaImage", &WallpaperMenu::ChangeAlphaImage)
        .Handler("_ChangeImage", &WallpaperMenu::_ChangeImage)
        .Handler("_ChangeImageEnd", &WallpaperMenu::_ChangeImageEnd)
        .Handler("UpdateConfirmation", &WallpaperMenu::UpdateConfirmation);
}

std::string WallpaperMenu::WallpaperFile(const SpriteRef& wallpaper, std::string_view resolution) {
    if (!wallpaper)
        return {};
    // A sprite named "CE/Wallpapers/lot" with resolution "1920x1080" gives the wallpaper folder
    // followed by "lot_1920x1080.jpg". Without a sprite the result is empty, which Save takes to
    // mean that nothing is chosen.
    return std::string(kWallpaperFolder) + picture_fade::BaseName(wallpaper->name) + "_" +
           std::string(resolution) + ".jpg";
}

void WallpaperMenu::OnMenuStart() {
    BaseMenu::OnMenuStart();
    // Falls back to the picture already in the preview, so saving works before any thumbnail has
    // been tapped. A choice already held is kept.
    if (!_current) {
        if (UiImage* preview = _previewImage.Get())
            _current = preview->GetSprite();
    }
    // The old fade has to stop before the alpha is set to 0, or its next step would make the
    // confirmation visible again.
    Tween::Stop(_confirmationFade);
    _confirmationFade = 0;
    UpdateConfirmation(0);
    Show(kFadeSeconds);
}

void WallpaperMenu::OnComplete() {
    SendMenuEvent("OnComplete");
}

void WallpaperMenu::OnExitButton() {
    OnCloseBtn();
}

void WallpaperMenu::OnUpdate() {
    BaseMenu::OnUpdate();
    if (EscapeFor("WallpaperMenu"))
        OnCloseBtn();
}

void WallpaperMenu::OnWallpaperButton(Object* image) {
    // The choice is taken from the tapped object's own image, so no index or table links
    // thumbnails to wallpapers. The sprite's name must therefore match the file to be saved.
    UiImage* thumbnail = image ? image->GetComponent<UiImage>() : nullptr;
    if (!thumbnail || !thumbnail->GetSprite())
        return;
    _current = thumbnail->GetSprite();
    CrossFade();
}

// The returned path means that this call made a new copy. An empty result is not always a failure:
// when the name was already taken, the confirmation is shown but nullopt is returned.
std::optional<std::filesystem::path> WallpaperMenu::Save(const std::string& resolution) {
    std::string asset = WallpaperFile(_current, resolution);
    if (asset.empty()) {
        Log::Error("wallpaper at {} not saved: no wallpaper is chosen", resolution);
        return std::nullopt;
    }
    const AssetFolder* data = GetWorld().GetService<const AssetFolder>();
    // A missing data folder service and an asset that does not resolve both end up as an empty
    // source, and so share one log message.
    std::optional<std::filesystem::path> source = data ? data->Resolve(asset) : std::nullopt;
    if (!source) {
        Log::Error("wallpaper '{}' not saved: it is not a file of the data folder", asset);
        return std::nullopt;
    }
    const UserFolders* folders = GetWorld().GetService<const UserFolders>();
    if (!folders || folders->Desktop().empty()) {
        Log::Error("wallpaper '{}' not saved: this system has no desktop folder", asset);
        return std::nullopt;
    }
    std::string fileName = source->filename().string();
    std::optional<std::filesystem::path> copy = CopyExclusive(*source, folders->Desktop(), fileName);
    // A name already taken keeps its file and is logged by the copy; the wallpaper the
    // player asked for is on the desktop all the same, so that is confirmed too. Only a
    // copy that left no file behind is not.
    const std::filesystem::path onDesktop = folders->Desktop() / fileName;
    std::error_code ignored;
    // The error_code overload doesn't throw on a file system error; it returns false, which counts
    // here as no file on the desktop.
    if (!std::filesystem::is_regular_file(onDesktop, ignored))
        return std::nullopt;
    if (copy)
        Log::Info("wallpaper saved to {}", copy->string());
    ShowConfirmation();
    return copy;
}

void WallpaperMenu::OnCloseBtn() {
    if (_changingState)
        return;
    // Set before the event goes out, so a second press or Escape during the hide does not send
    // "OnComplete" again. Here the event is sent before the hide starts, unlike in ConceptMenu,
    // where it follows the fade.
    _changingState = true;
    OnComplete();
    Hide(kFadeSeconds);
}

void WallpaperMenu::CrossFade() {
    // _current has already changed while the old picture is still fading out, so a save made at
    // that moment takes the new wallpaper.
    Tween::Stop(_imageFade);
    _imageFade = FadeImage(1, 0, &WallpaperMenu::_ChangeImage);
}

void WallpaperMenu::ChangeAlphaImage(float value) {
    picture_fade::SetAlpha(_previewImage.Get(), _previewOutline.Get(), value);
}

void WallpaperMenu::_ChangeImage() {
    if (UiImage* image = _previewImage.Get()) {
        // Tapping again during the fade-out restarts it from alpha 1, and the sprite is read only
        // here, so the last tap decides what appears.
        image->SetSprite(_current);
        image->SetColor(Color::White().WithAlpha(0));
    }
    _imageFade = FadeImage(0, 1, &WallpaperMenu::_ChangeImageEnd);
}

void WallpaperMenu::_ChangeImageEnd() {
    _imageFade = 0;
    if (UiImage* image = _previewImage.Get())
        image->SetColor(Color::White());
}

void WallpaperMenu::UpdateConfirmation(float value) {
    if (CanvasGroup* group = _confrimation.Get())
        group->alpha = value;
    for (const Ref<Text>& outline : _confirmationOutlines) {
        // SetOutline takes colour and width together, so the current width is passed back to
        // change the alpha alone.
        if (Text* text = outline.Get())
            text->SetOutline(text->OutlineColor().WithAlpha(value), text->OutlineWidth());
    }
}

void WallpaperMenu::ShowConfirmation() {
    // Saving again during the fade restarts the confirmation at full alpha. It follows scaled
    // time, while the picture fades run on real time.
    Tween::Stop(_confirmationFade);
    Ref<WallpaperMenu> self(this);
    _confirmationFade =
        Tween::Value(GetObject(), 1, 0,
                     [self](float value) {
                         if (WallpaperMenu* menu = self.Get())
                             menu->UpdateConfirmation(value);
                     },
                     {.duration = kConfirmationSeconds, .ease = Ease::InOutCirc, .time = TimeKind::Scaled});
}

// done is called without a null check, unlike in ConceptMenu's FadeValue, so a caller must pass a
// method. The halves chain through it: _ChangeImage starts the second fade and _ChangeImageEnd
// clears the id.
TweenId WallpaperMenu::FadeImage(float from, float to, void (WallpaperMenu::*done)()) {
    Ref<WallpaperMenu> self(this);
    return Tween::Value(
        GetObject(), from, to,
        [self](float value) {
            if (WallpaperMenu* menu = self.Get())
                menu->ChangeAlphaImage(value);
        },
        {.duration = picture_fade::kHalfSeconds, .time = TimeKind::Real, .onComplete = [self, done] {
             if (WallpaperMenu* menu = self.Get())
                 (menu->*done)();
         }});
}

}  // namespace nk
