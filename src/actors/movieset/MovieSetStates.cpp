/*
 * Drives a movie-set station through four states: a pause, the gathering of actors, the set-up and
 * the shooting of the scene. The states do not name each other; they leave by sending "OnTimeout"
 * or "OnService", and share progress through the controller component on their own object. Whether
 * a character sits in the director chair picks between two flows: with one, his waiting action is
 * ended along with the step; without one, an exclamation mark stays up until a direct action is
 * served. Service and timeout callbacks check the action's type first, so unrelated actions at the
 * station do not move the set.
 */
#include "actors/movieset/MovieSetStates.h"

#include "actors/actions/Action.h"
#include "actors/actions/ActionManager.h"
#include "actors/characters/Character.h"
#include "actors/characters/nodes/Node.h"
#include "actors/movieset/actions/ActorActions.h"
#include "actors/movieset/actions/DirectorActions.h"
#include "actors/stations/Usable.h"
#include "framework/language/LangManager.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/core/TMLevel.h"
#include "level/movieset/MovieSet.h"
#include "level/movieset/MovieSetController.h"
#include "level/patience/Satisfaction.h"
#include "level/products/Inventory.h"
#include "level/tutorial/TMInGameTutorialManager.h"
#include "profile/AchievementManager.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/ImageBubble.h"
#include "ui/bubbles/SatisfactionMetter.h"

#include "engine/base/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <map>

