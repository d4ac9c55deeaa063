#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <string>

namespace nk {

class Object;
class Text;

/// The steps the intro's animation calls at its keyframes. It sits on the animated
/// object, beside its Animator; a clip event names one of the handlers below.
class IntroEvents final : public Component {
public:
    /// Seconds after the story's end before this object goes.
    static constexpr double kEndLinger = 2;
    /// Seconds a disabled object waits before it is destroyed.
    static constexpr double kDisableLinger = 1;

    /// The caption ChangeText writes to.
    Ref<Text> introText;

    /// Shows the current language's text of `key` in the caption. Without a caption
    /// this object is destroyed at once.
    void ChangeText(const std::string& key);
    /// Ends the intro of the loaded scenes and lets this object go 2 s later; without
    /// an intro it goes at once.
    void OnIntroEnd();
    /// Makes a switched-on copy of `original` beside it and hands it to the intro, so
    /// that a pattern can wait switched off until the story needs it. Nothing for none.
    void PlayAnimation(Object* original);
    /// Switches this object off and destroys it 1 s later.
    void Disable();

    static void Describe(Schema<IntroEvents>& schema);
};

}  // namespace nk
