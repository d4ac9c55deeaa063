/*
 * Runs a chain of timed steps over a list of pictures: ShowNext starts the load and the fade-in,
 * whose completion schedules the hold, whose end calls HideCurrent, whose completion calls
 * ShowNext again. _num is the index of the next picture, and the chain ends when it reaches the
 * list's size. OnSplashEnded picks the menu state that follows.
 */
#include "ui/menus/intro/Splash.h"

#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/render/RenderAssets.h"
#include "engine/storage/AssetFolder.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/maps/LevelMenu.h"
#include "ui/menus/BaseUIManager.h"

#include <memory>
#include <span>

namespace nk {
namespace {

constexpr const char* kMapSplashState = "Splash";

}  // namespace

void Splash::Describe(Schema<Splash>& schema) {
    schema.Field("time", &Splash::time).Field("image", &Splash::_image);
}

void Splash::OnSplashEnded(BaseUIManager& manager) {
    // The cast gives null when there is no profile or it is of another type; both count as an
    // intro not yet watched.
    auto profile = std::dynamic_pointer_cast<TMPlayerData>(PlayerProfile::Data());
    if (!profile || !profile->introWatched) {
        manager.ChangeFSMState("OnComplete");
        return;
    }
    manager.ChangeFSMState("OnSkip");
    LevelMenu* map = BaseMenu::Instance<LevelMenu>();
    if (Animator* animator = map ? map->menuAnimator.Get() : nullptr)
        animator->Play(kMapSplashState);
}

void Splash::OnStart() {
    _splashes = kPictures;
    if (!_image)
        _image = Ref<UiImage>(GetComponent<UiImage>());
    // The menu manager zeroes a screen's group when it starts; the splash fades its
    // picture instead, so the group itself stays opaque.
    if (CanvasGroup* group = GetComponent<CanvasGroup>())
        group->alpha = 1;
    // Starts clear, so the image does not flash up before the first fade.
    SetAlpha(0);
    ShowNext();
}

void Splash::ShowNext() {
    // With one picture and time at 2, the fade-in, hold and fade-out take 6 seconds; then _num is
    // 1, equal to the size, and the end is raised.
    if (_num >= int(_splashes.size())) {
        OnSplashEnd.Raise();
        return;
    }
    LoadSplash(_splashes[size_t(_num)]);
    ++_num;
    // The callbacks hold a handle rather than this, so a step that fires after the splash is gone
    // does nothing.
    Ref<Splash> self(this);
    _tween = Tween::Value(
        GetObject(), 0, 1,
        [self](float alpha) {
            if (Splash* splash = self.Get())
                splash->SetAlpha(alpha);
        },
        {.duration = time, .ease = Ease::InOutCubic, .time = TimeKind::Real, .onComplete = [self] {
             if (Splash* splash = self.Get())
                 splash->After(
                     splash->time,
                     [self] {
                         if (Splash* held = self.Get())
                             held->HideCurrent();
                     },
                     TimeKind::Real);
         }});
}

void Splash::HideCurrent() {
    Ref<Splash> self(this);
    _tween = Tween::Value(
        GetObject(), 1, 0,
        [self](float alpha) {
            if (Splash* splash = self.Get())
                splash->SetAlpha(alpha);
        },
        {.duration = time, .ease = Ease::InOutCubic, .time = TimeKind::Real, .onComplete = [self] {
             if (Splash* splash = self.Get())
                 splash->ShowNext();
         }});
}

void Splash::SetAlpha(float alpha) {
    if (UiImage* image = _image.Get())
        image->SetColor(Color::White().WithAlpha(alpha));
}

void Splash::LoadSplash(const std::string& fileName) {
    std::string path = PATH + fileName + ".png";
    const AssetFolder* files = GetWorld().GetService<const AssetFolder>();
    if (!files || !files->Resolve(path)) {
        Log::Warning("Splash picture '{}' is missing", path);
        return;
    }
    StartRoutine(Load(std::move(path)));
}

// The path is taken by value because the coroutine can live on after LoadSplash has returned; a
// reference would dangle after the first wait.
Routine Splash::Load(std::string path) {
    RenderAssets* assets = GetWorld().GetService<RenderAssets>();
    if (!assets)
        co_return;
    SpriteLibrary& sprites = assets->Sprites();
    sprites.Preload(std::span<const std::string>(&path, 1));
    SpriteRef sprite = sprites.Find(path);
    // The sprite is looked up once a frame until the library has it; the fade runs on meanwhile.
    while (!sprite) {
        co_await NextFrame{};
        sprite = sprites.Find(path);
    }
    if (UiImage* image = _image.Get())
        image->SetSprite(sprite);
}

}  // namespace nk
