#pragma once

#include "actors/service/ActionRequireItem.h"
#include "actors/service/ActionSimple.h"
#include "actors/stations/Usable.h"
#include "actors/stations/timers/CookingTimer.h"

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nk {

class Action;
class ActionForceStock;
class EventTable;
class Object;
class UsableState;
struct ActionData;

template <typename T>
class Schema;

/// The scripted tutorial of a first level: it leads a new player through the first
/// customers one station at a time. While it lives every station found at its creation
/// is blocked; each order, payment and forced restocking that fires gets a resolver that
/// opens the one station to use next, points a hint arrow at it and (for orders and
/// payments) holds the level's timeline until the player has queued work there. Between
/// the steps it shows the numbered lines of the level's "Tutorial" table as speech.
///
/// The level reports the Gameplay timeline type while it lives (no timeline start is
/// raised for it), and `TMLevel::tutorialInstance` points at it from its start to its
/// end, so patience, score, the tray and the station timers follow their tutorial rules.
///
/// Made by Init on an object "Tutorial"; ends when that object is destroyed. Its end
/// unblocks exactly the stations it blocked, sets the timeline type to Intro and
/// unsubscribes every resolver it made, ended or not.
class Tutorial : public Component {
public:
    static constexpr const char* kObjectName = "Tutorial";
    static constexpr const char* kTableName = "Tutorial";
    /// The speech a message becomes: this action row, made in code.
    static constexpr const char* kSpeechId = "actionStoryBackGround";
    static constexpr const char* kSpeechType = "ActionStoryBackground";
    static constexpr const char* kSpeechDuration = "5";
    static constexpr const char* kPayId = "actionPay";
    static constexpr const char* kCashRegisterTag = "CashRegister";
    /// Seconds of game time before the arrow over a dirty table appears.
    static constexpr double kTableArrowDelay = 1.5;

    /// One line of the table, its text already translated.
    struct TutorialMessage {
        std::string actor;
        std::string text;
        std::string target;
        std::string emot;
        float delay = 0;
    };

    /// The base of the three step guides. It listens through the tutorial's events (the
    /// tutorial is the owner of every subscription) until it ends; End asks for the next
    /// line and lets the timeline run again.
    class Resolver {
    public:
        explicit Resolver(Tutorial& tutorial) : _tutorial(&tutorial) {}
        virtual ~Resolver() = default;
        Resolver(const Resolver&) = delete;
        Resolver& operator=(const Resolver&) = delete;

        /// Unsubscribes, requests the next message and resumes the timeline; once only.
        virtual void End();
        /// Drops every subscription; the resolver then reacts to nothing.
        void Unsubscribe();
        bool HasEnded() const { return _ended; }
        bool IsSubscribed() const { return !_subscriptions.empty(); }
        /// The station the player is to use now, or null.
        Usable* CurrentUsable() const { return _currentUsable.Get(); }

    protected:
        /// Subscribes `callback` to `event` with the tutorial as owner; the token removes
        /// just this subscription through Drop.
        template <typename EventT, typename Callback>
        uint64_t Listen(EventT& event, Callback callback) {
            const uint64_t id = event.Subscribe(_tutorial, std::move(callback));
            _subscriptions.push_back({++_nextToken, [&event, id] { event.Unsubscribe(id); }});
            return _nextToken;
        }
        /// Removes the subscription of `token`; an unknown or spent token changes nothing.
        void Drop(uint64_t& token);
        Tutorial& Owner() const { return *_tutorial; }

        Tutorial* _tutorial;
        Ref<Usable> _currentUsable;
        bool _ended = false;
        uint64_t _chainToken = 0;
        /// Delayed steps run only while this resolver still exists.
        std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    private:
        std::vector<std::pair<uint64_t, std::function<void()>>> _subscriptions;
        uint64_t _nextToken = 0;
    };

    /// Leads through one customer's order: to the station of each product (each part of
    /// a two-part product in turn), through a preparing device when the product needs
    /// one, and finally to the customer's own place.
    class ActionRequireItemResolver : public Resolver {
    public:
        ActionRequireItemResolver(Tutorial& tutorial, ActionRequireItem& order);

        Ref<ActionRequireItem> actionToResolve;
        std::vector<std::string> requiredItems;

        /// Starts: subscribes, asks for a message, stops the timeline and takes the first step.
        void Begin();
        Usable* HintUsable() const { return _hintUsable.Get(); }
        bool IsLastStep() const { return _lastStep; }

    private:
        void Step();
        void EndStep();
        void OnActionInitHandler(Usable* usable, const ActionData& data);
        void UsableState_OnStateStartEv(Component* sender, const EventTable& table);
        void UsableState_OnUsableClick(UsableState* state);

        Ref<Usable> _hintUsable;
        bool _lastStep = false;
        Ref<StateTimerOfferItem> _timer;
        uint64_t _stateStartToken = 0;
        uint64_t _clickToken = 0;
    };

    /// Leads to the cash register, then to a table that needs cleaning when there is one.
    class ActionPayResolver : public Resolver {
    public:
        ActionPayResolver(Tutorial& tutorial, ActionSimple& payment);

        Ref<ActionSimple> actionToResolve;

        void Begin();

    private:
        void Step();
        void OnActionInitHandler(Usable* usable, const ActionData& data);
    };

    /// Opens the station a forced restocking names and ends at the heroine's next queued
    /// work, wherever it is. It does not stop the timeline.
    class ActionForceStockResolver : public Resolver {
    public:
        ActionForceStockResolver(Tutorial& tutorial, ActionForceStock& action);

    private:
        void Controllable_OnActionChainAddEv(Usable* usable, const ActionData& data);
    };

    static inline Ref<Tutorial> Instance;
    static inline Event<> OnTutorialStart;
    /// Whenever a tutorial object goes, also an older one replaced by a newer one.
    static inline Event<> OnTutorialFinish;

    /// Creates the object "Tutorial" with its component: the level reads Gameplay, every
    /// active station is blocked and the level's "Tutorial" table is read (a missing table
    /// leaves no messages). It starts, and becomes Instance, in the next frame. Null
    /// without a current world.
    static Tutorial* Init();

    /// A fired action's hand-over (see Action::OnFireTutorial): an order, or a payment
    /// ("actionPay" on an ActionSimple), gets a new resolver; anything else nothing.
    void OnActionFire(Action& action);
    void OnActionFire(ActionRequireItem& action);
    void OnActionFire(ActionSimple& action);
    void OnActionFire(ActionForceStock& action);
    /// Services are heard but change nothing.
    void OnActionService(Action& /*action*/) {}

    /// Requests the next message: at most one request per frame, none past the last
    /// message. The line shows after its "#delay" of game time, as speech of its actor;
    /// a number missing from the table logs an error and the count stays.
    void PlayNextMessage();

    /// Replaces the messages (Init reads them from the level's table).
    void SetMessages(std::map<int, TutorialMessage> messages) { _messages = std::move(messages); }
    const std::map<int, TutorialMessage>& Messages() const { return _messages; }
    /// The number of the next message to show.
    int NextMessage() const { return _id; }
    const std::vector<Ref<Usable>>& DisabledUsables() const { return _disabledUsables; }
    /// The resolver made last, or null.
    Resolver* CurrentResolver() const { return _resolver.get(); }
    /// Every resolver made by this tutorial that is still kept (subscribed or last).
    const std::vector<std::shared_ptr<Resolver>>& Resolvers() const { return _resolvers; }

    // Helpers the resolvers share.

    /// Unblocks or blocks a station; null is ignored.
    static void Open(Usable* usable);
    static void Block(Usable* usable);
    /// Removes the arrows shown, then points one at `idOrName` (part 0).
    static void PointArrowAt(const std::string& idOrName);
    /// The station of the arrow shown now (the arrow's nearest station among its
    /// parents), or null.
    static Usable* ArrowUsable();
    /// The nearest station among `object` and its parents, or null.
    static Usable* UsableAbove(Object* object);

    static void Describe(Schema<Tutorial>& schema);

protected:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void ReadMessages();
    void BlockStations();
    void OnFireEv(Component* sender, const EventTable& table);
    void OnServiceEv(Component* sender, const EventTable& table);
    void Adopt(std::shared_ptr<Resolver> resolver);
    void RunMessageStep();

    std::shared_ptr<Resolver> _resolver;
    std::vector<std::shared_ptr<Resolver>> _resolvers;
    std::vector<Ref<Usable>> _disabledUsables;
    std::map<int, TutorialMessage> _messages;
    int _id = 0;
    bool _wasMasageThisFrame = false;
    bool _listening = false;
};

}  // namespace nk
