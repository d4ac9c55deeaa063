#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Routine.h"

#include <string>

namespace nk {

class Animator;
class Text;
class UiImage;

/// A short panel over the play field that closes by itself. Its object is inactive
/// between shows. Pop switches it on and plays the named clip; when the panel has an
/// animator it switches itself off again once the clip has played (game time, so a
/// paused game holds it). Without an animator it stays until something hides it.
class BasePopUp : public Component {
public:
    /// The panel's animation (optional). Its first parameter, when the graph tests
    /// one, receives `param` as an integer.
    Ref<Animator> animator;

    /// Shows the panel for the length of clip `animationName`.
    virtual void Pop(const std::string& animationName, const std::string& text, int param);

    /// The name of the first parameter the animator's graph tests, or empty.
    static std::string FirstParameter(Animator& animator);

    static void Describe(Schema<BasePopUp>& schema);

protected:
    /// Switches the object on, sets the first parameter, plays the clip and returns its
    /// length in seconds (0 without an animator).
    double Play(const std::string& animationName, int param);
    /// Switches the object off after `seconds` of game time, replacing an earlier close.
    void CloseAfter(double seconds);

    TimerId _close = 0;
};

/// A pop-up that shows a text, with "{0}" replaced by `param`, for two seconds.
class TextPopUp final : public BasePopUp {
public:
    static constexpr double kShowTime = 2;

    Ref<Text> _text;

    void Pop(const std::string& animationName, const std::string& text, int param) override;

    static void Describe(Schema<TextPopUp>& schema);
};

/// The chapter's title card: a translated picture of the chapter's name
/// ("i18n/Title_<n>") and of its number ("i18n/<n>"). It shows once both pictures
/// have arrived, for its clip plus three seconds.
class IntroPopUp final : public BasePopUp {
public:
    static constexpr double kExtraTime = 3;

    Ref<UiImage> _tergetNameImage;
    Ref<UiImage> _tergetNoumberImage;
    bool _isNumberLoaded = false;
    bool _isTitleLoaded = false;

    /// `param` is the chapter number.
    void Pop(const std::string& animationName, const std::string& text, int param) override;

    static void Describe(Schema<IntroPopUp>& schema);

private:
    void TryShow();

    std::string _animationName;
    int _chapter = 0;
};

/// A card whose translated picture is read when it is asked for: the picture `text`
/// of "Sprites/Objects/i18n/<culture>/". It plays "StreamingPop", stays `duration`
/// seconds beyond that clip, then plays "StreamingHide" and switches off when that
/// clip has played. A picture that cannot be read leaves the image as it was.
class StreamingPopUp final : public BasePopUp {
public:
    static constexpr const char* kPopClip = "StreamingPop";
    static constexpr const char* kHideClip = "StreamingHide";
    /// The folder the cards are read from, set at each Pop.
    static inline std::string PATH;

    Ref<UiImage> _image;
    std::string _animationName;
    std::string _name;
    int _param = 0;
    float _duration = 0;

    using BasePopUp::Pop;
    void Pop(const std::string& animationName, const std::string& text, int param, float duration);
    /// The picture asset of card `name` ("i18n/..."), for the given culture.
    static std::string PictureAddress(const std::string& name, const std::string& culture);

    static void Describe(Schema<StreamingPopUp>& schema);

private:
    Routine Stream();

    RoutineId _routine = 0;
};

}  // namespace nk
