/*
 * Loads the cabinet's places from the profile and sells trophies through one shared frame. Loading
 * makes each place cache its texts, price and ownership; pressing a place hands those cached
 * values to the frame, so a place has to be loaded before it is opened. The frame keeps the place,
 * the id and the price for a later purchase, which AchievementManager decides. A successful
 * purchase flows back through the place, whose owned look also refreshes the room's diamonds, and
 * ends with OnBuy. The diamonds are read from the profile each time they are needed and are not
 * stored here.
 */
#include "profile/rooms/TrophyRoom.h"

#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Outline.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/utils/Utils.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfileData.h"
#include "profile/rooms/RoomSupport.h"
#include "ui/effects/SpriteSorting.h"

#include <string>

namespace nk {
namespace {

// Without a profile the count is 0, so a trophy with a price above 0 can't be afforded.
int Diamonds() {
    std::shared_ptr<PlayerProfileData> profile = rooms::Profile();
    return profile ? profile->premium : 0;
}

// Replaces only the alpha and keeps the text's own colour.
void SetTextAlpha(const Ref<Text>& text, float alpha) {
    if (Text* live = text.Get())
        live->SetColor(live->GetColor().WithAlpha(alpha));
}

void SetGroupAlpha(const Ref<CanvasGroup>& group, float alpha) {
    if (CanvasGroup* live = group.Get())
        live->alpha = alpha;
}

// Switches the whole object that carries the component, not just the component. Null is accepted,
// so callers can pass the result of Get() directly.
void SetObjectShown(const Component* component, bool shown) {
    if (component)
        component->GetObject().SetActive(shown);
}

}  // namespace

// TrophyMenu ------------------------------------------------------------------

TrophyMenu::TrophyMenu() : RoomMenu(kStateName, kSceneName, OnTrophyMenuOn, OnTrophyMenuOff, true) {}

void TrophyMenu::Describe(Schema<TrophyMenu>& schema) {
    schema.Field("backButton", &TrophyMenu::backButton)
        .Field("buyFrame", &TrophyMenu::buyFrame)
        .Field("diamondsAmount", &TrophyMenu::diamondsAmount)
        .Field("trophies", &TrophyMenu::trophies);
    schema.Handler("LoadTrophyData", &TrophyMenu::LoadTrophyData);
}

void TrophyMenu::OnCreate() {
    ListenForPlayerSelect();
}

RoomFrame* TrophyMenu::Frame() const {
    return buyFrame.Get();
}

void TrophyMenu::OnShowStart() {
    RoomMenu::OnShowStart();
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects();
}

void TrophyMenu::LoadTrophyData() {
    for (const Ref<TrophyObject>& tile : trophies) {
        if (TrophyObject* live = tile.Get())
            live->LoadTrophyProfiledata();
    }
    // Places with an id have already refreshed the number through SetOwned; this call covers an
    // empty list and places without an id.
    UpdateDiamonds();
}

void TrophyMenu::UpdateDiamonds() {
    if (Text* text = diamondsAmount.Get())
        text->SetText(std::to_string(Diamonds()));
}

// TrophyObject ----------------------------------------------------------------

void TrophyObject::Describe(Schema<TrophyObject>& schema) {
    schema.Field("trophyID", &TrophyObject::trophyID)
        .Field("unlockedIcon", &TrophyObject::unlockedIcon)
        .Field("costTag", &TrophyObject::costTag)
        .Field("costLabel", &TrophyObject::costLabel)
        .Field("buyFrame", &TrophyObject::buyFrame)
        .Field("trophyMenu", &TrophyObject::trophyMenu);
    schema.Handler("ShowBuyframe", &TrophyObject::ShowBuyframe)
        .Handler("LoadTrophyProfiledata", &TrophyObject::LoadTrophyProfiledata);
}

void TrophyObject::LoadTrophyProfiledata() {
    if (trophyID.empty()) {
        Log::Warning("{} - missing achievement ID", GetObject().Name());
    } else {
        // The text keys are built from the id: "cup" reads "cup_title", "cup_description" and
        // "cup_descriptionUnlocked".
        _trophyTitle = rooms::TextOf(trophyID + "_title");
        _trophyDescription = rooms::TextOf(trophyID + "_description");
        _trophyDescriptionUnlocked = rooms::TextOf(trophyID + "_descriptionUnlocked");
        const AchievementManager* manager = AchievementManager::InstanceIfAny();
        const TrophyData* definition = manager ? manager->FindTrophy(trophyID) : nullptr;
        // A missing manager or an unknown id gives a price of 0, which hides the place on the next
        // line.
        _trophyCost = definition ? definition->Cost() : 0;
        GetObject().SetActive(_trophyCost > 0);
        std::shared_ptr<PlayerProfileData> profile = rooms::Profile();
        // The price has to be set by now, because both branches write it into the label through
        // SetOwned. Without a profile the trophy counts as not owned.
        if (profile && profile->HasTrophy(trophyID))
            UnlockTrophy();
        else
            LockTrophy();
    }
    // Also reached without an id, so such a place still shows its picture according to the flag it
    // had, which starts as false.
    if (UiImage* icon = unlockedIcon.Get())
        icon->SetEnabled(_isUnlocked);
}

void TrophyObject::ShowBuyframe() {
    if (TrophyBuyFrame* frame = buyFrame.Get()) {
        // Passes what the last load found; the profile isn't read here. A purchase updates
        // _isUnlocked through UnlockTrophy, so opening the same place again shows the owned words
        // without a reload.
        frame->ShowFrame(*this, trophyID, _trophyTitle, _trophyDescription, _trophyDescriptionUnlocked,
                         _trophyCost, _isUnlocked);
    }
}

void TrophyObject::UnlockTrophy() {
    SetOwned(true);
}

void TrophyObject::LockTrophy() {
    SetOwned(false);
}

void TrophyObject::SetOwned(bool owned) {
    _isUnlocked = owned;
    if (UiImage* icon = unlockedIcon.Get())
        icon->SetEnabled(owned);
    if (Text* label = costLabel.Get())
        label->SetText(std::to_string(_trophyCost));
    // With a tag set, the tag's object is switched and the label is left as it is; without one,
    // the label's own object is switched instead.
    if (costTag)
        rooms::SetShown(costTag, !owned);
    else
        SetObjectShown(costLabel.Get(), !owned);
    // The place's own reference wins over the loaded room. After a purchase this is how the
    // displayed diamonds get refreshed, since the frame doesn't call the room itself.
    if (TrophyMenu* room = trophyMenu ? trophyMenu.Get() : BaseMenu::Instance<TrophyMenu>())
        room->UpdateDiamonds();
}

// TrophyBuyFrame --------------------------------------------------------------

void TrophyBuyFrame::Describe(Schema<TrophyBuyFrame>& schema) {
    schema.Field("trophyTitle", &TrophyBuyFrame::trophyTitle)
        .Field("trophyDescription", &TrophyBuyFrame::trophyDescription)
        .Field("trophyUnlockedDescription", &TrophyBuyFrame::trophyUnlockedDescription)
        .Field("trophyCost", &TrophyBuyFrame::trophyCost)
        .Field("_buyParticles", &TrophyBuyFrame::_buyParticles)
        .Field("_scrollRect", &TrophyBuyFrame::_scrollRect)
        .Field("_descriptionGroup", &TrophyBuyFrame::_descriptionGroup)
        .Field("_scrollGroup", &TrophyBuyFrame::_scrollGroup)
        .Field("trophyIcon", &TrophyBuyFrame::trophyIcon)
        .Field("buyButton", &TrophyBuyFrame::buyButton)
        .Field("costInfoPanel", &TrophyBuyFrame::costInfoPanel)
        .Field("trophyMenu", &TrophyBuyFrame::trophyMenu);
    schema.Handler("BuyButtonHandler", &TrophyBuyFrame::BuyButtonHandler);
}

void TrophyBuyFrame::OnCreate() {
    // ShowIcon takes the trophy's picture from this swapper, which has to sit on the frame's own
    // object.
    swapper = Ref<ImageSwapper>(GetComponent<ImageSwapper>());
}

TrophyMenu* TrophyBuyFrame::Room() const {
    if (TrophyMenu* room = trophyMenu.Get())
        return room;
    return BaseMenu::Instance<TrophyMenu>();
}

// Fills every part before OpenWindow, so the window comes in with the new trophy's content. Texts
// and parts that aren't set are skipped.
void TrophyBuyFrame::ShowFrame(TrophyObject& tile, const std::string& id, const std::string& title,
                               const std::string& description, const std::string& unlockedDescription,
                               int cost, bool owned) {
    if (Text* text = trophyTitle.Get())
        text->SetText(title);
    if (Text* text = trophyDescription.Get())
        text->SetText(description);
    if (Text* text = trophyUnlockedDescription.Get())
        text->SetText(unlockedDescription);
    if (Text* text = trophyCost.Get())
        text->SetText(std::to_string(cost));

    // A purchase's cross-fade lasts 1 s, but the frame can be off 0.35 s after its back action.
    // Reopened in between, it would have the old fade overwrite the alphas set below.
    Tween::Stop(_fade);
    _fade = 0;
    SetObjectShown(trophyUnlockedDescription.Get(), owned);
    SetObjectShown(trophyDescription.Get(), !owned);
    // An owned trophy gets 1 for the groups and 0 for the description; one for sale gets 0 and 1.
    // These are the two ends of the cross-fade.
    SetAlphas(owned ? 1.f : 0.f, owned ? 0.f : 1.f);
    ShowBuying(!owned);

    // BuyButtonHandler works from these three values, so they must describe the trophy on display.
    // The place is held as a handle and tested before use.
    _trophy = Ref<TrophyObject>(&tile);
    _trophyId = id;
    _diamondsNeeded = cost;
    ShowIcon(trophyIcon, id);
    // An exact match is enough: 50 diamonds buy a trophy that costs 50.
    GreyBuyButton(Diamonds() >= cost);

    OpenWindow();
    _isShowing = true;
    // Without an animator the length is 0, so the hold at the top gets no clip time.
    const double clip = animator ? animator->ClipLength(rooms::kWindowIn) : 0;
    Ref<TrophyBuyFrame> self(this);
    Utils::DelayedCall(
        this, clip,
        [self] {
            // The frame may be gone when the clip's time is up, so the handle is resolved only
            // then.
            if (TrophyBuyFrame* frame = self.Get())
                frame->_isShowing = false;
        },
        true);
}

void TrophyBuyFrame::GreyBuyButton(bool affordable) {
    Button* button = buyButton.Get();
    if (!button)
        return;
    button->SetInteractable(affordable);
    // Inactive objects are searched too, because for an owned trophy ShowBuying has already
    // switched the button off. Only the first outline found is recoloured.
    std::vector<Outline*> outlines =
        Utils::FindObjectsInchildrenOfTypeIncludingDeactivated<Outline>(&button->GetObject());
    if (!outlines.empty())
        outlines.front()->effectColor = affordable ? kEnoughOutline : kShortOutline;
}

void TrophyBuyFrame::ShowBuying(bool buying) {
    rooms::SetShown(costInfoPanel, buying);
    SetObjectShown(buyButton.Get(), buying);
}

// The two values are independent here; both callers pass pairs that add up to 1, so one text
// appears as the other goes.
void TrophyBuyFrame::SetAlphas(float groups, float description) {
    SetGroupAlpha(_descriptionGroup, groups);
    SetGroupAlpha(_scrollGroup, groups);
    SetTextAlpha(trophyDescription, description);
}

void TrophyBuyFrame::BuyButtonHandler() {
    // Tested again at the press, since the diamonds may have changed after ShowFrame set the
    // button's state.
    if (Diamonds() < _diamondsNeeded)
        return;
    AchievementManager* manager = AchievementManager::InstanceIfAny();
    // The manager has the last word. When it refuses, the place, the frame and OnBuy's listeners
    // are left untouched.
    if (!manager || !manager->BuyTrophy(_trophyId, _diamondsNeeded))
        return;
    if (TrophyObject* tile = _trophy.Get())
        tile->UnlockTrophy();
    // Hidden at once rather than faded, which also takes the button away from a second press
    // during the cross-fade.
    ShowBuying(false);
    if (ParticleSystem* particles = _buyParticles.Get())
        particles->Play();
    // ShowFrame switched this object off for a trophy on sale, so it must be on again before its
    // fade can be seen. The description stays on and ends at alpha 0.
    SetObjectShown(trophyUnlockedDescription.Get(), true);
    Tween::Stop(_fade);
    Ref<TrophyBuyFrame> self(this);
    // The id is kept so that ShowFrame or another purchase can stop this fade.
    _fade = Tween::Value(GetObject(), 0, 1,
                         [self](float value) {
                             if (TrophyBuyFrame* frame = self.Get())
                                 frame->UpdateValue(value);
                         },
                         {.duration = kCrossFadeTime});
    // Raised last, so listeners find the place and the frame already in their owned state.
    OnBuy.Raise(_trophyId);
}

// At 0.25 the owned words stand at 0.25 and the description at 0.75. The scroll area is held at
// its top on each step, because _isShowing covers only the opening.
void TrophyBuyFrame::UpdateValue(float value) {
    SetAlphas(value, 1 - value);
    KeepScrollAtTop();
}

void TrophyBuyFrame::KeepScrollAtTop() {
    // A vertical position of 1 is the top; the horizontal position is kept.
    if (ScrollArea* scroll = _scrollRect.Get())
        scroll->SetNormalizedPosition({scroll->NormalizedPosition().x, 1});
}

void TrophyBuyFrame::OnUpdate() {
    if (_isShowing)
        KeepScrollAtTop();
    RoomFrame::OnUpdate();
}

}  // namespace nk
