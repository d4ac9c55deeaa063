/*
 * Runs the beats of a scripted scene on top of the shared action start, fire and completion.
 * StoryInit stops the level's timeline, and ActionStory::OnComplete starts it again, so a beat
 * that overrides the completion has to call the story one. In between, Fire queues the lines and
 * OnUpdate polls for taps; a tap goes through ClickHandler and DelayedSkip, which either brings
 * the next line through TryShowBubble or serves the beat. The other beats swap the tap for their
 * own end, such as a finished camera move or a timed wait, or add a visual effect to the lines.
 * OnDestroy cleans up without touching the timeline.
 */
#include "actors/story/ActionStory.h"

#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "framework/language/LangManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/patience/Satisfaction.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/SatisfactionMetter.h"
#include "ui/effects/MaterialManager.h"
#include "ui/hud/HUD.h"

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cctype>
#include <glm/geometric.hpp>

namespace nk {
namespace {

void PlayStorySound() {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(ActionStory::kSound);
}

// Accepts null, since a beat may sit on an object that has no character, and a character may have
// no meter.
void HideMeter(Character* character) {
    if (character && character->_satisfactionMetter)
        character->_satisfactionMetter->SetIsEnabled(false);
}

/// Lets go of the patience component and the waypoint of a story line that goes.
void ReleaseStoryAction(Action& action, Ref<Object>& tempNode) {
    if (Object* waypoint = tempNode.Get())
        action.GetWorld().Destroy(*waypoint);
    tempNode.Reset();
    // The patience component is released only if it still points at this beat; a later action that
    // has taken it over keeps its place.
    if (auto* patience = action.GetComponent<Satisfaction>(); patience && patience->currentAction == &action)
        patience->currentAction.Reset();
}

}  // namespace

// --- ActionStory -------------------------------------------------------------------------

void ActionStory::Describe(Schema<ActionStory>& /*schema*/) {}

// Cuts at each bar and adds the rest after the last one, so n bars give n + 1 lines. "Hi||Bye"
// gives "Hi", "" and "Bye"; "Hi|" gives "Hi" and "".
std::vector<std::string> ActionStory::SplitLines(std::string_view text) {
    if (text.empty())
        return {};
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|', start)) {
        lines.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

void ActionStory::Init(const ActionData& data) {
    StoryInit(data);
}

// Init overrides call this after setting up their own state, because the base start can already
// end the beat before it returns.
void ActionStory::StoryInit(const ActionData& data) {
    Action::Init(data);
    // The beat may have ended inside the start (an actor already at its target), or been
    // handed to the action its state machine names; stopping then would freeze the scene.
    if (!IsEnabled() || _isFinished)
        return;
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->TimelineStop();
}

void ActionStory::Fire() {
    HideMeter(GetCharacter());
    Action::Fire();
    // The bubble component has to exist before the first line is shown: ShowLine takes the line
    // off the queue either way, and without the component the line would be lost.
    if (!GetComponent<Bubble>())
        GetObject().AddComponent<Bubble>();
    // Works on a copy, so aData.text keeps its key. Translation comes before the cut, so the bars
    // of the translated text decide the lines.
    std::string text = aData.text;
    if (text.starts_with(kTextKeyPrefix)) {
        text = LangManager::Translated(text);
    }
    if (!text.empty()) {
        std::vector<std::string> lines = SplitLines(text);
        _queue.emplace(lines.begin(), lines.end());
    }
    TryShowBubble();
}

// True means a line was shown or is on its way, not that it is visible yet. With "A|B", Fire shows
// A at once, the first tap closes A and schedules B, and the second tap finds the queue empty,
// gets false and so serves the beat.
bool ActionStory::TryShowBubble() {
    if (!_queue || _queue->empty())
        return false;
    if (_firstBubble) {
        _firstBubble = false;
        ShowLine();
        return true;
    }
    DestroyBubble();
    // Holds off taps during the gap. The waiting line is still in the queue, so a second call now
    // would schedule another ShowLine for the same gap.
    _linePending = true;
    Utils::DelayedCall(this, kLineGap, [this] {
        _linePending = false;
        ShowLine();
    });
    return true;
}

void ActionStory::ShowLine() {
    if (!_queue || _queue->empty())
        return;
    PlayStorySound();
    std::string line = std::move(_queue->front());
    _queue->pop_front();
    if (Bubble* owner = GetComponent<Bubble>())
        bubble = owner->AddTextBubble(line);
}

// Counts only touches in their first phase, so a finger that stays down doesn't tap again on later
// frames.
bool ActionStory::IsTouch() const {
    const InputSystem* input = InputSystem::Find(GetWorld());
    if (!input)
        return false;
    const auto touches = input->Touches();
    return std::any_of(touches.begin(), touches.end(),
                       [](const Touch& touch) { return touch.phase == TouchPhase::Began; });
}

void ActionStory::ClickHandler() {
    // Blocks further taps until the delayed call runs, so one press can't queue two skips.
    _skipPending = true;
    Utils::DelayedCall(
        this, kTapDelay,
        [this] {
            // Cleared before the skip itself, because DelayedSkip may return early and taps would
            // otherwise stay blocked for good.
            _skipPending = false;
            DelayedSkip();
        },
        true);
}

void ActionStory::DelayedSkip() {
    // Checked again here because the delay runs in real time: the game may have been paused or the
    // beat finished since the tap. Such a tap is dropped, not kept for later.
    if (GetWorld().GetTime().timeScale == 0 || _linePending || _isFinished)
        return;
    if (!TryShowBubble()) {
        Service();
        return;
    }
    if (HUD* hud = HUD::Instance())
        hud->HideTapToContinue();
    // Restarts both waits for the new line: 0.2 s until a tap counts and 3 s until the prompt
    // shows again.
    _tapCDelapsed = false;
    _skipCooldown = kSkipCooldown;
    _tapCD = kTapPromptDelay;
}

void ActionStory::OnUpdate() {
    const Time& time = GetWorld().GetTime();
    if (time.timeScale == 0) {
        // Refilled on every paused frame, so a full 0.2 s must pass after the game resumes before
        // a tap counts. The early return also holds the prompt countdown and the base timer.
        _skipCooldown = kSkipCooldown;
        return;
    }
    float delta = float(time.deltaTime);
    // Runs down only once the beat has fired, so taps during the walk to the target are ignored.
    // The prompt countdown below doesn't wait for the fire.
    if (_skipCooldown > 0 && _isFired)
        _skipCooldown -= delta;
    if (!_tapCDelapsed) {
        if (_tapCD > 0) {
            _tapCD -= delta;
        } else {
            _tapCDelapsed = true;
            if (HUD* hud = HUD::Instance())
                hud->ShowTapToContinue();
        }
    }
    if (AcceptsTaps() && _skipCooldown <= 0 && !_skipPending && !_linePending) {
        const InputSystem* input = InputSystem::Find(GetWorld());
        bool tapped = input && (input->PointerDown() || input->KeyDown(Key::Space));
        if (tapped || IsTouch())
            ClickHandler();
    }
    // Comes last, so a tap in this frame is noted before the base update gets a chance to end the
    // beat.
    Action::OnUpdate();
}

void ActionStory::OnComplete() {
    // A beat already marked for removal must not restart the timeline, which then belongs to
    // whoever removed it.
    if (IsDoomed())
        return;
    if (HUD* hud = HUD::Instance())
        hud->HideTapToContinue();
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->TimelinePlay();
    Action::OnComplete();
}

void ActionStory::OnDestroy() {
    ReleaseStoryAction(*this, _tempNode);
}

// --- ActionLeaveStory --------------------------------------------------------------------

void ActionLeaveStory::Describe(Schema<ActionLeaveStory>& /*schema*/) {}

void ActionLeaveStory::Init(const ActionData& data) {
    StoryInit(data);
}

// Completes on arrival without the base fire, so no bubble, sound or tap is involved; the
// completion restarts the timeline.
void ActionLeaveStory::Fire() {
    OnComplete();
}

// --- ActionCamera ------------------------------------------------------------------------

void ActionCamera::Describe(Schema<ActionCamera>& schema) {
    schema.Field("container", &ActionCamera::container);
}

void ActionCamera::Init(const ActionData& data) {
    StoryInit(data);
}

void ActionCamera::Fire() {
    World& world = GetWorld();
    container = world.FindByName(kContainerName);
    Object* target = world.FindByName(aData.target);
    Ref<ActionCamera> self(this);
    // Both the end of the move and the one-frame wait may call this, so _served lets only the
    // first one through. The handle covers a beat that is gone by then.
    auto serveOnce = [self] {
        if (ActionCamera* camera = self.Get(); camera && !camera->_served && !camera->_isFinished) {
            camera->_served = true;
            camera->Service();
        }
    };
    if (!container || !target) {
        Log::Warning("ActionCamera '{}': no '{}' or no target '{}'; the pan is skipped", aData.id,
                     kContainerName, aData.target);
        // Serving the beat even without a pan keeps a wrong name in the data from leaving the
        // timeline stopped.
        Utils::WaitFrame(this, serveOnce);
        return;
    }
    Vec3 to = target->WorldPosition();
    // Keeps the container's own depth so that the pan moves only across the stage: from (0, 0,
    // -10) to a target at (5, 2, 0) it ends at (5, 2, -10).
    to.z = container->WorldPosition().z;
    _tween = Tween::MoveTo(*container, to,
                           {.duration = std::max(0.0f, Utils::ToFloat(aData.duration)),
                            .ease = Ease::InOutQuad,
                            .onComplete = serveOnce});
    // Compares the text, not the number: "0" gets this extra wait, while "0.0" relies on the
    // move's own completion.
    if (aData.duration == "0")
        Utils::WaitFrame(this, serveOnce);
}

bool ActionCamera::IsPanning() const {
    return _tween && Tween::IsRunning(_tween);
}

int ActionCamera::RemoveAll(World& world) {
    int removed = 0;
    for (ActionCamera* camera : world.FindAll<ActionCamera>()) {
        // Beats already on their way out are passed over and not counted.
        if (camera->IsDoomed())
            continue;
        world.DestroyNow(*camera);
        ++removed;
    }
    return removed;
}

void ActionCamera::OnDestroy() {
    // Without this the move would go on without its beat; stopping it leaves the container where
    // it is.
    if (_tween)
        Tween::Stop(_tween);
    _tween = 0;
    ActionStory::OnDestroy();
}

// --- ActionGhost -------------------------------------------------------------------------

void ActionGhost::Describe(Schema<ActionGhost>& schema) {
    schema.Field("_moveSpeed", &ActionGhost::_moveSpeed);
}

void ActionGhost::Init(const ActionData& data) {
    std::string id = Utils::ToLower(data.id);
    // The flag reads differently for the two kinds of figure. When set, a walking figure goes from
    // clear to opaque, but a standing one goes from opaque to clear. An id such as "GhostIn"
    // leaves it unset.
    _fadeIn = !Utils::EndsWith(id, "in");
    _stationary = id.find("stationary") != std::string::npos;
    // The start point and the renderers are gathered before StoryInit, because the base start may
    // go on to later stages of the beat that need them.
    _startPoint = GetObject().WorldPosition();
    _spriteRenderer.clear();
    for (SpriteRenderer* renderer : GetObject().GetComponentsInChildren<SpriteRenderer>())
        _spriteRenderer.emplace_back(renderer);
    StoryInit(data);
}

void ActionGhost::SetAlpha(float alpha) {
    for (const Ref<SpriteRenderer>& ref : _spriteRenderer) {
        // Writes plain white with the given alpha, so any tint on the sprites is replaced.
        if (SpriteRenderer* renderer = ref.Get())
            renderer->SetColor(Color{1, 1, 1, alpha});
    }
}

void ActionGhost::OnUpdate() {
    ActionStory::OnUpdate();
    // Checked after the base update, which may have fired or ended the beat in this same frame;
    // from the fire on, the alpha is set by Fire.
    if (_stationary || _isFired || IsDoomed())
        return;
    Character* character = GetCharacter();
    // Looked up until the character has a target node, then kept, so the full distance is measured
    // once from the start point.
    if (!_target && character) {
        if (Node* node = character->GetTargetNode()) {
            _target = &node->GetObject();
            _distance = glm::distance(_target->WorldPosition(), _startPoint);
        }
    }
    Object* target = _target.Get();
    if (!target || _distance <= 0)
        return;
    // The share of the walk still ahead. With 4 units in all and 1 left it is 0.25, giving an
    // alpha of 0.75 with _fadeIn set and 0.25 without.
    float ratio = glm::distance(GetObject().WorldPosition(), target->WorldPosition()) / _distance;
    SetAlpha(_fadeIn ? 1 - ratio : ratio);
}

void ActionGhost::Fire() {
    ActionStory::Fire();
    if (_stationary)
        StartRoutine(Fade(Utils::ToFloat(aData.duration)));
    else
        SetAlpha(_fadeIn ? 1 : 0);
}

Routine ActionGhost::Fade(float time) {
    if (_spriteRenderer.empty())
        co_return;
    // The first sprite's colour is used for all of them, and only the alpha changes during the
    // fade.
    SpriteRenderer* first = _spriteRenderer.front().Get();
    Color color = first ? first->GetColor() : Color{1};
    color.a = _fadeIn ? 1 : 0;
    const float end = _fadeIn ? 0 : 1;
    for (const Ref<SpriteRenderer>& ref : _spriteRenderer) {
        if (SpriteRenderer* renderer = ref.Get())
            renderer->SetColor(color);
    }
    // The exact comparison ends the loop because the clamp lands on 0 or 1 precisely. Over 2 s
    // with frames of 0.5 s the step is 0.25, so four steps finish it; a time of 0 or less does it
    // in one.
    while (color.a != end) {
        float step = time > 0 ? float(GetWorld().GetTime().deltaTime) / time : 1;
        color.a = std::clamp(color.a + (end > color.a ? step : -step), 0.0f, 1.0f);
        for (const Ref<SpriteRenderer>& ref : _spriteRenderer) {
            if (SpriteRenderer* renderer = ref.Get())
                renderer->SetColor(color);
        }
        co_await NextFrame{};
    }
}

void ActionGhost::OnComplete() {
    if (IsDoomed())
        return;
    ActionStory::OnComplete();
    // This pair of flags means a standing figure that has faded out, so its whole object goes, not
    // just the beat.
    if (_stationary && _fadeIn)
        GetWorld().Destroy(GetObject());
}

void ActionGhost::OnDestroy() {
    if (!_spriteRenderer.empty()) {
        if (SpriteRenderer* first = _spriteRenderer.front().Get())
            first->SetAlpha(_fadeIn ? 0 : 1);
    }
    ActionStory::OnDestroy();
}

// --- ActionRetrospect --------------------------------------------------------------------

void ActionRetrospect::Describe(Schema<ActionRetrospect>& schema) {
    schema.Field("effectCamera", &ActionRetrospect::effectCamera);
    schema.Field("excludeCamera", &ActionRetrospect::excludeCamera);
    schema.Field("character", &ActionRetrospect::character);
}

void ActionRetrospect::Fire() {
    Log::Info("ActionRetrospect");
    Object* actorObject = GetWorld().FindByName(aData.actor);
    character = actorObject ? actorObject->FindChild("Sprite") : nullptr;
    Renderer* renderer = character ? character->GetComponent<Renderer>() : nullptr;
    if (!renderer) {
        Log::Warning("ActionRetrospect '{}': '{}' has no child 'Sprite' with a renderer; no flashback",
                     aData.id, aData.actor);
    } else {
        // The sprite's own layer tells which half this is: already on the flashback layer means an
        // earlier beat began the flashback and this one drains it from 1 to -0.1; otherwise the
        // fill runs from -0.1 to 1.
        _endsFlashback = renderer->SortingLayer() == kFlashbackLayer;
        float from = _endsFlashback ? kFillFull : kFillEmpty;
        _endFill = _endsFlashback ? kFillEmpty : kFillFull;
        // On the way in the layer changes before the fill starts; on the way out it changes back
        // only after the drain, in OnEndRetrospect.
        if (!_endsFlashback)
            Utils::SetLayer(character.Get(), kFlashbackLayer);
        UpdateSepia(from);
        Ref<ActionRetrospect> self(this);
        _tween = Tween::Value(GetObject(), from, _endFill,
                              [self](float value) {
                                  if (ActionRetrospect* live = self.Get())
                                      live->UpdateSepia(value);
                              },
                              {.duration = std::max(0.0f, Utils::ToFloat(aData.duration)),
                               .ease = Ease::Linear,
                               .onComplete = [self] {
                                   if (ActionRetrospect* live = self.Get()) {
                                       // Marks the fill as done, so FinishTween has nothing left
                                       // to apply when the beat is destroyed.
                                       live->_tween = 0;
                                       if (live->_endsFlashback)
                                           live->OnEndRetrospect();
                                   }
                               }});
    }
    ActionStory::Fire();
}

void ActionRetrospect::UpdateSepia(float fill) {
    MaterialManager* materials = MaterialManager::InstanceIfAny();
    if (!materials)
        return;
    // The material is shared, so the fill changes for everything drawn with it.
    if (const MaterialRef& sepia = (*materials)[MaterialManager::Mat::SEPIA])
        sepia->fill = fill;
}

void ActionRetrospect::OnEndRetrospect() {
    Utils::SetLayer(character.Get(), kDefaultLayer);
}

// Jumps to the end state of a fill cut short, so the next flashback beat finds the layer and the
// fill in agreement. Does nothing when no fill started or it already ran out.
void ActionRetrospect::FinishTween() {
    if (!_tween)
        return;
    Tween::Stop(_tween);
    _tween = 0;
    UpdateSepia(_endFill);
    if (_endsFlashback)
        OnEndRetrospect();
}

void ActionRetrospect::OnDestroy() {
    FinishTween();
    ActionStory::OnDestroy();
}

// --- ActionMergedAnimation ---------------------------------------------------------------

void ActionMergedAnimation::Describe(Schema<ActionMergedAnimation>& schema) {
    schema.Field("actor", &ActionMergedAnimation::actor);
    schema.Field("showHiddenAtEnd", &ActionMergedAnimation::showHiddenAtEnd);
}

namespace {

/// The component that hosts the hidden object's waits, so they outlive the action.
Component* HostOf(Object* object) {
    return object ? object->GetComponent<Component>() : nullptr;
}

}  // namespace

void ActionMergedAnimation::Fire() {
    // Set only here, so until the fire OnUpdate still runs the normal story update.
    showHiddenAtEnd = Utils::EndsWith(aData.id, kShowSuffix);
    actor = GetWorld().FindByName(aData.item);
    sr.clear();
    if (Object* hidden = actor.Get()) {
        for (SpriteRenderer* renderer : hidden->GetComponentsInChildren<SpriteRenderer>(true)) {
            renderer->SetEnabled(false);
            sr.emplace_back(renderer);
        }
    } else {
        Log::Warning("ActionMergedAnimation '{}': no object '{}' to hide", aData.id, aData.item);
    }
    if (showHiddenAtEnd) {
        Ref<ActionMergedAnimation> self(this);
        Component* host = HostOf(actor.Get());
        // Waits on the hidden object's component when there is one; the handle makes the call do
        // nothing if the beat has gone by then.
        Utils::DelayedCall(
            host ? host : this, Utils::ToFloat(aData.duration),
            [self] {
                if (ActionMergedAnimation* live = self.Get())
                    live->OnComplete();
            },
            true);
    }
    ActionStory::Fire();
}

void ActionMergedAnimation::OnUpdate() {
    // With the timed end, taps, the prompt and the base timer are all left out once fired, so the
    // delayed call decides when the beat completes.
    if (!showHiddenAtEnd)
        ActionStory::OnUpdate();
}

void ActionMergedAnimation::OnComplete() {
    if (IsDoomed())
        return;
    if (showHiddenAtEnd) {
        // Copied because the call may run a frame later, when this beat and its own list can
        // already be gone.
        std::vector<Ref<SpriteRenderer>> renderers = sr;
        auto show = [renderers] {
            for (const Ref<SpriteRenderer>& ref : renderers) {
                if (SpriteRenderer* renderer = ref.Get())
                    renderer->SetEnabled(true);
            }
        };
        // A frame later, once the animation has let go of it; an object with nothing of its
        // own to wait on shows again at once rather than never.
        if (Component* host = HostOf(actor.Get()))
            Utils::WaitFrame(host, show);
        else
            show();
    } else if (Object* hidden = actor.Get()) {
        GetWorld().Destroy(*hidden);
    }
    ActionStory::OnComplete();
}

// --- ActionFakeMouse ---------------------------------------------------------------------

void ActionFakeMouse::Describe(Schema<ActionFakeMouse>& /*schema*/) {}

void ActionFakeMouse::Fire() {
    ActionStory::Fire();
    Object* collectible = GetWorld().FindByName(kCollectibleName);
    // A count of 0 means no component of the collectible took the message, which is reported just
    // like a missing object.
    if (!collectible || Registry::Broadcast(*collectible, "EnableCollider") == 0)
        Log::Warning("ActionFakeMouse '{}': no '{}' to enable; the beat waits for nothing", aData.id,
                     kCollectibleName);
}

ActionFakeMouse* ActionFakeMouse::FindInScene(const World& world) {
    for (ActionFakeMouse* action : world.FindAll<ActionFakeMouse>()) {
        // Skips beats marked for removal, so the collectible's tap doesn't reach one that can no
        // longer complete.
        if (!action->IsDoomed())
            return action;
    }
    return nullptr;
}

}  // namespace nk