namespace nk {

namespace {

// The click ids are looked up through ActionRow, and the result becomes the state's `reActionData`
// before the base click handler runs.
constexpr const char* kEmptyClick = "controllableEmpty";
constexpr const char* kDirectClick = "actionDirect";
constexpr const char* kDeliverClick = "controllableDeliverItem";
constexpr const char* kExclamation = "exclamation";
constexpr const char* kBackstage = "Backstage";
constexpr const char* kSceneAchievement = "achi_movie_scenes";
constexpr const char* kSetTutorial = "Tutorial_MovieSet";
constexpr const char* kDirectorTutorial = "Tutorial_MovieSetDirector";
constexpr const char* kShoutEmot = "shout";
constexpr const char* kShoutText = "scene_directorAction";
constexpr double kSetTutorialDelay = 0.5;

/// The character in the set's director chair, or null.
Character* DirectorOf(const Usable* usable) {
    // A null station, a station without a node and an empty node all give null, which the states
    // treat as an empty chair.
    NodeUsable* node = usable ? usable->nodeNPC.Get() : nullptr;
    return node ? node->GetCharacter() : nullptr;
}

/// Ends the director's wait as timed out, when he sits in the chair waiting.
void EndDirectorWait(const Usable* usable) {
    // Does nothing when the chair is empty or its character has no wait component, so callers need
    // no check of their own.
    Character* director = DirectorOf(usable);
    if (auto* wait = director ? director->GetComponent<ActionDirectorWait>() : nullptr)
        wait->ForceTimeout(0);
}

std::optional<ActionData> ActionRow(std::string_view id) {
    ActionManager* actions = ActionManager::Instance();
    return actions ? actions->Get(id) : std::nullopt;
}

// The click action is data: it is read from the balance sheet row named by the state's id. Without
// a sheet the id comes back empty.
std::string ClickActionOf(const std::string& stateId) {
    BalanceSheet* balance = BalanceSheet::Instance();
    return balance ? balance->usableStateSheet.Get(stateId)["#onClickAction"] : std::string();
}

// A standard exception from the tutorial is logged and stops here, so the set's own flow goes on
// when a tutorial cannot play.
void TryTutorial(const char* name) {
    try {
        if (TMInGameTutorialManager* tutorials = TMInGameTutorialManager::Instance.Get())
            tutorials->TryPlayTutorial(name);
    } catch (const std::exception& error) {
        Log::Warning("Movie set: tutorial '{}' failed: {}", name, error.what());
    }
}

float FrameSeconds(const Component& component) {
    return float(component.GetWorld().GetTime().deltaTime);
}

/// Every act in the level now.
std::vector<Ref<ActionAct>> ActsInLevel() {
    // Holds references instead of raw pointers because the list outlives this call; users must
    // test each one, as an act may be gone by then.
    std::vector<Ref<ActionAct>> acts;
    if (World* world = World::Current())
        for (ActionAct* act : world->FindAll<ActionAct>())
            acts.emplace_back(act);
    return acts;
}

/// The actor's object name a scene row's "#character" gives: the name before '%', and
/// with an item group after it, the first "_"-part of a member drawn from that group.
std::string ActorName(const std::string& character) {
    // For "bob%hats" with "red_big" drawn from the group, the pieces are "bob" and "hats", the
    // part before '_' is "red", and the result is "bobred". A member without '_' is appended
    // whole, and pieces after the second are ignored.
    std::vector<std::string> pieces;
    for (const std::string& piece : Utils::Split(character, '%'))
        if (!piece.empty())
            pieces.push_back(piece);
    if (pieces.empty())
        return {};
    std::string name = pieces[0];
    if (pieces.size() > 1) {
        TMLevel* level = TMLevel::InstanceIfAny();
        // Without a level nothing can be drawn, so the group's own name takes the member's place.
        const std::string member = level ? level->RandomGroupItem(pieces[1]) : pieces[1];
        name += member.substr(0, member.find('_'));
    }
    return name;
}

}  // namespace

// The exclamation mark -------------------------------------------------------

bool MovieSetExclamation::Show(UsableState& state) {
    // A true result means the image bubble was opened by this very call; StateBreak relies on that
    // to start its tutorial once. Both the repeated call and the fallback to a Bubble component
    // return false.
    Usable* usable = state.GetUsable();
    ImageBubble* imageBubble = usable ? usable->imageBubble.Get() : nullptr;
    if (_isBubble) {
        if (imageBubble && imageBubble->satisfactionMeter) {
            imageBubble->satisfactionMeter->GetObject().SetActive(false);
            imageBubble->satisfactionMeter->SetEnabled(false);
        }
        return false;
    }
    // Taken before the branch below, so a speech bubble already on the object is known to Kill
    // even when the mark goes to the image bubble.
    _bubble = state.GetComponent<Bubble>();
    _isBubble = true;
    if (imageBubble) {
        imageBubble->CallBubble(state, kExclamation, true);
        return true;
    }
    if (!_bubble)
        _bubble = state.GetObject().AddComponent<Bubble>();
    _bubble->AddImageBubble(kExclamation);
    return false;
}

void MovieSetExclamation::Kill(UsableState& state) {
    if (Bubble* bubble = _bubble.Get())
        bubble->TryDestroyCurrentBubble(true);
    // The flag is cleared before the image bubble is closed. If that call throws, the mark still
    // counts as down and Show can raise it again.
    _bubble = nullptr;
    _isBubble = false;
    Usable* usable = state.GetUsable();
    try {
        if (ImageBubble* imageBubble = usable ? usable->imageBubble.Get() : nullptr)
            imageBubble->CloseBubble(true);
    } catch (const std::exception& error) {
        Log::Warning("Movie set: closing the set's bubble failed: {}", error.what());
    }
    // Looked up afresh because `_bubble` is already cleared. The component is destroyed whether
    // Show added it or found it there.
    if (Bubble* own = state.GetComponent<Bubble>())
        state.GetWorld().Destroy(*own);
}

// StateBreak -----------------------------------------------------------------

void StateBreak::Describe(Schema<StateBreak>& /*schema*/) {}

// Registers this state with the controller and shuts the set helpers for the pause. The break
// timer does not start here; it needs SetEnabled(true).
void StateBreak::OnCreate() {
    _timeLapse = 0;
    _usable = GetUsable();
    _controller = GetComponent<MovieSetController>();
    if (MovieSetController* controller = _controller.Get()) {
        controller->SetMovieSetState(this);
        controller->EnableHelpers(false);
        TMLevel* level = TMLevel::InstanceIfAny();
        // When the day is already over, the director is sent off from here as well, without
        // relying on the repeating check below.
        if (level && level->hasDayEnded) {
            DirectorCheck();
            if (!_manualMode)
                TryDirectorLeave();
        }
    }
    Every(1, kLeaveCheckInterval, [this] {
        TMLevel* level = TMLevel::InstanceIfAny();
        if (level && level->hasDayEnded) {
            // The chair is checked again on every run, so a director who sat down after the state
            // was created is also found and sent away.
            DirectorCheck();
            TryDirectorLeave();
        }
    });
}

void StateBreak::TryDirectorLeave() {
    if (!_director)
        return;
    // The delayed call keeps a reference and resolves it when it runs, since the character may
    // have been removed during the delay.
    Ref<Character> director = _director;
    Utils::DelayedCall(this, kLeaveDelay, [director] {
        if (Character* character = director.Get())
            character->ForceLeave(kBackstage);
    });
}

// An empty chair switches to manual mode but leaves `_director` at the last one seen, so the
// repeating check can still send away a director who has left his seat.
void StateBreak::DirectorCheck() {
    if (Character* director = DirectorOf(_usable.Get())) {
        _director = director;
        _manualMode = false;
    } else {
        _manualMode = true;
    }
}

void StateBreak::SetEnabled(bool value) {
    if (value) {
        TMLevel* level = TMLevel::InstanceIfAny();
        // A level delay of 4 gives a break of 10, one of 25 stays 25. As `_timeLapse` is not
        // reset, a 10 second break switched off after 6 seconds has 4 left when it is enabled
        // again.
        _scnesDelay = std::max(level ? level->ScenesDelay() : 0.f, kMinScenesDelay);
    }
    _isEnabled = value;
    DirectorCheck();
}

void StateBreak::OnUpdate() {
    TMLevel* level = TMLevel::InstanceIfAny();
    // Stands before the enabled check so that the closing happens even while the break timer is
    // off; `_isGameFinished` makes it happen once.
    if (level && level->hasDayEnded && !_isGameFinished) {
        _isGameFinished = true;
        if (Usable* usable = _usable.Get()) {
            if (ImageBubble* imageBubble = usable->imageBubble.Get())
                imageBubble->CloseBubble(false);
            if (auto* collider = usable->GetComponent<Collider2D>())
                collider->SetEnabled(false);
        }
    }
    if (!_isEnabled)
        return;
    _timeLapse += FrameSeconds(*this);
    if (_timeLapse < _scnesDelay)
        return;
    // The timer is reset and switched off before acting, so one SetEnabled(true) gives one end of
    // break. In manual mode the state does not change here: it stays until a direct action is
    // served.
    _timeLapse = 0;
    _isEnabled = false;
    if (_manualMode) {
        if (_bubble.Show(*this))
            Utils::DelayedCall(this, kSetTutorialDelay, [] { TryTutorial(kSetTutorial); });
    } else {
        EndBreak();
        TryTutorial(kDirectorTutorial);
    }
}

// The director's wait is timed out first, then the set's own event goes out.
void StateBreak::EndBreak() {
    EndDirectorWait(_usable.Get());
    Send("OnTimeout");
}

// Deliberately empty override: an action that times out during the break does not move the set on.
void StateBreak::OnActionTimeout(Action* /*action*/) {}

// The manual way out of the break. It sends the same event as EndBreak, so both flows leave
// through the same transition.
void StateBreak::OnActionService(Action* action) {
    if (!dynamic_cast<ActionDirect*>(action))
        return;
    _bubble.Kill(*this);
    Send("OnTimeout");
}

void StateBreak::MouseUpHandler() {
    // With the mark up, a click queues the action from the state's sheet row. If a later check has
    // found a director meanwhile, the click is dropped without reaching the base handler.
    if (_bubble.IsUp()) {
        if (!_manualMode)
            return;
        reActionData = ActionRow(ClickActionOf(id));
    } else {
        reActionData = ActionRow(kEmptyClick);
    }
    UsableState::MouseUpHandler();
}

// StateSetRequireActors ------------------------------------------------------

void StateSetRequireActors::Describe(Schema<StateSetRequireActors>& /*schema*/) {}

void StateSetRequireActors::OnStart() {
    _usable = GetUsable();
    _controller = GetComponent<MovieSetController>();
    // Cleared before the actors are called, so that registrations from this call onwards count
    // from zero.
    _registeredActors = 0;
    if (MovieSetController* controller = _controller.Get()) {
        controller->CallActors();
        controller->InvokeStartEvents();
    }
    UsableState::OnStart();
}

// Neither callback moves the set, because this state ends through OnActorRegistered or
// OnActorsFailed instead.
void StateSetRequireActors::OnActionTimeout(Action* /*action*/) {}
void StateSetRequireActors::OnActionService(Action* /*action*/) {}

void StateSetRequireActors::OnActionFire(Action* action) {
    UsableState::OnActionFire(action);
    MovieSetController* controller = _controller.Get();
    // Acts and actors' item orders are passed to the controller; any other action gets the base
    // handling alone.
    if (controller && (dynamic_cast<ActionAct*>(action) || dynamic_cast<ActionActorRequireItem*>(action)))
        controller->RegisterActor(action);
}

void StateSetRequireActors::OnActorRegistered() {
    ++_registeredActors;
    MovieSet* movieSet = TMLevel::InstanceIfAny() ? TMLevel::InstanceIfAny()->movieSet.get() : nullptr;
    MovieScene* scene = movieSet ? movieSet->CurrentScene() : nullptr;
    // With three actors needed, the first two registrations return here and the third moves the
    // set on. Without a current scene there is no number to wait for, and the first registration
    // is enough.
    if (scene && _registeredActors < scene->ActorsCount())
        return;
    EndDirectorWait(_usable.Get());
    Send("OnService");
}

// Unlike the successful path, which times the director's wait out, this one tries to serve it. The
// fail events run before the set leaves the state.
void StateSetRequireActors::OnActorsFailed() {
    Character* director = DirectorOf(_usable.Get());
    if (auto* wait = director ? director->GetComponent<ActionDirectorWait>() : nullptr)
        wait->TryService();
    if (MovieSetController* controller = _controller.Get())
        controller->InvokeFailEvents();
    Send("OnTimeout");
}

void StateSetRequireActors::MouseUpHandler() {
    reActionData = ActionRow(kEmptyClick);
    UsableState::MouseUpHandler();
}

// StateRequireSetUp ----------------------------------------------------------

void StateRequireSetUp::Describe(Schema<StateRequireSetUp>& /*schema*/) {}

void StateRequireSetUp::OnStart() {
    UsableState::OnStart();
    _usable = GetUsable();
    _controller = GetComponent<MovieSetController>();
    // The chair is examined once, at the start; the click action chosen here stays for the whole
    // state, since MouseUpHandler does not choose again.
    if (_usable && !DirectorOf(_usable.Get())) {
        ShowBubble();
        reActionData = ActionRow(kDirectClick);
    } else {
        reActionData = ActionRow(kDeliverClick);
    }
}

void StateRequireSetUp::ShowBubble() {
    _bubble.Show(*this);
}

void StateRequireSetUp::KillBubble() {
    _bubble.Kill(*this);
}

// Two ways lead on: a served director's order shuts the helpers, while the heroine's direct action
// removes the mark and pays the actors before the event is sent.
void StateRequireSetUp::OnActionService(Action* action) {
    if (dynamic_cast<ActionDirector*>(action)) {
        if (MovieSetController* controller = _controller.Get())
            controller->EnableHelpers(false);
        Send("OnService");
    } else if (dynamic_cast<ActionDirect*>(action)) {
        KillBubble();
        CashPoints();
        Send("OnService");
    }
}

// Only the director's own order can fail the set-up. The helpers are shut and the actors dismissed
// before the fail events and the transition.
void StateRequireSetUp::OnActionTimeout(Action* action) {
    if (!dynamic_cast<ActionDirector*>(action))
        return;
    if (MovieSetController* controller = _controller.Get()) {
        controller->EnableHelpers(false);
        controller->UnregisterActor(action);
        controller->DismissActors(action, true);
        controller->InvokeFailEvents();
    }
    Send("OnTimeout");
}

// Without a station the click is ignored; otherwise it uses the action picked in OnStart.
void StateRequireSetUp::MouseUpHandler() {
    if (_usable)
        UsableState::MouseUpHandler();
}

void StateRequireSetUp::CashPoints() {
    World* world = World::Current();
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!world || !level)
        return;
    std::vector<ActionAct*> acts = world->FindAll<ActionAct>();
    // Sorting by action id fixes the order of payment; acts with equal ids keep the order in which
    // they were found.
    std::stable_sort(acts.begin(), acts.end(),
                     [](const ActionAct* a, const ActionAct* b) { return a->aData.id < b->aData.id; });
    std::vector<Ref<Character>> characters;
    for (ActionAct* act : acts) {
        Character* character = act->GetCharacter();
        // A character with several acts is kept at his first place in the sorted list, so he is
        // paid once. If Ann has act "b" and Bob has "a" and "c", the order is Bob, Ann.
        if (character && std::none_of(characters.begin(), characters.end(),
                                      [character](const Ref<Character>& c) { return c.Get() == character; }))
            characters.emplace_back(character);
    }
    BalanceSheet* balance = BalanceSheet::Instance();
    for (const Ref<Character>& ref : characters) {
        Character* character = ref.Get();
        auto* patience = character ? character->GetComponent<Satisfaction>() : nullptr;
        // An actor still walking in has no patience yet and earns nothing.
        if (!patience)
            continue;
        const int points = patience->GetPoints();
        const int tipPerItem =
            balance ? Utils::ToInt(balance->characterSheet.Get(character->GetObject().Name())["#tip"]) : 0;
        // The tip is counted per matching item: at 5 per item, three items of which two are on the
        // level's list give 10.
        int tip = 0;
        if (auto* inventory = character->GetComponent<Inventory>())
            for (const std::string& item : inventory->GetItems())
                if (level->GetTip(item))
                    tip += tipPerItem;
        level->SetScore(level->Score() + tip);
        VisualizeTip(*character, tip);
        // The score is read again so that the tip just added is kept: from 100, a tip of 10 and 20
        // points lead to 110 and then 130.
        level->SetScore(level->Score() + points);
        VisualizePoints(*character, points);
    }
}

