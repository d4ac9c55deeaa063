#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Routine.h"

#include <string>
#include <vector>

namespace nk {

class Animator;
class Text;
class UiImage;

/// The frame that announces, over whatever screen is up, an achievement just completed
/// or a product just unlocked. An id whose sprite "Prefabs/Achievements/<id>" exists is
/// an achievement; any other id is a product's item id. Frames never overlap: ids that
/// arrive while one shows wait and follow one another every `showTime` + `delay`
/// seconds of game time, so a paused game holds the queue.
///
/// One frame lives in a scene that stays loaded; Pop finds it there.
class PopupFrame final : public Component {
public:
    static constexpr const char* kPopState = "AchiPopupPop";
    static constexpr const char* kAchievementFolder = "Prefabs/Achievements/";

    Ref<Animator> animator;
    Ref<Text> title;
    Ref<Text> descriptoion;
    Ref<UiImage> icon;
    std::vector<std::string> popupQueue;
    bool isBusy = false;
    float showTime = 3;
    float delay = 0.6f;
    float _achievementScale = 1;
    float _imageScale = 1;

    /// The live frame of the current world, or null.
    static PopupFrame* Instance();
    /// Announces `popId` on the live frame; logged and dropped when there is none.
    static void Pop(const std::string& popId);

    /// Shows `popId` now, or queues it while a frame is showing.
    void Show(const std::string& popId);
    /// Fills the frame for one id and plays its clip and sound.
    void ShowOnce(const std::string& popId);
    /// Seconds between two frames.
    double Interval() const { return double(showTime) + double(delay); }
    /// Whether `popId` names an achievement (its sprite exists).
    bool IsAchievement(const std::string& popId) const;

    static void Describe(Schema<PopupFrame>& schema);

private:
    void LookAtQueue();
    Routine ShowBatch(std::vector<std::string> ids);
    void PlayParticles();
};

}  // namespace nk
