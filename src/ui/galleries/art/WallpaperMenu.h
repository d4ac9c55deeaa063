#pragma once

#include "engine/motion/Tween.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "ui/menus/BaseMenu.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class CanvasGroup;
class Object;
class Outline;
class Text;
class UiImage;

/// The wallpaper gallery of the bonus content: thumbnails, one preview that cross-fades
/// to the chosen wallpaper, and a save button per offered resolution that copies the
/// wallpaper's picture to the player's desktop folder and flashes "saved". Opened by
/// the bonus map's "OnWallpaperBtn"; it leaves with "OnComplete".
///
/// A wallpaper is named by its sprite's file name: its pictures are the JPEG files
/// "CE/Wallpapers/<name>_<resolution>.jpg" of the data folder, and the copy on the
/// desktop has the same file name. A copy is made whole under that exact name or not at
/// all: an existing file of that name is never touched. Only a copy that is on the
/// desktop afterwards is confirmed; a failed one is logged as an error naming the file.
class WallpaperMenu final : public TMBaseMenu {
public:
    static constexpr float kFadeSeconds = 1.0f;
    /// Seconds of game time the confirmation takes to fade out.
    static constexpr double kConfirmationSeconds = 2.0;
    static constexpr std::string_view kWallpaperFolder = "CE/Wallpapers/";

    /// The "saved" confirmation, transparent until a copy is made.
    Ref<CanvasGroup> _confrimation;
    /// The confirmation's text outlines, faded with it.
    std::vector<Ref<Text>> _confirmationOutlines;
    Ref<UiImage> _previewImage;
    Ref<Outline> _previewOutline;
    /// The wallpaper in the preview; the preview's own sprite when unset.
    SpriteRef _current;

    const SpriteRef& Current() const { return _current; }
    /// The data folder's name of the wallpaper's picture at `resolution`.
    static std::string WallpaperFile(const SpriteRef& wallpaper, std::string_view resolution);

    void OnMenuStart() override;
    /// Sends "OnComplete".
    void OnComplete() override;
    /// Same as OnCloseBtn.
    void OnExitButton() override;

    /// A thumbnail: its image's sprite becomes the wallpaper, and the preview cross-fades to it.
    void OnWallpaperButton(Object* image);
    /// A save button with its resolution text ("1920x1080"): copies the picture to the
    /// desktop, never over a file of that name, and flashes the confirmation when a file
    /// of that name is on the desktop afterwards. Returns where a new copy went; nothing
    /// when no copy was made (each reason is logged as an error).
    std::optional<std::filesystem::path> Save(const std::string& resolution);
    void OnSaveBtn(std::string resolution) { Save(resolution); }
    /// "OnComplete" at once, then the fade-out; nothing while a screen changes.
    void OnCloseBtn();

    // The fades' steps, by their names.
    void ChangeAlphaImage(float value);
    void _ChangeImage();
    void _ChangeImageEnd();
    /// The confirmation's alpha, and its outlines'.
    void UpdateConfirmation(float value);

    static void Describe(Schema<WallpaperMenu>& schema);

protected:
    void OnUpdate() override;

private:
    void CrossFade();
    void ShowConfirmation();
    TweenId FadeImage(float from, float to, void (WallpaperMenu::*done)());

    TweenId _imageFade = 0;
    TweenId _confirmationFade = 0;
};

}  // namespace nk