void StateRequireSetUp::VisualizeTip(Character& character, int points) {
    // An actor without a tip shows no tip bonus, whereas VisualizePoints has no such check and
    // shows zero points too.
    if (points <= 0)
        return;
    if (BonusManagerV2* bonuses = BonusManagerV2::Instance())
        bonuses->VisualizeBonus(character, BonusManagerV2::BonusType::Tip, points, 0);
}

void StateRequireSetUp::VisualizePoints(Character& character, int points) {
    if (BonusManagerV2* bonuses = BonusManagerV2::Instance())
        bonuses->VisualizeBonus(character, BonusManagerV2::BonusType::Points, points, 0);
}

// StatePlayingScene ----------------------------------------------------------

void StatePlayingScene::Describe(Schema<StatePlayingScene>& /*schema*/) {}

// The achievement advances when shooting starts, not when the scene is completed.
void StatePlayingScene::OnStart() {
    StateWorking::OnStart();
    if (AchievementManager* achievements = AchievementManager::Instance())
        achievements->UpdateAchievementProgress(kSceneAchievement, 1, false);
    _usable = GetUsable();
    _controller = GetComponent<MovieSetController>();
    DirectorCheck();
    TMLevel* level = TMLevel::InstanceIfAny();
    _movieScene = level && level->movieSet ? level->movieSet->CurrentScene() : nullptr;
    // One line is held ready in advance: OnUpdate plays it when due and then fetches the next.
    // Null means no lines are left, or that there is no scene at all.
    _currentTimelineEvent = _movieScene ? _movieScene->NextTimelineEvent() : nullptr;
    // The cast is fixed at this moment; acts that appear later are not searched for lines.
    _actors = ActsInLevel();
    // Until this runs, `_isPlaying` keeps OnUpdate idle. The clock starts at zero here, so a line
    // stamped 1 is heard about 1.2 seconds after the state began.
    Utils::DelayedCall(this, kStartDelay, [this] {
        _timeLapse = 0;
        _isPlaying = true;
        if (MovieSetController* controller = _controller.Get())
            controller->InvokeDirectorEvent();
    });
    if (MovieSetController* controller = _controller.Get()) {
        // Counted before the scene is scored, so the first scene is scored as number 1 and not 0.
        controller->SetScenesPlayed(controller->ScenesPlayed() + 1);
        controller->HideSpotlights();
    }
    if (_director)
        Utils::WaitFrame(this, [this] { Shout(); });
}

