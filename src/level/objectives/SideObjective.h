#pragma once

#include "actors/actions/EventTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Button;
class Canvas;
class Object;
class RectTransform;
class Animator;
template <typename T>
class Schema;
class UiImage;

/// What a level's side objective is after and how far it has come. The objective makes
/// it when it is created; the level controller fills it from the level workbook's
/// "SideObjective" row and the balance workbook's row of the same id right after.
/// Scripted customer actions read and write it too.
struct SideObjectiveInfo {
    /// The id of the level's objective row.
    std::string objective;
    /// The level row's "#param": the value or values the objective's class interprets.
    std::string param;
    /// The balance row's "#param": the event-table key whose value is compared with `param`.
    std::string sheetParam;
    /// The class name of the event sender that counts; some objectives read a list.
    std::string action;
    /// An item id that scripted customers store and read back.
    std::string item;
    /// The target count ("#count"); some objectives read it as a limit.
    int timesToService = 0;
    /// Seconds of the counting window of a timed objective, 0 when untimed.
    float time = 0;
    /// The description in the current language.
    std::string text;
    std::string iconPath;
    /// The event name that SideObjectiveSimple requires.
    std::string eventName;
    /// Blank-separated names of scene objects shown for this objective.
    std::string enabledObjects;
    /// Points paid on completion.
    int reward = 0;
    int counter = 0;
    /// Set on completion, cleared on failure; objectives that are held for the whole
    /// level set it at their start.
    bool sideObjectiveCompleted = false;
};

/// A per-customer count that scripted customer actions raise and compare with the
/// objective's target.
class SideObjectiveInfoHolder : public Component {
public:
    int timesServed = 0;

    static void Describe(Schema<SideObjectiveInfoHolder>& schema);
};

/// The level's extra goal (a challenge goal in a challenge level): one component on the
/// level object, its class chosen by the balance workbook's objective row. The base
/// owns the HUD's objective display (a task panel that slides in at the start of play
/// and out again four seconds later, the icon, a fill meter, the completed and failed
/// marks), the plain counting step, completion (sound, reward, a message pop-up) and
/// failure (sound; in a challenge level the end of the level), each at most once, and
/// the settling at the level's end: an objective still open completes when its flag is
/// set and shows the failed mark otherwise.
///
/// Subclasses pick the events they hear in Init and unsubscribe them in their
/// OnDestroy. Handlers that go through the virtual CheckAction reach the override.
/// Nothing counts before the display is set up, one frame after Gameplay starts.
class SideObjective : public Component {
public:
    /// When Init runs at the start of Gameplay; hidden objects become tappable.
    static inline Event<> OnSideObjectiveInit;
    /// Once, when the objective completes or fails; the flag tells which.
    static inline Event<> OnSideObjectiveEnd;

    SideObjectiveInfo sideObjectiveInfo;
    float minTaskPanelWidth = 0;
    /// The HUD's "SideObjective" object and its canvas.
    Ref<Object> sideObjectiveGUI;
    Ref<Canvas> sideObjectiveCanvas;
    /// From the display set-up until completion or failure.
    bool isActive = false;

    /// The side objective of the running level, or null.
    static SideObjective* Current();
    static void Describe(Schema<SideObjective>& schema);

    /// The plain counting step: an active, open objective counts an event whose sender
    /// class is `action` and, when `sheetParam` is set, whose value under that key is one
    /// of the blank-separated values of `param`; it completes at the target.
    virtual void CheckAction(Component* sender, const EventTable& args);
    /// Completes an active objective: sound, flag, OnSideObjectiveEnd, the completed
    /// mark, the reward and its pop-up. Does nothing when not active.
    virtual void OnComplete();
    virtual void OnSideObjectiveActionFire() {}
    virtual void OnSideObjectiveActionComplete() {}
    /// Finds the display's pieces under the HUD and fills icon, text and meter. Does
    /// nothing without a "HUD" object.
    virtual void InitGUI();
    /// Marks the objective initialised and raises OnSideObjectiveInit. Subclasses return
    /// at once when already initialised, call this, then subscribe.
    virtual void Init();
    /// Shows counter / target in the meter and blinks the display.
    virtual void UpdateMeter();
    /// Fails an active objective: sound, flag cleared, the failed mark,
    /// OnSideObjectiveEnd, and in a challenge level the end of the level.
    virtual void Fail();
    /// Settles an objective that is still shown as open when the level ends.
    virtual void OnLevelEnd();
    /// Whether the cash register skips the paying customer; `param` is its patience
    /// level in decimal.
    virtual bool BlockActioon(const std::string& action, const std::string& param);

