#pragma once

#include "actors/actions/EventTable.h"
#include "engine/base/Math.h"
#include "engine/scene/Event.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Handle.h"
#include "framework/core/Singleton.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace nk {

class BonusElement;
class Character;
class Component;
class Object;

/// Shows what the player earns beyond the plain price: a pop-up ("+" and the points, a
/// text, maybe a count) over the character or object concerned, the sound named after
/// the kind of bonus (or the next tone of a rising cascade when there is none), and a
/// coin that flies into the HUD's score bar. Pop-ups are queued and shown one at a time,
/// `bonusInterval` seconds of game time apart. It adds no points: callers add theirs to
/// the level score and then ask for the pop-up.
///
/// The manager outlives levels; when a level goes, its queue is emptied and the cascade
/// starts again from the bottom. A pop-up with no "BubbleCanvas" to show in is dropped.
class BonusManagerV2 : public Singleton<BonusManagerV2> {
public:
    /// The kinds of bonus; each name is also the id of its sound.
    enum class BonusType {
        Points = 0,
        Tip = 1,
        Quick = 2,
        FullOrder = 3,
        FullSet = 4,
        CashCombo = 5,
        XInARow = 6,
        Collectible = 7,
        NoActor = 8,
        Message = 9,
        AllScenes = 10,
    };
    static constexpr int kBonusTypes = 11;
    static std::string_view TypeName(BonusType type);
    /// Premium bonuses raise PremiumBonusEvent when shown: all but Points, Tip and Message.
    static bool IsPremium(BonusType type);

    /// One requested pop-up.
    struct BonusChainElement {
        Vec2 position{0};
        BonusType bonusType = BonusType::Points;
        int points = 0;
        int count = 0;
        std::string text;
    };

    /// Raised at every request: type, count (the points for text requests) and text.
    static inline Event<BonusType, int, const std::string&> OnBonus;
    /// Raised when a premium bonus's pop-up is shown; the table holds "bonus" = "bonus".
    static inline ActionEvHandler PremiumBonusEvent;

    /// Seconds of game time between two pop-ups.
    float bonusInterval = 1;

    /// Requests a pop-up 4 units above the character.
    void VisualizeBonus(Character& character, BonusType type, int points, int count);
    /// Requests a pop-up at the object, moved by `offset`.
    void VisualizeBonus(Object& object, BonusType type, int points, int count, Vec3 offset = Vec3(0));
    /// Requests a pop-up showing a text 4 units above the object or character; the
    /// points stand in for the count in OnBonus.
    void VisualizeBonus(Object& object, BonusType type, int points, const std::string& text);
    void VisualizeBonus(Character& character, BonusType type, int points, const std::string& text);
    /// Shows the pop-up at the object at once, past the queue and its timer.
    void VisualizeBonusImmediate(Object& object, BonusType type, int points, int count);
    /// Starts the cascade of sound-less bonuses from its first tone again.
    void ResetCascade() { _cascadeStep = 0; }

    /// Subscribes to pop-up ends and level ends and finds the pop-up templates; runs once.
    void Init() override;

    /// Queued pop-ups, the next cascade tone and the timer, for tests and the cash register.
    const std::deque<BonusChainElement>& Queue() const { return _bonusQueue; }
    int CascadeStep() const { return _cascadeStep; }
    float Timer() const { return _timer; }
    /// Sets the template path of a type, in place of the one found in the folder.
    void SetTemplate(BonusType type, std::string path) { _templates[type] = std::move(path); }

    /// One frame of the queue: the timer falls by `deltaTime`, and when it has run out the
    /// oldest queued pop-up is shown.
    void Advance(float deltaTime);

    static void Describe(Schema<BonusManagerV2>& schema);

protected:
    void OnStart() override { Init(); }
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Request(Vec2 position, BonusType type, int points, int count, std::string text);
    void FireBonus(const BonusChainElement& element);
    void PlaySound(BonusType type);
    void LaunchCoin(const BonusChainElement& element);
    void OnElementDestroyed(BonusElement* element);
    void OnLevelGone();
    void LoadTemplates();

    bool _initialized = false;
    std::deque<BonusChainElement> _bonusQueue;
    std::map<BonusType, std::string> _templates;
    int _cascadeStep = 0;
    float _timer = 0;
    Ref<Component> _progressBar;
};

template <>
struct EnumNames<BonusManagerV2::BonusType> {
    using T = BonusManagerV2::BonusType;
    static constexpr std::pair<std::string_view, T> values[] = {
        {"Points", T::Points},      {"Tip", T::Tip},
        {"Quick", T::Quick},        {"FullOrder", T::FullOrder},
        {"FullSet", T::FullSet},    {"CashCombo", T::CashCombo},
        {"XInARow", T::XInARow},    {"Collectible", T::Collectible},
        {"NoActor", T::NoActor},    {"Message", T::Message},
        {"AllScenes", T::AllScenes}};
};

}  // namespace nk
