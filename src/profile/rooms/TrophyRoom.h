#pragma once

#include "engine/motion/Tween.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "profile/rooms/RoomBase.h"
#include "ui/menus/BaseMenu.h"
#include "ui/menus/ScreenLinks.h"

#include <string>
#include <vector>

namespace nk {

class Button;
class CanvasGroup;
class Object;
class ParticleSystem;
class ScrollArea;
class Text;
class TrophyBuyFrame;
class TrophyObject;
class UiImage;

/// The awards room: a cabinet with one place per trophy for sale and the player's
/// diamonds, which buy them. A place opens the buy frame. The room lives in the scene
/// "TrophyRoom"; it raises OnTrophyMenuOn as it starts and OnTrophyMenuOff as the
/// player leaves. It marks the screens as changing while it starts and leaves, and
/// does not leave while they change.
class TrophyMenu final : public RoomMenu, public TrophyMenuLinks {
public:
    static constexpr const char* kStateName = "TrophyMenu";
    static constexpr const char* kSceneName = "TrophyRoom";

    Ref<Button> backButton;
    Ref<TrophyBuyFrame> buyFrame;
    /// The profile's diamonds.
    Ref<Text> diamondsAmount;
    std::vector<Ref<TrophyObject>> trophies;

    TrophyMenu();

    /// The room's step, then translates the texts of the loaded scenes.
    void OnShowStart() override;

    /// Reads every place from the profile again, and the diamonds.
    void LoadTrophyData();
    /// Shows the profile's diamonds.
    void UpdateDiamonds();

    static void Describe(Schema<TrophyMenu>& schema);

protected:
    /// Listens for another profile being selected; nothing of the base's hook runs.
    void OnCreate() override;
    void Reload() override { LoadTrophyData(); }
    RoomFrame* Frame() const override;
};

/// One place of the cabinet, for the trophy `trophyID`. It is shown only for a trophy
/// with a price above 0; its picture `unlockedIcon` shows once the trophy is owned.
/// Its button (bound in the scene to ShowBuyframe) opens the buy frame.
class TrophyObject final : public Component {
public:
    std::string trophyID;
    Ref<UiImage> unlockedIcon;
    /// Optional: the price tag, shown while the trophy is not owned, and its text.
    Ref<Object> costTag;
    Ref<Text> costLabel;
    Ref<TrophyBuyFrame> buyFrame;
    Ref<TrophyMenu> trophyMenu;

    std::string _trophyTitle;
    std::string _trophyDescription;
    std::string _trophyDescriptionUnlocked;
    int _trophyCost = 0;
    bool _isUnlocked = false;

    /// Reads the texts, the price and whether the profile owns the trophy. Without an
    /// id it logs a warning and keeps what it had.
    void LoadTrophyProfiledata();
    /// Opens the buy frame with this place's values.
    void ShowBuyframe();
    /// The owned look; refreshes the room's diamonds.
    void UnlockTrophy();
    /// The look for sale; refreshes the room's diamonds.
    void LockTrophy();

    static void Describe(Schema<TrophyObject>& schema);

private:
    void SetOwned(bool owned);
};

/// The window over the cabinet that sells one trophy: its picture, title and
/// description, the price and a buy button, or for an owned trophy the words that say
/// so. The buy button's outline greys and the button stops taking presses while the
/// diamonds don't suffice. A purchase fades the description over to the owned words.
class TrophyBuyFrame final : public RoomFrame {
public:
    static constexpr float kCrossFadeTime = 1.0f;
    static constexpr Color kEnoughOutline{0, 0, 0, 1};
    static constexpr Color kShortOutline{0.196f, 0.196f, 0.196f, 1};

    Ref<Text> trophyTitle;
    Ref<Text> trophyDescription;
    Ref<Text> trophyUnlockedDescription;
    Ref<Text> trophyCost;
    /// Optional: plays on a purchase.
    Ref<ParticleSystem> _buyParticles;
    /// The scroll area of the owned words, held at its top while they appear.
    Ref<ScrollArea> _scrollRect;
    Ref<CanvasGroup> _descriptionGroup;
    Ref<CanvasGroup> _scrollGroup;
    Ref<UiImage> trophyIcon;
    int _diamondsNeeded = 0;
    Ref<TrophyObject> _trophy;
    std::string _trophyId;
    Ref<Button> buyButton;
    /// The price panel.
    Ref<Object> costInfoPanel;
    /// The room; the loaded one when unset.
    Ref<TrophyMenu> trophyMenu;
    /// While "WindowIn" plays.
    bool _isShowing = false;

    /// Raised with the trophy's id after each purchase.
    static inline Event<const std::string&> OnBuy;

    /// Fills the frame for `tile` and opens it.
    void ShowFrame(TrophyObject& tile, const std::string& id, const std::string& title,
                   const std::string& description, const std::string& unlockedDescription, int cost,
                   bool owned);
    /// Buys the trophy shown when the diamonds suffice; nothing otherwise.
    void BuyButtonHandler();
    /// One step of the cross-fade: the owned words at `value`, the description at 1 - value.
    void UpdateValue(float value);

    static void Describe(Schema<TrophyBuyFrame>& schema);

protected:
    void OnCreate() override;
    /// Holds the owned words at their top while "WindowIn" plays; Escape closes.
    void OnUpdate() override;
    TrophyMenu* Room() const override;

private:
    void KeepScrollAtTop();
    void SetAlphas(float groups, float description);
    void ShowBuying(bool buying);
    void GreyBuyButton(bool affordable);

    TweenId _fade = 0;
};

}  // namespace nk