    bool IsInitialised() const { return _isInit; }
    bool IsPanelHidden() const { return _sideObjectivePanelHidden; }
    Object* Meter() const { return _sideObjectiveMeter.Get(); }
    Object* Icon() const { return _sideObjectiveIcon.Get(); }
    Object* CompletedMark() const { return _iconCompleted.Get(); }
    Object* FailedMark() const { return _iconFailed.Get(); }

    /// The meter object for a target: "Obj_" and the target in two digits.
    static std::string MeterName(int target);
    /// `text` split at white space, empty pieces dropped.
    static std::vector<std::string> Words(std::string_view text);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    /// The tail of the counting step: both hooks, one more, the meter, and completion
    /// when the counter reaches the target exactly.
    void CountOne();
    /// Sets the meter's fill without the blink.
    void SetMeterFill(float amount);
    /// Plays the display's blink.
    void ShowParticles();
    void DeactivateMeter();
    /// Seconds of scaled game time since the application started.
    double GameTime() const;
    /// Whether the sender's class name is `name`.
    static bool IsClass(const Component* sender, std::string_view name);
    bool Open() const { return isActive && !sideObjectiveInfo.sideObjectiveCompleted; }
    /// Activates or deactivates the objects of `enabledObjects` under the current location.
    void SetEnabledObjects(bool active);

    bool _isInit = false;

private:
    void DoWhenHUDLoaded();
    void TimelineStartHandler(Component* sender, const EventTable& args);
    void SetUpDisplay();
    void ShowHideObjectiveBar();
    void SideObjectiveButtonhandler();
    void HideAfterButton();
    void PlayPanelState(std::string_view state);
    void SetSortingOrderLater(int order);
    void EnableObjects() { SetEnabledObjects(true); }
    Routine WaitForSwitchState(float seconds);
    Routine DelayedHide();
    Routine DelayedHidePanel();
    void DetachButtons();

    Ref<Object> _sideObjectiveTaskPanel;
    Ref<RectTransform> _sideObjectiveTaskPanelRectT;
    Ref<Object> _sideObjectiveTaskLabel;
    Ref<RectTransform> _sideObjectiveTaskLabelRectT;
    Ref<Button> _sideObjectiveTaskButton;
    Ref<Button> _sideObjectiveAlternativeTaskButton;
    Ref<Object> _sideObjectiveIcon;
    Ref<UiImage> _sideObjectiveFill;
    Ref<Object> _sideObjectiveMeter;
    bool _sideObjectiveButtonClicked = false;
    bool _sideObjectivePanelHidden = true;
    Ref<Object> _iconCompleted;
    Ref<Object> _iconFailed;
    Ref<Animator> _animator;
    RoutineId _waitToChangeState = 0;
    bool _displayPending = false;
};

/// The time window that timed counting objectives share: each matching event leaves its
/// time, and an event older than the window takes one off the counter again (one per
/// frame), so the target must be met within `time` seconds.
struct TimedWindow {
    std::deque<double> timeQueue;

    void Push(double now) { timeQueue.push_back(now); }
    /// Expires the oldest entry when it lies more than the objective's `time` back.
    void Decay(SideObjective& objective, double now);
};

/// Counts fired actions and station states of class `action`; timed, only those whose
/// value equals `param` whole stay counted within the window.
class SideObjectieFire : public SideObjective {
public:
    TimedWindow window;

    void Init() override;
    void CheckAction(Component* sender, const EventTable& args) override;

protected:
    void OnUpdate() override;
    void OnDestroy() override;
};

/// Objectives held for the whole level rather than reached: the flag is set at the
/// start, so they complete at the level's end unless something fails them first.
class HeldSideObjective : public SideObjective {
protected:
    void OnStart() override;
};

}  // namespace nk
