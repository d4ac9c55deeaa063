#pragma once

#include "engine/motion/Tween.h"
#include "engine/scene/Handle.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/ScreenLinks.h"

#include <string>
#include <vector>

namespace nk {

class BaseUIManager;
class UiImage;

/// The first screen of a run: each of its pictures fades in on the screen's image, is
/// held, and fades out again, each step lasting `time` seconds of real time. When the
/// last picture has faded out, OnSplashEnd is raised, once; the splash never starts
/// over. The sequence begins when the screen's object first becomes active.
class Splash : public BaseMenu, public SplashLinks {
public:
    /// The asset folder of the pictures.
    static inline std::string PATH = "Sprites/Splashes/";
    /// The pictures, by file name without extension.
    static inline const std::vector<std::string> kPictures = {"Splash_0"};

    /// Seconds of each fade in, hold and fade out.
    float time = 2;

    /// Starts loading the picture PATH + `fileName` + ".png" into the image; it appears
    /// once loaded. A picture that is not there leaves the image as it is.
    void LoadSplash(const std::string& fileName);
    /// The splash has no back action.
    void OnExitButton() override {}

    /// The menu manager's answer to OnSplashEnd: "OnSkip", and the level map's state
    /// "Splash", when the current profile has watched the intro; "OnComplete" otherwise.
    static void OnSplashEnded(BaseUIManager& manager);

    static void Describe(Schema<Splash>& schema);

protected:
    void OnStart() override;

private:
    /// Fades the next picture in, or raises the end event when none is left.
    void ShowNext();
    void HideCurrent();
    void SetAlpha(float alpha);
    Routine Load(std::string path);

    Ref<UiImage> _image;
    int _num = 0;
    std::vector<std::string> _splashes;
    TweenId _tween = 0;
};

}  // namespace nk