// Called from OnStart alone, so the flow chosen here holds for the whole scene even if the chair
// changes hands.
void StatePlayingScene::DirectorCheck() {
    if (Character* director = DirectorOf(_usable.Get())) {
        _director = director;
        _manualMode = false;
    } else {
        _manualMode = true;
    }
}

void StatePlayingScene::Shout() {
    Character* director = _director.Get();
    if (!director)
        return;
    // The director's enabled action lends its emot to the shout for two seconds and then gets the
    // saved one back. Without such an action the text bubble still appears.
    Action* active = director->GetObject().GetEnabledComponent<Action>();
    const std::string savedEmot = active ? active->aData.emot : std::string();
    if (active)
        active->aData.emot = kShoutEmot;
    // A bubble on the set's own object is preferred; one is added to the director only when the
    // set has none.
    Bubble* bubble = GetComponent<Bubble>();
    if (!bubble)
        bubble = director->GetObject().AddComponent<Bubble>();
    LangManager* lang = LangManager::Instance();
    bubble->AddTextBubble(lang ? lang->GetText(kShoutText) : std::string(kShoutText));
    Ref<Action> activeRef(active);
    Ref<Bubble> bubbleRef(bubble);
    Utils::DelayedCall(this, kShoutSeconds, [activeRef, bubbleRef, savedEmot] {
        if (Action* action = activeRef.Get())
            action->aData.emot = savedEmot;
        if (Bubble* shown = bubbleRef.Get())
            shown->TryDestroyCurrentBubble(true);
    });
}

