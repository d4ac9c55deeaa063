/*
 * Runs the two kinds of actor behaviour on the movie set: acting on a numbered spot, and waiting
 * for an order before acting. Both look up the controller and register with it in OnStart, then
 * keep a reference that is checked before each use, so they also run in a level without one.
 * Leaving happens in two stages: a flag set at once blocks repeated dismissals, and a delayed
 * callback clears the broken heart and completes the action.
 */
#include "actors/movieset/actions/ActorActions.h"

#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "actors/stations/Usable.h"
#include "framework/language/LangManager.h"
#include "level/movieset/MovieSet.h"
#include "level/movieset/MovieSetController.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/ImageBubble.h"

#include "engine/input/Collider2D.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <cctype>

namespace nk {
namespace {

std::string Translate(const std::string& key) {
    return LangManager::Translated(key);
}

}  // namespace

// --- ActionAct ----------------------------------------------------------------------------

void ActionAct::Describe(Schema<ActionAct>& /*schema*/) {}

// Reads just the final character, so a name ending in "3" gives 3, one ending in "12" gives 2, and
// one ending in a letter gives 0. The cast is needed because isdigit is undefined for negative
// char values.
int ActionAct::SpotNumber(std::string_view stationName) {
    if (stationName.empty())
        return 0;
    const char last = stationName.back();
    return std::isdigit(static_cast<unsigned char>(last)) ? last - '0' : 0;
}

void ActionAct::OnStart() {
    _controller = MovieSetController::Find();
    if (MovieSetController* controller = _controller.Get())
        controller->RegisterActor(this);
    // Without a station the number stays 0, the same value as for a name that does not end in a
    // digit.
    if (Usable* station = GetActionUsable())
        _param = SpotNumber(station->GetObject().Name());
}

void ActionAct::Fire() {
    Action::Fire();
    Character* character = GetCharacter();
    if (MovieSetController* controller = _controller.Get()) {
        if (Node* node = character ? character->GetTargetNode() : nullptr)
            controller->SetSpotlightActive(node, true);
        // The collider is switched off only when a controller was found, in the same step that
        // lights the spot and announces the act.
        if (BoxCollider2D* collider = character ? character->collider.Get() : nullptr)
            collider->SetEnabled(false);
        controller->InvokeActorActEvent(_param);
    }
    // Remembered here because ForceTimeout later shows and hides the broken heart on this bubble;
    // it stays null when the character has no target station.
    Usable* station = character ? character->GetTargetUsable() : nullptr;
    _imageBubble = station ? station->imageBubble.Get() : nullptr;
}

void ActionAct::PlayLine(const MovieSceneData& line) {
    // An empty animation leaves the previous pose in place, and an empty dialogue leaves the
    // previous bubble open.
    if (!line.Animation().empty())
        aData.emot = line.Animation();
    if (line.Dialogue().empty())
        return;
    auto* speech = GetComponent<Bubble>();
    if (!speech)
        speech = GetObject().AddComponent<Bubble>();
    BubbleSpeechPrefab* shown = speech->AddTextBubble(Translate(line.Dialogue()));
    bubble = shown;
    // The bubble is moved once, right after it is created: with the carriage in the world, a
    // bubble at height 5 ends up at 4.
    if (shown && GetWorld().FindByName(kCarriageName)) {
        Object& body = shown->GetObject();
        body.SetWorldPosition(body.WorldPosition() - Vec3(0, kCarriageDrop, 0));
    }
}

void ActionAct::CloseBubble() {
    BubbleSpeechPrefab* shown = bubble.Get();
    if (!shown)
        return;
    if (Bubble* owner = shown->bubble.Get())
        owner->TryDestroyCurrentBubble(false);
    // Forgetting the bubble makes a second call return early, so ForceTimeout can call this
    // whether or not a line is showing.
    bubble.Reset();
}

void ActionAct::ForceTimeout(bool failed, float delay) {
    if (_leaving || _isFinished || IsDoomed())
        return;
    _leaving = true;
    if (failed) {
        // A failed scene with a delay of 0.5 makes the actor leave after 1.3 seconds, which leaves
        // time for the broken heart to be seen.
        delay += kFailedDelay;
        if (ImageBubble* heart = _imageBubble.Get())
            heart->ShowBrokenHeart();
    }
    CloseBubble();
    After(delay, [this] {
        if (ImageBubble* heart = _imageBubble.Get())
            heart->HideBrokenHeart();
        // The leave event goes out before OnComplete, while the action is still running and its
        // spot number can be read.
        if (MovieSetController* controller = _controller.Get())
            controller->InvokeActorLeaveEvent(_param);
        _timeout = true;
        OnComplete();
    });
}

// --- ActionActorRequireItem ---------------------------------------------------------------

void ActionActorRequireItem::Describe(Schema<ActionActorRequireItem>& /*schema*/) {}

void ActionActorRequireItem::OnStart() {
    _controller = MovieSetController::Find();
    if (MovieSetController* controller = _controller.Get())
        controller->RegisterActor(this);
}

bool ActionActorRequireItem::CanService() {
    return !_withdrawn && ActionRequireItem::CanService();
}

int ActionActorRequireItem::DeliverRequireItem(const std::string& itemId) {
    // Returns the number of entries still listed without touching the list, so the caller sees
    // that nothing was accepted.
    if (_withdrawn)
        return int(RecentRequireItemList().size());
    return ActionRequireItem::DeliverRequireItem(itemId);
}

void ActionActorRequireItem::Withdraw() {
    _withdrawn = true;
    // No longer the fired order of its station, so no delivery is handed to it.
    _isFired = false;
}

void ActionActorRequireItem::Timeout() {
    if (_isFinished || _withdrawn || IsDoomed())
        return;
    // Both flags are set before the controller is called. DismissActors may reach back into this
    // order, and ForceTimeout then returns at once instead of scheduling a second departure.
    _isFinished = true;
    Withdraw();
    ImageBubble* heart = OrderBubble();
    if (heart)
        heart->CloseBubble(false);
    if (MovieSetController* controller = _controller.Get()) {
        controller->UnregisterActor(this);
        controller->DismissActors(this, true);
        if (heart)
            heart->ShowBrokenHeart();
    }
    After(kBrokenHeartDelay, [this] {
        if (ImageBubble* shown = OrderBubble(); shown && _controller)
            shown->HideBrokenHeart();
        // The base timeout is held back until the heart has shown for 0.8 seconds; until then the
        // order stays on the actor as withdrawn.
        ActionRequireItem::Timeout();
    });
}

void ActionActorRequireItem::ForceTimeout(float delay) {
    if (_isFinished || _withdrawn || IsDoomed())
        return;
    Withdraw();
    if (ImageBubble* heart = OrderBubble()) {
        heart->CloseBubble(false);
        heart->ShowBrokenHeart();
    }
    // A delay of 1 ends the order after 1.8 seconds. Unlike Timeout, this path leaves _isFinished
    // unset and completes the order directly with _timeout set.
    After(double(delay) + kBrokenHeartDelay, [this] {
        if (ImageBubble* heart = OrderBubble())
            heart->HideBrokenHeart();
        _timeout = true;
        OnComplete();
    });
}

void ActionActorRequireItem::OnComplete() {
    if (IsDoomed())
        return;
    // ForceTimeout does not unregister the order itself, so its departure from the controller's
    // list happens here.
    if (MovieSetController* controller = _controller.Get())
        controller->UnregisterActor(this);
    ActionRequireItem::OnComplete();
}

}  // namespace nk
