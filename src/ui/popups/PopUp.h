#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <string>

namespace nk {

class BasePopUp;
class StreamingPopUp;
class TextPopUp;

/// The hub of the level's pop-ups. It listens to the level's events: a star reached
/// shows the star pop-up and plays that star's sound, the end of the day shows the
/// day-end pop-up, and a skipped intro puts away the chapter and streamed cards. The
/// splash action calls it for the chapter card and the streamed card.
class PopUp final : public Component {
public:
    static constexpr const char* kStarClip = "ShowTextPopUp";
    static constexpr const char* kDayEndClip = "DayEndAnim";
    static constexpr const char* kChapterClip = "ChapterIntroAnim";

    Ref<BasePopUp> _dayEndPopUp;
    Ref<BasePopUp> _chapterIntroPopUp;
    Ref<TextPopUp> _starReachedPopUp;
    Ref<StreamingPopUp> _streamingPopUp;

    /// The text key and the number shown for a star reached.
    struct StarText {
        std::string key;
        int param = 0;
    };
    static StarText StarTextFor(int starNo, bool isChallenge);

    void OnStarAchieved(int starNo);
    void OnDayEnd();
    void OnChapterIntro(int chapterNo);
    void OnStreamingIntro(const std::string& name, float duration);
    /// Hides the streamed and the chapter cards at once.
    void IntroPopUpClose();

    /// The hub of the loaded level's UI, or null.
    static PopUp* Find();

    static void Describe(Schema<PopUp>& schema);

protected:
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace nk
