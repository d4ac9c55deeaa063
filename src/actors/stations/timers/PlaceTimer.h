#pragma once

#include "actors/stations/UsableState.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"

#include <string>
#include <string_view>

namespace nk {

class SlotItem;
class SpriteRenderer;
class Usable;

/// The idle place timer: nothing on show. The heroine fills it from a source station
/// whose TargetObject names it (the placing action fires here); a click on the device
/// itself only walks her over ("controllableEmpty"). A placed item sends "OnService"
/// and reports a firing to the counting state, which starts it.
class StatePlaceTimerRequireActivate : public UsableState {
public:
    static constexpr std::string_view kEmptyAction = "controllableEmpty";

    Ref<SlotItem> _slotItem;
    std::string _itemId;
    bool _itemPickedUp = false;
    bool _deviceChainInProgress = false;

    /// Actions ending here send nothing.
    void OnActionComplete(Action* /*action*/) override {}
    void OnActionTimeout(Action* /*action*/) override {}
    void OnActionFire(Action* action) override;
    void MouseUpHandler() override;

protected:
    void OnStart() override;
};

/// Cooking in two looks: the finished sprite's name + "A" at once, + "A" again after
/// 0.33 s and + "B" after 0.66 s (absolute times), then the finished sprite returns and
/// "OnTimeout" is sent, reporting a firing to the offer state. Counting starts on the
/// first reported firing; later firings are ignored, so they cannot capture a cooking
/// frame as the finished look.
class StatePlaceTimerCounting : public UsableState {
public:
    static constexpr float kFirstFrame = 0.33f;   // seconds
    static constexpr float kSecondFrame = 0.66f;  // seconds

    bool _isFired = false;
    bool _isFinished = false;
    bool _timeout = false;
    float _timelapse = 0;
    float _duration = 0;
    int _soundId = 0;
    /// The finished look, captured when cooking starts.
    SpriteRef _sprite;
    Ref<SlotItem> _slotItem;
    /// Cooking frames shown, 0 to 2.
    int _state = 0;

    void OnActionComplete(Action* action) override;
    void OnActionFire(Action* action) override;
    virtual void Timeout();

    /// The icon name of a sprite: its name without the icon folder.
    static std::string IconBase(std::string_view spriteName);

protected:
    void OnUpdate() override;

private:
    std::string _spriteName;
};

/// The product is ready: shown with the ready glow for the first 30 % of the offer, then
/// plainly, until it expires into the overdue state (reporting a firing there). "Burn"
/// and "Spill" products freeze at half time. A click claims it for the heroine's pick;
/// the claim holds only while some chain still holds an element for this station.
class StatePlaceTimerOfferItem : public UsableState {
public:
    static constexpr float kGlowShare = 0.3f;

    bool _isFired = false;
    bool _isFinished = false;
    bool _timeout = false;
    float _timelapse = 0;
    float _duration = 0;
    bool _itemReadyToPick = false;
    Ref<SlotItem> _slotItem;
    std::string _itemId;
    Ref<Usable> _usable;
    bool _blinkEnded = false;

    /// The heroine took the product: it is hidden and "OnService" sent. Only the state
    /// that is current acts.
    void PickItem() override;
    void OnActionComplete(Action* action) override;
    /// Raises nothing.
    void OnActionFire(Action* /*action*/) override {}
    void MouseUpHandler() override;
    virtual void TimeIsOver();

    bool IsClaimed() const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    /// Chooses the pick a click asks for, so that it can be read before any click.
    void OfferPick();
};

/// Burned: the finished sprite with the burned look, no hover highlight, until the
/// state expires and the product is thrown away ("OnTimeout"). The first reported
/// firing starts it; a later one applies the look again without resetting the time.
class StatePlaceTimerOverdue : public UsableState {
public:
    bool _isFired = false;
    bool _isFinished = false;
    bool _timeout = false;
    float _timelapse = 0;
    float _duration = 0;
    bool _itemReadyToPick = false;
    Ref<SlotItem> _slotItem;
    std::string _itemId;

    void OnActionFire(Action* action) override;
    virtual void Timeout();

protected:
    void OnUpdate() override;
    /// The hover highlight comes back with the state's end, however it ends.
    void OnDestroy() override;

private:
    bool _started = false;
};

}  // namespace nk
