/*
 * Drives one map button from its profile record: Init binds the record, the press handler and the
 * look, then SetIsUnlocked stores the lock state and ChangeState displays it. Display takes one of
 * two paths, ShowRewards for settled results or AnimateIcons for a level just finished, and both
 * end in states played on separate animator layers. Presses pass through a block flag shared by
 * the buttons, which UnlockLevelButtons clears after a delay. The free functions at the end
 * collect the facts from which a map decides whether a button is open.
 */
#include "ui/maps/LevelButton.h"

#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/CEManager.h"
#include "profile/TMPlayerData.h"
#include "ui/effects/MaterialManager.h"
#include "ui/maps/LevelMenu.h"
#include "ui/maps/MapRules.h"
#include "ui/menus/TMUIManager.h"

#include <algorithm>
#include <string>

namespace nk {
namespace {

constexpr const char* kUnlockSound = "LevelUnlocked";
constexpr const char* kPopIn = "LevelPopIn";

/// The pending release of the level buttons, on the menu manager.
struct PendingRelease {
    Ref<Component> host;
    TimerId timer = 0;
};
// One record serves all buttons, since the block flag it releases is shared too. A timer of 0
// means nothing is pending, and the Ref yields null once the manager is gone.
PendingRelease release;

// Builds the animator state name, for example "S2PopIn" for star 2 and "PopIn".
std::string StarState(int star, const char* suffix) {
    return "S" + std::to_string(star) + suffix;
}

}  // namespace

void LevelButton::Describe(Schema<LevelButton>& schema) {
    schema.Field("_defaultState", &LevelButton::_defaultState)
        .Field("Locked_anim", &LevelButton::Locked_anim)
        .Field("_levelName", &LevelButton::_levelName)
        .Field("_animator", &LevelButton::_animator)
        .Field("_button", &LevelButton::_button)
        .Field("_levelNoumber", &LevelButton::_levelNoumber)
        .Field("starsVariants", &LevelButton::starsVariants)
        .Field("starsImages", &LevelButton::starsImages)
        .Field("objectsToUnlock", &LevelButton::objectsToUnlock)
        .Field("levelMenu", &LevelButton::levelMenu);
    // Init names "OnButtonClicked" as a string in its SceneCall, so renaming the handler here
    // means changing it there as well.
    schema.Handler("OnButtonClicked", &LevelButton::OnButtonClicked)
        .Handler("PopIn", &LevelButton::PopIn)
        .Handler("AnimateIcons", &LevelButton::AnimateIcons)
        .Handler("EnableHighlight", &LevelButton::EnableHighlight);
}

void LevelButton::Init() {
    if (_levelName.empty())
        _levelName = GetObject().Name();
    _profile = TMPlayerData::Current();
    // Cleared first so that running Init again without a profile leaves no pointer into the
    // previous one.
    _levelData = nullptr;
    if (_profile) {
        int chapter = maprules::ChapterOf(_levelName);
        int level = maprules::LevelNumberOf(_levelName);
        _levelData = &(*_profile)[chapter][level];
    }
    if (Animator* animator = _animator.Get())
        animator->SetRealTime(true);
    Button* pressable = _button.Get();
    if (!pressable)
        return;
    Object& target = pressable->GetObject();
    // An existing trigger is left alone, so a second Init does not add another Down entry and one
    // press still makes one call.
    if (!target.GetComponent<PointerTrigger>()) {
        auto* trigger = target.AddComponent<PointerTrigger>();
        trigger->AddEntry(PointerEventType::Down,
                          SceneCall{Ref<Object>(GetObject()), "OnButtonClicked", {}, {}});
    }
    if (!target.GetComponent<UiImage>())
        return;
    // The try block covers both finding the map and picking the look. After a failure Init carries
    // on, so the highlight below is still reset.
    try {
        if (TMUIManager* manager = TMUIManager::Instance(); manager && !levelMenu)
            levelMenu = Ref<LevelMenu>(manager->GetMenu<LevelMenu>());
        PickLook();
    } catch (const std::exception& error) {
        Log::Error("LevelButton {}: {}", _levelName, error.what());
    }
    // A challenge button keeps whatever material it has; other buttons start without the blink.
    if (!IsChallenge())
        EnableHighlight(false);
}

// Kind (challenge or normal) and completion choose one of four sprite pairs. The second sprite of
// the pair serves both the highlighted and the pressed state. Without a map or an image nothing
// changes.
void LevelButton::PickLook() {
    LevelMenu* map = levelMenu.Get();
    Button* pressable = _button.Get();
    UiImage* image = pressable ? pressable->GetComponent<UiImage>() : nullptr;
    if (!map || !image)
        return;
    bool done = IsCompleted();
    const SpriteRef* plain = nullptr;
    const SpriteRef* selected = nullptr;
    if (IsChallenge()) {
        plain = done ? &map->challengeCompletedSprite : &map->challengeUnlockedSprite;
        selected = done ? &map->challengeCompletedSelectedSprite : &map->challengeUnlockedSelectedSprite;
    } else {
        plain = done ? &map->completedSprite : &map->unlockedSprite;
        selected = done ? &map->completedSelectedSprite : &map->unlockedSelectedSprite;
    }
    image->SetSprite(*plain);
    pressable->SetHighlightedSprite(*selected);
    pressable->SetPressedSprite(*selected);
    pressable->ApplyState();
}

void LevelButton::SetIsUnlocked(bool unlocked) {
    _isUnlocked = unlocked;
    ChangeState();
}

void LevelButton::ChangeState() {
    // The lock state is already stored at this point but stays undisplayed, so ChangeState has to
    // be called again once the object is active.
    if (!GetObject().IsActive())
        return;
    Play("LevelIdle", 0);
    if (Button* pressable = _button.Get())
        pressable->SetInteractable(_isUnlocked);
    LevelMenu* map = levelMenu.Get();
    TMPlayerData* profile = map ? map->PlayerData() : nullptr;
    // The profile comes from the map here, not from the one Init stored. This class only reads
    // wasLastLevelAnimated, so calling again while it is still false schedules the reward
    // animation again.
    if (profile && _levelName == profile->lastLevel && !profile->wasLastLevelAnimated) {
        if (_levelName == LevelMenu::kFirstLevel)
            map->ShowOff();
        AnimateIcons();
        return;
    }
    ShowRewards();
}

void LevelButton::ShowRewards() {
    // A default record stands in when there is no profile, which lets the code below run without
    // null checks.
    static const PlayerProfileNS::Level none;
    const PlayerProfileNS::Level& record = _levelData ? *_levelData : none;
    Play(record.mouse ? "MouseActive" : "MouseInactive", kMouseLayer);
    if (!IsChallenge())
        Play(record.diamond ? "TickActive" : "TickInactive", kTickLayer);
    // With 2 stars, layers 1 and 2 play "S1Active" and "S2Active" while layer 3 plays
    // "S3Inactive".
    for (int star = 1; star <= kStarLayers; ++star)
        ShowStar(star, record.stars >= star);
    bool shown = _isUnlocked && record.stars >= 1;
    for (const Ref<Object>& decoration : objectsToUnlock)
        ToggleGameObject(decoration.Get(), shown);
}

// The star number counts from 1 and doubles as its animator layer, while starsImages counts from
// 0. If star 2 was earned with difficulty 1, starsImages[1] gets starsVariants[1]. A missing image
// or a difficulty outside the list keeps the old picture, but the state still plays.
void LevelButton::ShowStar(int star, bool earned) {
    if (earned && _levelData && size_t(star) <= starsImages.size()) {
        int difficulty = star == 1   ? _levelData->star1dif
                         : star == 2 ? _levelData->star2dif
                                     : _levelData->star3dif;
        UiImage* image = starsImages[size_t(star - 1)].Get();
        if (image && difficulty >= 0 && size_t(difficulty) < starsVariants.size())
            image->SetSprite(starsVariants[size_t(difficulty)]);
    }
    Play(StarState(star, earned ? "Active" : "Inactive"), star);
}

void LevelButton::AnimateIcons() {
    if (!_isUnlocked || !_levelData)
        return;
    const PlayerProfileNS::Level record = *_levelData;
    // Stars advance the clock before being scheduled, the other rewards after. With three stars,
    // mouse and diamond, the stars come at 1.5, 2.0 and 2.5 s, the mouse at 2.5, the tick at 3.0
    // and the decorations at 3.5. With no stars the mouse comes at 1.0.
    double at = kRewardStart;
    if (IsCompleted()) {
        // The cap matters because the star number is used as a layer: a fourth star would play on
        // the mouse's layer.
        int stars = std::min(record.stars, kStarLayers);
        for (int star = 1; star <= stars; ++star) {
            at += kRewardStep;
            Later(at, [this, star] {
                // ShowStar sets the difficulty picture and plays the active state; "PopIn" then
                // replaces that state on the same layer. Order matters, or the pop would be cut
                // off.
                if (_levelData && size_t(star) <= starsImages.size())
                    ShowStar(star, true);
                Play(StarState(star, "PopIn"), star);
            });
        }
    }
    if (record.mouse) {
        Later(at, [this] { Play("MousePopIn", kMouseLayer); });
        at += kRewardStep;
    }
    if (!IsChallenge() && record.diamond) {
        Later(at, [this] { Play("TickPopIn", kTickLayer); });
        at += kRewardStep;
    }
    if (record.stars >= 1) {
        // Decorations are hidden at once so that they can pop into view when their turn comes.
        for (const Ref<Object>& decoration : objectsToUnlock)
            ToggleGameObject(decoration.Get(), false);
        Later(at, [this] {
            for (const Ref<Object>& decoration : objectsToUnlock)
                UnlockGameObject(decoration.Get());
        });
    }
}

void LevelButton::AnimateLock() {
    constexpr double kLockSeconds = 1.4;
    Object* lock = Locked_anim.Get();
    if (!lock)
        return;
    if (auto* animator = lock->GetComponent<Animator>())
        animator->Play("unlock_anim");
    // The callback holds a Ref rather than the pointer because the lock may be destroyed before
    // the time is up.
    Ref<Object> held(*lock);
    After(kLockSeconds, [held] {
        if (Object* live = held.Get())
            live->SetActive(false);
    });
}

void LevelButton::PopIn() {
    // Sets the flag directly, because SetIsUnlocked would go through ChangeState, which plays
    // "LevelIdle" on the same layer and makes the button pressable at once.
    _isUnlocked = true;
    Play(kPopIn, 0);
    // A clip of 1 second gives a delay of 0.5. If the object is inactive, Later drops the action,
    // so neither the sound nor the pressable state follows until ChangeState runs on an active
    // object.
    double half = Utils::GetAnimationClipDuration(_animator.Get(), kPopIn) / 2;
    Later(half, [this] {
        if (SoundManager* sound = SoundManager::InstanceIfAny())
            sound->TryPlaySound(kUnlockSound);
        if (Button* pressable = _button.Get())
            pressable->SetInteractable(true);
        EnableHighlight(false);
        std::string_view name = _levelName;
        size_t underscore = name.find('_');
        // Compares everything after the underscore, so "2_1" scrolls the map but "2_10" does not.
        if (underscore != std::string_view::npos && name.substr(underscore + 1) == "1")
            if (LevelMenu* map = levelMenu.Get())
                map->ScrollTo(maprules::ChapterOf(name), true);
    });
}

void LevelButton::EnableHighlight(bool state) {
    Button* pressable = _button.Get();
    UiImage* image = pressable ? pressable->GetComponent<UiImage>() : nullptr;
    if (!image)
        return;
    MaterialManager& materials = *MaterialManager::Instance();
    image->SetMaterial(materials[state ? MaterialManager::Mat::BLINKINGSLOW : MaterialManager::Mat::DEFAULT]);
}

void LevelButton::ToggleGameObject(Object* decoration, bool state) {
    if (!decoration)
        return;
    decoration->SetActive(state);
    if (auto* animator = decoration->GetComponent<Animator>())
        animator->Play(state ? "MapObjectIdle" : "MapObjectHidden");
}

void LevelButton::UnlockGameObject(Object* decoration) {
    if (!decoration)
        return;
    // AnimateIcons has switched the decoration off, so it has to be active again before its pop
    // can be seen.
    decoration->SetActive(true);
    if (auto* animator = decoration->GetComponent<Animator>())
        animator->Play("MapObjectPop");
}

void LevelButton::OnButtonClicked() {
    if (isLevelButtonBlocked)
        return;
    // While bonus content is open the press ends here even if no bonus menu exists; it never falls
    // through to the ordinary map.
    if (CEManager::inCEContent) {
        if (CEMenu* bonus = CEMenu::Instance())
            bonus->OnLevelBtn(GetObject());
        return;
    }
    if (LevelMenu* map = levelMenu.Get())
        map->OnLevelBtn(&GetObject());
}

void LevelButton::UnlockLevelButtons(float time) {
    // Cancelling first makes the newest call decide. A call with 2 s followed one second later by
    // a call with 3 s releases the buttons 4 s after the first. This method only ever clears the
    // block; setting it is up to the code that wants presses ignored.
    if (Component* host = release.host.Get(); host && release.timer)
        host->CancelTimer(release.timer);
    // Reset before the early return below, so an immediate release leaves no record of the
    // cancelled timer.
    release = {};
    Component* manager = BaseUIManager::InstanceIfAny();
    if (time <= 0 || !manager || !manager->IsActiveAndEnabled()) {
        isLevelButtonBlocked = false;
        return;
    }
    release.host = Ref<Component>(manager);
    release.timer = manager->After(
        time,
        [] {
            // Forgetting the finished timer keeps a later call from cancelling an id that has
            // already run. The lambda captures nothing, so it does not depend on any button still
            // existing.
            release = {};
            isLevelButtonBlocked = false;
        },
        TimeKind::Real);
}

void LevelButton::ToolInitialization(std::string levelName, Animator* animator, Text* number, Button* button,
                                     bool resetLists) {
    _levelName = std::move(levelName);
    _animator = Ref<Animator>(animator);
    _levelNoumber = Ref<Text>(number);
    _button = Ref<Button>(button);
    // The number is worked out from the member, because the levelName parameter has been moved
    // from by now.
    if (number)
        number->SetText(std::to_string(Utils::GenerateLevelNumber(_levelName)));
    if (resetLists) {
        objectsToUnlock.clear();
        starsImages.clear();
    }
}

bool LevelButton::IsCompleted() const {
    // Without a record the level counts as not completed. Challenge levels are judged by their own
    // variant of the rule, hence the second argument.
    return _levelData && maprules::IsCompleted(*_levelData, IsChallenge());
}

bool LevelButton::IsChallenge() const {
    // Before Init the id may still be empty, so the object's name is used in its place.
    return maprules::IsChallenge(_levelName.empty() ? std::string_view(GetObject().Name()) : _levelName);
}

Animator* LevelButton::animator() const {
    return _animator.Get();
}

Button* LevelButton::button() const {
    return _button.Get();
}

void LevelButton::Play(std::string_view state, int layer) {
    if (Animator* animator = _animator.Get())
        animator->Play(state, layer);
}

void LevelButton::Later(double delay, std::function<void()> action) {
    // On an inactive object the action is discarded, not postponed. Callers therefore cannot rely
    // on it for state that must be set in every case.
    if (!GetObject().IsActive())
        return;
    After(delay, std::move(action), TimeKind::Real);
}

// A missing row counts as "locked". Without a player, wasLastLevelAnimated keeps the default of
// UnlockFacts.
maprules::UnlockFacts OwnUnlockFacts(const LevelButton& button, const LevelInfoData* info,
                                     const TMPlayerData* player) {
    maprules::UnlockFacts facts;
    facts.rule = info ? std::string_view(info->unlockedBy) : std::string_view("locked");
    facts.defaultState = button.DefaultState();
    if (player)
        facts.wasLastLevelAnimated = player->wasLastLevelAnimated;
    return facts;
}

LevelButton* UnlockerOf(World& world, const LevelInfoData* info) {
    if (!info || info->Unlock() != LevelInfoData::UnlockRule::ByLevel)
        return nullptr;
    // The rule text is used directly as an object name, which works because button objects are
    // named by their level id.
    Object* named = world.FindByName(info->unlockedBy);
    return named ? named->GetComponent<LevelButton>() : nullptr;
}

// Copies the unlocker's state as it stands now, so that button should have received its own
// SetIsUnlocked before others are judged by it. Without a player, unlockerIsLastLevel is false.
void AddUnlocker(maprules::UnlockFacts& facts, const LevelButton& unlocker, const TMPlayerData* player) {
    facts.unlockerExists = true;
    facts.unlockerOpen = unlocker.IsUnlocked();
    facts.unlockerCompleted = unlocker.IsCompleted();
    facts.unlockerIsLastLevel = player && unlocker.LevelName() == player->lastLevel;
}

}  // namespace nk
