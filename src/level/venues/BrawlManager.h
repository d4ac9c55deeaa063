#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

#include <vector>

namespace nk {

class CameraShaker;
class ImageBubble;
class Random;
class StateTableBrawl;

template <typename T>
class Schema;

/// The tavern level's brawl controller. It counts the brawls running at the tables:
/// while one runs every customer's patience drains more slowly and the camera shakes,
/// harder with each brawl. A lost brawl ends the level: order bubbles close, the
/// heroine takes no more requests, the other customers leave or join endless brawls,
/// the scene's brawl effects are revealed one after another and, a few seconds after the
/// last, the level finishes and the result window shows the play as failed. This ending
/// runs once, however many brawls are lost.
///
/// It also holds the tuning that the tables' brawl state reads. When it goes, the shared
/// patience drain is set back to normal, so no later level drains slowly.
class BrawlManager : public Component {
public:
    static constexpr float kDefaultStartPercentage = 0.66f;
    static constexpr float kDefaultCalmMaxIncrement = 1;
    static constexpr float kDefaultCalmIncrementSpeed = 1;
    static constexpr const char* kShowTrigger = "Show Trigger";
    /// Shake strength per brawl running.
    static constexpr int kShakePerBrawl = 2;

    /// The live manager, or none.
    static inline Ref<BrawlManager> Instance;

    /// Brawl effects revealed when a brawl is lost; inactive until then.
    std::vector<Ref<Object>> objectsToAnimate;
    /// A new brawl's meter starts at this share of its time.
    float brawlStartPercentage = kDefaultStartPercentage;
    /// While a brawl runs, patience drains at 1 minus this.
    float _satisfactionDropSpeedModifier = 0.1f;
    /// Seconds between two revealed effects, and from the last to the level's end.
    float _animationsInterval = 0.3f;
    float _timeToLevelEnd = 3;
    /// A calming tap takes at most this many seconds off a brawl's clock...
    float brawlCalmMaxIncrement = kDefaultCalmMaxIncrement;
    /// ...reaching it this fast per second since the previous tap.
    float brawlCalmIncrementSpeed = kDefaultCalmIncrementSpeed;

    int BrawlCount() const { return _brawlCount; }
    /// Sets the count, the shared patience drain (slowed while above 0) and the shake.
    void SetBrawlCount(int value);

    /// The lost-brawl ending; only the first call acts.
    void End();
    bool HasEnded() const { return _ended; }
    /// What each customer does at the end: single customers and group leaders that are
    /// not brawling leave when they never brawl, else turn their table into an endless
    /// brawl, or walk over to a brawling table when they sit at none.
    void BrawlFailCharacterHandler();

    /// The indices of `count` effects revealed: from 0, each next one 1 or 2 further.
    static std::vector<int> ChooseEffects(int count, Random& random);

    static void Describe(Schema<BrawlManager>& schema);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine ShowOff();
    void FindShaker();
    /// Every order bubble of the world, hidden ones included.
    std::vector<ImageBubble*> AllBubbles() const;
    void OnBrawlStart(StateTableBrawl* state);
    void OnBrawlSucces(StateTableBrawl* state);
    void OnBrawlFail(StateTableBrawl* state);

    Ref<CameraShaker> _effect;
    int _brawlCount = 0;
    bool _ended = false;
};

}  // namespace nk
