#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "profile/rooms/RoomBase.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/ScreenLinks.h"

#include <string>
#include <vector>

namespace nk {

class AchievementInfoFrame;
class AchievementObject;
class Button;
class Text;
class UiImage;

/// The studio's hall of fame: one plaque per achievement, lit once it is completed and
/// glowing while the player has not opened it since. A plaque opens the information
/// frame over the room. The room lives in the scene "AchievementRoom"; it raises
/// OnAchievementMenuOn as it starts and OnAchievementMenuOff as the player leaves.
class AchievementMenu final : public RoomMenu, public AchievementMenuLinks {
public:
    static constexpr const char* kStateName = "AchievementMenu";
    static constexpr const char* kSceneName = "AchievementRoom";

    Ref<Button> _backButton;
    Ref<AchievementInfoFrame> infoFrame;
    std::vector<Ref<AchievementObject>> _achievementObjects;

    AchievementMenu();

    /// Reads every plaque from the profile again.
    void LoadAchiProfiledata();

    static void Describe(Schema<AchievementMenu>& schema);

protected:
    void Reload() override { LoadAchiProfiledata(); }
    RoomFrame* Frame() const override;
};

/// One plaque of the hall of fame, for the achievement `achiID`. It is shown only for
/// an achievement with a target above 0; its picture `unlockedIcon` shows once the
/// achievement is completed, with the highlight material until the plaque is pressed.
/// A press (pointer down) opens the information frame.
class AchievementObject final : public Component {
public:
    static constexpr const char* kFrameName = "AchievementPopup";
    static constexpr const char* kCoverDistance = "achi_cover_distance";
    /// The walking achievement counts yards and shows miles.
    static constexpr int kYardsPerMile = 1760;

    std::string achiID;
    Ref<UiImage> unlockedIcon;
    /// The frame to open; the scene's "AchievementPopup" when unset.
    Ref<AchievementInfoFrame> infoFrame;
    Ref<Button> button;
    MaterialRef _highlightMaterial;

    int _achiProgress = 0;
    int _achiReqValue = 0;
    std::string _achiTitle;
    std::string _achiDescription;
    bool _isCompleted = false;

    /// Reads the profile's progress and the definition's target. Without an id or a
    /// profile record it logs a warning and keeps what it had.
    void LoadAchiProfileData();
    /// Takes the highlight away and opens the frame with this plaque's values.
    void ShowAchiframe();
    /// The numbers the frame shows for a progress and target of `id`.
    static std::pair<int, int> ShownValues(std::string_view id, int progress, int required);

    static void Describe(Schema<AchievementObject>& schema);

protected:
    void OnStart() override;

private:
    MaterialRef _defaultMaterial;
};

/// The window that tells one achievement: title, description, progress as
/// "p / max" and a bar. It sits in the scene as "AchievementPopup" and plays the
/// window states "WindowHidden", "WindowIn" and "WindowOut" on its animator.
class AchievementInfoFrame final : public RoomFrame {
public:
    Ref<Text> achiTitle;
    Ref<Text> achiDescription;
    Ref<Text> achiProgress;
    /// A filled image.
    Ref<UiImage> progressBar;
    Ref<UiImage> achiIcon;
    /// The room; the loaded one when unset.
    Ref<AchievementMenu> achievementMenu;

    /// Raised with the id each time the frame opens.
    static inline Event<const std::string&> OnAchievementCheck;

    /// Fills the frame and opens it. A completed achievement counts as seen from now
    /// on (its id joins the profile's hints, stored with the next save).
    void ShowInfoFrame(const std::string& id, const std::string& title, const std::string& description,
                       int progress, int max);

    static void Describe(Schema<AchievementInfoFrame>& schema);

protected:
    void OnStart() override;
    AchievementMenu* Room() const override;
};

}  // namespace nk
