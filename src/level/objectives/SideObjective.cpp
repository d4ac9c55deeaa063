/*
 * Runs a level's side objective from the start of play to the outro: it sets up the HUD display,
 * counts matching events, and ends in success or failure. The start of the Gameplay timeline leads
 * through Init to SetUpDisplay, which waits if the HUD is not there yet. Events pass through
 * CheckAction to CountOne, which moves the meter and calls OnComplete at the target. The isActive
 * flag, set with the display, lets a single ending through. The task panel slides separately, its
 * position kept in _sideObjectivePanelHidden. The timed window and the two subclasses at the end
 * build on this flow.
 */
#include "level/objectives/SideObjective.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/characters/Character.h"
#include "actors/stations/UsableState.h"
#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/startup/TMInitManager.h"
#include "framework/startup/TMStatics.h"
#include "framework/utils/Utils.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/core/TMLevel.h"
#include "ui/icons/IconManager.h"

#include <fmt/format.h>

#include <exception>

namespace nk {
namespace {

constexpr std::string_view kHud = "HUD";
constexpr std::string_view kDisplay = "SideObjective";
constexpr const char* kIconFolder = "SideObjectiveIcons/side_objective_icon_";
constexpr double kPanelShownSeconds = 4;       // after the display set-up
constexpr double kPanelAfterPressSeconds = 3;  // after the slide of a press
constexpr double kSortingDelaySeconds = 0.3;   // real time, while the panel slides out
constexpr double kOutroStepSeconds = 2;
constexpr int kShownOrder = 1;
constexpr int kHiddenOrder = -1;
constexpr int kBlinkLayer = 1;

// Accepts a null root, so lookups can be chained and a missing parent simply gives null at the
// end.
Object* FindUnder(Object* root, std::string_view name) {
    return root ? Utils::FindChildIncludingDeactivated(root, name) : nullptr;
}

template <typename T>
T* ComponentOf(Object* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

void PlaySound(std::string_view id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

}  // namespace

void SideObjectiveInfoHolder::Describe(Schema<SideObjectiveInfoHolder>& schema) {
    schema.Field("timesServed", &SideObjectiveInfoHolder::timesServed);
}

void SideObjective::Describe(Schema<SideObjective>& schema) {
    schema.Field("minTaskPanelWidth", &SideObjective::minTaskPanelWidth);
}

// Null also when the level's objective is of a class that does not derive from SideObjective.
SideObjective* SideObjective::Current() {
    TMLevel* level = TMLevel::InstanceIfAny();
    return level ? dynamic_cast<SideObjective*>(level->sideObjective.Get()) : nullptr;
}

// Pads to two digits: 3 gives "Obj_03" and 12 gives "Obj_12".
std::string SideObjective::MeterName(int target) {
    return fmt::format("Obj_{:02d}", target);
}

// Compares the exact class name, so a sender whose class merely derives from the named one does
// not match.
bool SideObjective::IsClass(const Component* sender, std::string_view name) {
    return sender && sender->ClassName() == name;
}

std::vector<std::string> SideObjective::Words(std::string_view text) {
    std::vector<std::string> words;
    for (std::string_view word : SplitWords(text))
        words.emplace_back(word);
    return words;
}

double SideObjective::GameTime() const {
    return GetWorld().GetTime().time;
}

// --- Life --------------------------------------------------------------------------------

void SideObjective::OnCreate() {
    TMLevel::OnTimelineStart.Subscribe(this, &SideObjective::TimelineStartHandler);
    ActionManager::OnLevelEnd.Subscribe(this, &SideObjective::OnLevelEnd);
}

void SideObjective::OnStart() {
    BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny();
    if (!scenes) {
        DoWhenHUDLoaded();
        return;
    }
    // The HUD may finish loading after this objective has been destroyed; the handle then yields
    // null where a captured `this` would dangle.
    Ref<SideObjective> self(this);
    scenes->DoWhenHUDLoaded([self] {
        if (SideObjective* objective = self.Get())
            objective->DoWhenHUDLoaded();
    });
}

void SideObjective::OnDestroy() {
    // The buttons' pointer listeners name this component as owner and end with it.
    TMLevel::OnTimelineStart.Unsubscribe(this, &SideObjective::TimelineStartHandler);
    ActionManager::OnLevelEnd.Unsubscribe(this, &SideObjective::OnLevelEnd);
}

// Runs once the HUD is there and keeps the display hidden until it has been filled in. Without a
// display in the HUD it stops, and sideObjectiveGUI stays unset.
void SideObjective::DoWhenHUDLoaded() {
    Object* display = FindUnder(GetWorld().FindByName(kHud), kDisplay);
    if (!display)
        return;
    sideObjectiveGUI = Ref<Object>(display);
    sideObjectiveCanvas = Ref<Canvas>(display->GetComponent<Canvas>());
    display->SetActive(false);
    _animator = Ref<Animator>(display->GetComponent<Animator>());
    TMLevel* level = TMLevel::InstanceIfAny();
    // In debug mode with the level already in Gameplay, the objective starts itself here and does
    // not wait for the timeline event.
    if (TMStatics::debug && level && level->currentTimelineType == TimelineType::Gameplay) {
        Init();
        Utils::WaitFrame(this, [this] { SetUpDisplay(); });
    } else if (_displayPending) {
        SetUpDisplay();
    }
}

void SideObjective::TimelineStartHandler(Component* /*sender*/, const EventTable& args) {
    if (!args.Has("timelineType"))
        return;
    std::string timeline = args.Text("timelineType");
    // Covers Init and the start of the outro routine. The display set-up runs a frame later,
    // outside this block.
    try {
        if (timeline == "Gameplay") {
            Init();
            Utils::WaitFrame(this, [this] { SetUpDisplay(); });
        } else if (timeline == "Outro") {
            StartRoutine(DelayedHidePanel());
        }
    } catch (const std::exception& error) {
        Log::Error("Side objective '{}' could not start: {}", sideObjectiveInfo.objective, error.what());
    }
}

// Raises the event on every call. A subclass that subscribes to events here needs its own test of
// _isInit, as SideObjectieFire has, or it would subscribe twice.
void SideObjective::Init() {
    _isInit = true;
    OnSideObjectiveInit.Raise();
}

void SideObjective::SetUpDisplay() {
    // A short Intro can hand over to Gameplay before the HUD scene has loaded; the
    // display is then set up as soon as it has.
    _displayPending = !sideObjectiveGUI;
    if (_displayPending)
        return;
    // Has to come before the display is switched on, because InitGUI ends by switching it off.
    InitGUI();
    Object* display = sideObjectiveGUI.Get();
    if (!display)
        return;
    // From here on OnComplete and Fail take effect; before this both return at once.
    isActive = true;
    display->SetActive(true);
    ShowHideObjectiveBar();
    EnableObjects();
    StartRoutine(DelayedHide());
}

// Finds the parts of the display by name and fills them from the objective's data. Apart from the
// HUD and the display itself, a missing part leaves an empty handle, and the methods that use it
// later skip it.
void SideObjective::InitGUI() {
    Object* hud = GetWorld().FindByName(kHud);
    if (!hud)
        return;
    Object* display = FindUnder(hud, kDisplay);
    if (!display)
        return;
    Object* panel = FindUnder(display, "TaskPanel");
    Object* label = FindUnder(panel, "TaskLabel");
    _sideObjectiveTaskPanel = Ref<Object>(panel);
    _sideObjectiveTaskPanelRectT = Ref<RectTransform>(ComponentOf<RectTransform>(panel));
    _sideObjectiveTaskLabel = Ref<Object>(label);
    _sideObjectiveTaskLabelRectT = Ref<RectTransform>(ComponentOf<RectTransform>(label));
    _sideObjectiveTaskButton = Ref<Button>(ComponentOf<Button>(FindUnder(display, "SmallInfo")));
    _sideObjectiveAlternativeTaskButton = Ref<Button>(ComponentOf<Button>(panel));
    Object* icon = FindUnder(display, "SideObjectiveIcon");
    _sideObjectiveIcon = Ref<Object>(icon);

    TMLevel* level = TMLevel::InstanceIfAny();
    if (IconManager* icons = IconManager::InstanceIfAny(); icons && icon && level) {
        if (auto* image = icon->GetComponentInChildren<UiImage>(true))
            icons->LoadSprite(image, kIconFolder + level->LevelName());
    }
    if (icon)
        icon->SetActive(true);
    if (label) {
        label->SetActive(true);
        if (auto* text = label->GetComponent<Text>())
            text->SetText(sideObjectiveInfo.text);
    }
    _iconCompleted = Ref<Object>(FindUnder(display, "SideObjectiveCompleted"));
    _iconFailed = Ref<Object>(FindUnder(display, "SideObjectiveFailed"));

    // A target of 5 looks for "Obj_05" and falls back to "Obj_01". A target of 0 has no fallback,
    // so without a meter of its own name the fill stays unset and UpdateMeter does nothing.
    int target = sideObjectiveInfo.timesToService;
    Object* meter = FindUnder(display, MeterName(target));
    if (!meter && target != 0)
        meter = FindUnder(display, MeterName(1));
    if (meter) {
        _sideObjectiveMeter = Ref<Object>(meter);
        meter->SetActive(true);
        _sideObjectiveFill = Ref<UiImage>(ComponentOf<UiImage>(FindUnder(meter, "Fill")));
        if (UiImage* fill = _sideObjectiveFill.Get())
            fill->SetFillAmount(0);
    }
    // Sets the width and keeps the height the panel already has.
    if (RectTransform* rect = _sideObjectiveTaskPanelRectT.Get())
        rect->SetSizeDelta(Vec2(minTaskPanelWidth, rect->SizeDelta().y));

    for (Button* button : {_sideObjectiveTaskButton.Get(), _sideObjectiveAlternativeTaskButton.Get()}) {
        if (!button)
            continue;
        auto* trigger = button->GetObject().GetComponent<PointerTrigger>();
        if (!trigger)
            trigger = button->GetObject().AddComponent<PointerTrigger>();
        // Dropping the old listener first means that a second set-up does not leave two, which
        // would handle one press twice.
        trigger->On(PointerEventType::Down).UnsubscribeAll(this);
        trigger->On(PointerEventType::Down).Subscribe(this, [this](const PointerEvent&) {
            SideObjectiveButtonhandler();
        });
    }
    display->SetActive(false);
}

// --- Counting and ending -----------------------------------------------------------------

void SideObjective::CheckAction(Component* sender, const EventTable& args) {
    if (!Open())
        return;
    const SideObjectiveInfo& info = sideObjectiveInfo;
    // Events without the column are turned away here, before its text is read below.
    if (!info.sheetParam.empty() && !args.Has(info.sheetParam))
        return;
    if (!IsClass(sender, info.action))
        return;
    if (!info.sheetParam.empty()) {
        std::string value = args.Text(info.sheetParam);
        std::vector<std::string> wanted = Words(info.param);
        if (std::find(wanted.begin(), wanted.end(), value) == wanted.end())
            return;
    }
    CountOne();
}

// The two hooks run before the counter goes up, so they still see the old count.
void SideObjective::CountOne() {
    OnSideObjectiveActionFire();
    OnSideObjectiveActionComplete();
    ++sideObjectiveInfo.counter;
    UpdateMeter();
    // Tests for equality, so completion comes on the step that reaches the target: with a target
    // of 3, the third count completes and a fourth does not ask again.
    if (sideObjectiveInfo.counter == sideObjectiveInfo.timesToService)
        OnComplete();
}

void SideObjective::SetMeterFill(float amount) {
    if (UiImage* fill = _sideObjectiveFill.Get())
        fill->SetFillAmount(amount);
}

// Without a fill image there is neither a meter change nor a blink.
void SideObjective::UpdateMeter() {
    if (!_sideObjectiveFill)
        return;
    // Both casts are needed: 2 of 4 gives 0.5, where integer division would give 0.
    SetMeterFill(float(sideObjectiveInfo.counter) / float(sideObjectiveInfo.timesToService));
    ShowParticles();
}

void SideObjective::ShowParticles() {
    if (Animator* animator = _animator.Get())
        animator->Play("SideObjBlink", kBlinkLayer);
}

void SideObjective::DeactivateMeter() {
    if (Object* meter = _sideObjectiveMeter.Get())
        meter->SetActive(false);
}

// Ends the objective successfully, once. Clearing isActive first means a listener of
// OnSideObjectiveEnd that calls back in is stopped at the guard, and the completed flag is set
// before the event so that listeners can read the result.
void SideObjective::OnComplete() {
    if (!isActive)
        return;
    isActive = false;
    PlaySound("SideObjectiveComplete");
    sideObjectiveInfo.sideObjectiveCompleted = true;
    OnSideObjectiveEnd.Raise();
    if (Object* mark = _iconCompleted.Get())
        mark->SetActive(true);
    if (Object* icon = _sideObjectiveIcon.Get())
        icon->SetActive(false);
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!level)
        return;
    // The reward is added even when no character is found to show the bonus on; a score of 500
    // with a reward of 100 becomes 600.
    level->SetScore(level->Score() + sideObjectiveInfo.reward);
    Object* heroine = GetWorld().FindByName(level->playableCharacter);
    Character* character = heroine ? heroine->GetComponent<Character>() : nullptr;
    if (BonusManagerV2* bonuses = BonusManagerV2::InstanceIfAny(); bonuses && character)
        bonuses->VisualizeBonus(*character, BonusManagerV2::BonusType::Message, sideObjectiveInfo.reward,
                                level->isChallenge ? "challenge" : "sideObjective");
}

// Works while the objective is active, so a failure after completion changes nothing. The
// completed flag is cleared before the event is raised, which matters for objectives that begin as
// completed.
void SideObjective::Fail() {
    if (!isActive)
        return;
    PlaySound("SideObjectiveFail");
    sideObjectiveInfo.sideObjectiveCompleted = false;
    if (Object* mark = _iconFailed.Get())
        mark->SetActive(true);
    if (Object* icon = _sideObjectiveIcon.Get())
        icon->SetActive(false);
    OnSideObjectiveEnd.Raise();
    isActive = false;
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->FailChallenge();
}

// An icon that is still showing means no ending has been reached, since OnComplete and Fail both
// hide it. The completed flag then decides: an objective that starts as completed and was never
// failed gets its reward here, the others get the failure sound and mark.
void SideObjective::OnLevelEnd() {
    Object* icon = _sideObjectiveIcon.Get();
    if (!icon || !icon->IsActiveSelf())
        return;
    if (sideObjectiveInfo.sideObjectiveCompleted) {
        OnComplete();
    } else {
        PlaySound("SideObjectiveFail");
        if (Object* mark = _iconFailed.Get())
            mark->SetActive(true);
    }
    icon->SetActive(false);
}

bool SideObjective::BlockActioon(const std::string& /*action*/, const std::string& /*param*/) {
    return false;
}

// --- The task panel ----------------------------------------------------------------------

void SideObjective::PlayPanelState(std::string_view state) {
    if (Animator* animator = ComponentOf<Animator>(_sideObjectiveTaskPanel.Get()))
        animator->Play(state);
}

void SideObjective::SetSortingOrderLater(int order) {
    // A handle is captured because the canvas may be gone when the delay is over.
    Ref<Canvas> canvas = sideObjectiveCanvas;
    Utils::DelayedCall(
        this, kSortingDelaySeconds,
        [canvas, order] {
            if (Canvas* live = canvas.Get())
                live->SetSortingOrder(order);
        },
        true);
}

// The order differs by direction: the canvas is raised before the panel slides in but lowered a
// moment after it starts to slide out, so it does not change layer at the start of the movement.
// The flag is flipped last because the branches read it.
void SideObjective::ShowHideObjectiveBar() {
    if (_sideObjectivePanelHidden) {
        if (Canvas* canvas = sideObjectiveCanvas.Get())
            canvas->SetSortingOrder(kShownOrder);
        PlayPanelState("barShow");
    } else {
        PlayPanelState("barHide");
        SetSortingOrderLater(kHiddenOrder);
    }
    _sideObjectivePanelHidden = !_sideObjectivePanelHidden;
}

// Ignores further presses until the slide is over, then leaves the panel for a while before
// closing it. If the clip lasts 0.5 seconds, presses count again after 0.5 and HideAfterButton
// runs after 3.5.
void SideObjective::SideObjectiveButtonhandler() {
    if (_sideObjectiveButtonClicked)
        return;
    _sideObjectiveButtonClicked = true;
    // An earlier wait has to be stopped, or it would close the panel too soon after this press.
    // The value 0 stands for no wait.
    if (_waitToChangeState != 0)
        StopRoutine(_waitToChangeState);
    _waitToChangeState = 0;
    ShowHideObjectiveBar();
    // The length of "barShow" is used for both directions, also when this press hides the panel.
    double slide =
        Utils::GetAnimationClipDuration(ComponentOf<Animator>(_sideObjectiveTaskPanel.Get()), "barShow");
    After(slide, [this] { _sideObjectiveButtonClicked = false; });
    _waitToChangeState = StartRoutine(WaitForSwitchState(float(slide + kPanelAfterPressSeconds)));
}

Routine SideObjective::WaitForSwitchState(float seconds) {
    co_await Seconds{seconds};
    HideAfterButton();
}

// Hides outright instead of toggling: if the press had closed the panel, a toggle would open it
// again.
void SideObjective::HideAfterButton() {
    if (_sideObjectivePanelHidden)
        return;
    _sideObjectivePanelHidden = true;
    PlayPanelState("barHide");
    SetSortingOrderLater(kHiddenOrder);
}

Routine SideObjective::DelayedHide() {
    co_await Seconds{kPanelShownSeconds};
    // Only a panel that is still out slides back; one the player has closed stays shut.
    if (!_sideObjectiveButtonClicked && !_sideObjectivePanelHidden)
        ShowHideObjectiveBar();
}

// Clears the whole click list of each button, whoever added to it, but removes just this
// component's pointer listeners.
void SideObjective::DetachButtons() {
    for (Button* button : {_sideObjectiveTaskButton.Get(), _sideObjectiveAlternativeTaskButton.Get()}) {
        if (!button)
            continue;
        button->onClick.calls.clear();
        if (auto* trigger = button->GetObject().GetComponent<PointerTrigger>())
            trigger->On(PointerEventType::Down).UnsubscribeAll(this);
    }
}

// The buttons are detached first so that a press cannot reopen the panel during the outro. The
// panel is hidden after 2 seconds, the exit animation plays after 4 and the display goes off after
// 6. Each object is fetched again after a wait, as it may have gone meanwhile.
Routine SideObjective::DelayedHidePanel() {
    DetachButtons();
    co_await Seconds{kOutroStepSeconds};
    if (!_sideObjectivePanelHidden) {
        _sideObjectivePanelHidden = true;
        if (Canvas* canvas = sideObjectiveCanvas.Get())
            canvas->SetSortingOrder(kHiddenOrder);
        PlayPanelState("barHide");
    }
    co_await Seconds{kOutroStepSeconds};
    if (Animator* animator = _animator.Get())
        animator->Play("SideObjExit", 0);
    co_await Seconds{kOutroStepSeconds};
    if (Object* display = sideObjectiveGUI.Get())
        display->SetActive(false);
}

// Searches below the object named after the current scene, and includes deactivated objects, since
// those are the ones to be switched on. Names that are not found are skipped.
void SideObjective::SetEnabledObjects(bool active) {
    Object* location = GetWorld().FindByName(TMInitManager::currentScene);
    if (!location)
        return;
    for (const std::string& name : Words(sideObjectiveInfo.enabledObjects)) {
        if (Object* object = FindUnder(location, name))
            object->SetActive(active);
    }
}

// --- The timed window and the fire counter -----------------------------------------------

void TimedWindow::Decay(SideObjective& objective, double now) {
    // Takes back a count that has grown older than the window. With a window of 10 seconds, an
    // entry made at 5 still holds at 15 and is dropped just after. At most one entry goes per
    // call, so several expired ones leave over several updates.
    SideObjectiveInfo& info = objective.sideObjectiveInfo;
    // A time of 0 means there is no window, and a completed objective keeps its count.
    if (info.time == 0 || info.sideObjectiveCompleted || timeQueue.empty())
        return;
    if (now - timeQueue.front() <= info.time)
        return;
    timeQueue.pop_front();
    --info.counter;
    objective.UpdateMeter();
}

// The guard keeps a repeated start from subscribing twice, which would count each event twice.
void SideObjectieFire::Init() {
    if (_isInit)
        return;
    SideObjective::Init();
    Action::OnActionFireEv.Subscribe(this, &SideObjective::CheckAction);
    UsableState::OnStateFireEv.Subscribe(this, &SideObjective::CheckAction);
}

void SideObjectieFire::CheckAction(Component* sender, const EventTable& args) {
    const SideObjectiveInfo& info = sideObjectiveInfo;
    if (info.time != 0) {
        if (!args.Has(info.sheetParam))
            return;
        // The time is stored before the base class counts the event, so the window already holds
        // the entry for it when the counter goes up.
        if (IsClass(sender, info.action) && args.Text(info.sheetParam) == info.param)
            window.Push(GameTime());
    }
    SideObjective::CheckAction(sender, args);
}

void SideObjectieFire::OnUpdate() {
    window.Decay(*this, GameTime());
}

void SideObjectieFire::OnDestroy() {
    // Undoes the base class's subscriptions and then the two made in Init, naming the same member
    // function as there so that they match.
    SideObjective::OnDestroy();
    Action::OnActionFireEv.Unsubscribe(this, &SideObjective::CheckAction);
    UsableState::OnStateFireEv.Unsubscribe(this, &SideObjective::CheckAction);
}

// Begins as completed and stays so unless Fail clears the flag, so lasting to the end of the level
// is what earns the reward in OnLevelEnd.
void HeldSideObjective::OnStart() {
    SideObjective::OnStart();
    sideObjectiveInfo.sideObjectiveCompleted = true;
}

}  // namespace nk