void StatePlayingScene::OnUpdate() {
    if (!_isPlaying)
        return;
    if (!_currentTimelineEvent) {
        // Cleared before the ending is scheduled; otherwise every following frame would schedule
        // another one.
        _isPlaying = false;
        Utils::DelayedCall(this, kEndDelay, [this] {
            if (_manualMode) {
                ShowExclamation();
            } else {
                CloseActorBubbles();
                EndScene();
            }
        });
        return;
    }
    _timeLapse += FrameSeconds(*this);
    // Time stamps count from the start of play, as the clock is not reset between lines. At most
    // one line plays per frame, so two lines with the same stamp play on successive frames.
    if (_timeLapse >= _currentTimelineEvent->TimeStamp()) {
        PlayLine(*_currentTimelineEvent);
        _currentTimelineEvent = _movieScene ? _movieScene->NextTimelineEvent() : nullptr;
    }
}

void StatePlayingScene::CloseActorBubbles() {
    for (const Ref<ActionAct>& ref : _actors)
        if (ActionAct* act = ref.Get())
            act->CloseBubble();
}

void StatePlayingScene::PlayLine(const MovieSceneData& line) {
    // Earlier bubbles close before the speaker is looked up, so they go away even when no act
    // matches the line.
    CloseActorBubbles();
    // Worked out once, outside the loop, because a name with an item group may be drawn
    // differently on each call.
    const std::string name = ActorName(line.Character());
    for (const Ref<ActionAct>& ref : _actors) {
        ActionAct* act = ref.Get();
        if (act && act->GetObject().Name() == name) {
            act->PlayLine(line);
            return;
        }
    }
}

