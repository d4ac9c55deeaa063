/*
 * Keeps a crowd murmur going during Gameplay. Timeline events start and stop two timers: one
 * recounts the characters and asks for an ambient when the rating changes, the other repeats the
 * request for the latest rating. The two share only the current density, so the repeat plays
 * whatever the last count found.
 */
#include "level/venues/CustomerAmbientManager.h"

#include "actors/actions/EventTable.h"
#include "actors/characters/Character.h"
#include "framework/sound/SoundManager.h"
#include "level/core/TMLevel.h"

#include "engine/base/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <exception>

namespace nk {
namespace {

void RequestAmbient(const std::string& id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->PlayAmbient(id);
}

}  // namespace

void CustomerAmbientManager::Describe(Schema<CustomerAmbientManager>& schema) {
    schema.Field("threshold", &CustomerAmbientManager::threshold)
        .Field("interval", &CustomerAmbientManager::interval);
}

// Whole steps decide the rating: at a threshold of 5, counts 0 to 4 are low, 5 to 9 medium, and 10
// or more high. A threshold of zero or less rates everything low instead of dividing by zero.
CustomerAmbientManager::CustomerDensity CustomerAmbientManager::Rate(int count, int threshold) {
    const int steps = threshold > 0 ? count / threshold : 0;
    if (steps <= 0)
        return CustomerDensity::low;
    return steps == 1 ? CustomerDensity::medium : CustomerDensity::high;
}

std::string CustomerAmbientManager::AmbientId(CustomerDensity density) {
    std::string id(kAmbientPrefix);
    switch (density) {
        case CustomerDensity::low:
            return id + "low";
        case CustomerDensity::medium:
            return id + "medium";
        case CustomerDensity::high:
            return id + "high";
    }
    return id + "low";
}

void CustomerAmbientManager::Init() {
    Singleton<CustomerAmbientManager>::Init();
    // Init may run again; the flag keeps the handler from being subscribed twice, which would
    // start each Gameplay twice.
    if (!_listening) {
        _listening = true;
        TMLevel::OnTimelineStart.Subscribe(this, [this](Component* /*sender*/, const EventTable& table) {
            try {
                HandleTimeline(table.Text("timelineType"));
            } catch (const std::exception& error) {
                Log::Error("{}", error.what());
            }
        });
    }
    // The level raises its first timeline while it is made, before this manager starts:
    // take up a Gameplay that already runs.
    if (TMLevel* level = TMLevel::InstanceIfAny();
        level && level->currentTimelineType == TimelineType::Gameplay && !_isRunning)
        Begin();
}

void CustomerAmbientManager::OnStart() {
    Init();
}

void CustomerAmbientManager::OnDestroy() {
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
    End();
}

void CustomerAmbientManager::HandleTimeline(const std::string& timelineType) {
    if (timelineType == "Gameplay")
        Begin();
    else if (timelineType == "Outro")
        End();
}

void CustomerAmbientManager::Begin() {
    // Timers of an earlier Begin are cancelled first; otherwise their ids would be overwritten and
    // they could no longer be stopped.
    End();
    _isRunning = true;
    UpdateStatus();
    _ratingTimer = Every(kRatingInterval, kRatingInterval, [this] { UpdateStatus(); });
    _loopTimer = Every(kFirstRepeatDelay, interval, [this] { UpdateLoop(); });
    RequestAmbient(AmbientId(CustomerDensity::low));
}

void CustomerAmbientManager::End() {
    _isRunning = false;
    if (_ratingTimer)
        CancelTimer(_ratingTimer);
    if (_loopTimer)
        CancelTimer(_loopTimer);
    // Zero stands for no timer, so a repeated End, as from Begin or OnDestroy, cancels nothing
    // twice.
    _ratingTimer = 0;
    _loopTimer = 0;
}

void CustomerAmbientManager::UpdateStatus() {
    _customerCount = 0;
    for (const Character* character : GetWorld().FindAll<Character>()) {
        if (character->GetObject().IsActive() && character->IsEnabled())
            ++_customerCount;
    }
    _currentDensity = Rate(_customerCount, threshold);
    // The previous density starts as high, so a first count of low or medium already passes as a
    // change.
    if (_currentDensity != _previousDensity)
        RequestAmbient(AmbientId(_currentDensity));
    _previousDensity = _currentDensity;
}

void CustomerAmbientManager::UpdateLoop() {
    RequestAmbient(AmbientId(_currentDensity));
}

}  // namespace nk