void StatePlayingScene::ShowExclamation() {
    CloseActorBubbles();
    _bubble.Show(*this);
}

void StatePlayingScene::ScoreScene() {
    MovieSetController* controller = _controller.Get();
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!controller || !level)
        return;
    // In a plan of three scenes, the second gives 20 points and the text "scenesPlayed_2"; the
    // third gives 30 and "scenesPlayed_Final". The score grows even without a bonus manager to
    // show it.
    const int scenes = controller->ScenesPlayed();
    const int points = kPointsPerScene * scenes;
    level->SetScore(level->Score() + points);
    const std::string text = scenes == controller->ScenesToPlay() ? std::string("scenesPlayed_Final")
                                                                  : "scenesPlayed_" + std::to_string(scenes);
    if (BonusManagerV2* bonuses = BonusManagerV2::Instance())
        bonuses->VisualizeBonus(GetObject(), BonusManagerV2::BonusType::Message, points, text);
}

void StatePlayingScene::EndScene() {
    OnCompleteEvent();
    // With a director, the scene is scored and his wait ended, and no event is sent from here. The
    // manual flow dismisses the actors, scores the scene and sends "OnTimeout" itself.
    if (!_manualMode) {
        ScoreScene();
        EndDirectorWait(_usable.Get());
        return;
    }
    if (MovieSetController* controller = _controller.Get()) {
        controller->InvokeFailEvents();
        controller->DismissActors(nullptr, false);
    }
    ScoreScene();
    Send("OnTimeout");
}

void StatePlayingScene::OnActionService(Action* action) {
    if (!dynamic_cast<ActionDirect*>(action))
        return;
    _bubble.Kill(*this);
    EndScene();
}

// When the director's quote runs out, the actors are dismissed and the set leaves the state
// without a call to ScoreScene.
void StatePlayingScene::OnActionTimeout(Action* action) {
    if (!dynamic_cast<ActionDirectorQuote*>(action))
        return;
    if (MovieSetController* controller = _controller.Get()) {
        controller->InvokeFailEvents();
        controller->DismissActors(nullptr, false);
    }
    Send("OnTimeout");
}

void StatePlayingScene::MouseUpHandler() {
    // A click can end the scene only in manual mode once the mark is up; during the lines it
    // queues the empty action.
    if (_manualMode && _bubble.IsUp())
        reActionData = ActionRow(ClickActionOf(id));
    else
        reActionData = ActionRow(kEmptyClick);
    UsableState::MouseUpHandler();
}

}  // namespace nk
