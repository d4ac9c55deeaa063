#include "actors/service/ActionSimple.h"

#include "actors/characters/Character.h"
#include "actors/characters/CharacterLeader.h"
#include "actors/service/ServiceUpgrades.h"
#include "actors/stations/Usable.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/core/TMLevel.h"
#include "level/objectives/SideObjective.h"
#include "level/patience/Satisfaction.h"
#include "level/products/Inventory.h"
#include "profile/AchievementManager.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/ImageBubble.h"

#include "engine/motion/Animator.h"
#include "engine/motion/StateMachine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace nk {
namespace {

constexpr const char* kDefaultCurrency = "tokens";
constexpr float kFirstThinkAboutSeconds = 1;
/// The name the side objective is asked with about each payer.
const std::string kRegisterClass = "ActionCashRegister";
constexpr const char* kRegisterAnimation = "CashRegisterPlay";
constexpr const char* kServeAchievement = "achi_serve_customer";
constexpr const char* kCashThreeAchievement = "achi_cash_three";
constexpr int kCashThreeFrom = 3;

int PatienceOf(const Component& component) {
    const auto* patience = component.GetComponent<Satisfaction>();
    return patience ? patience->SatisfactionLevel() : 0;
}

void AddScore(int points) {
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->SetScore(level->Score() + points);
}

void Progress(const char* achievement) {
    if (AchievementManager* achievements = AchievementManager::InstanceIfAny())
        achievements->UpdateAchievementProgress(achievement, 1, false);
}

void PlaySound(std::string_view id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

int ScoreBonusValue(std::string_view row) {
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    return balance ? Utils::ToInt(balance->scoreBonusSheet.Get(row)["#value"]) : 0;
}

}  // namespace

// --- ActionSimple ------------------------------------------------------------------------

void ActionSimple::Describe(Schema<ActionSimple>& /*schema*/) {}

int ActionSimple::CoinCount(int patience) {
    const int n = int(std::ceil(float(patience) / 10));
    return std::clamp(n % 2 + n / 2, 0, kMaxCoins);
}

std::string ActionSimple::PayImage(std::string_view currency, int patience) {
    return std::string(currency.empty() ? kDefaultCurrency : currency) + std::to_string(CoinCount(patience));
}

bool ActionSimple::IsPayAction() const {
    return Utils::StartsWith(aData.id, kPayPrefix);
}

ImageBubble* ActionSimple::StationBubble() const {
    Character* character = GetCharacter();
    Usable* station = character ? character->GetTargetUsable() : nullptr;
    return station ? station->imageBubble.Get() : nullptr;
}

void ActionSimple::OnComplete() {
    Action::OnComplete();
}

void ActionSimple::Fire() {
    _imgBubble = StationBubble();
    Action::Fire();
    if (aData.img.empty() || !GetComponent<Bubble>())
        return;
    if (IsPayAction()) {
        _prevSatisfaction = PatienceOf(*this);
        TMLevel* level = TMLevel::InstanceIfAny();
        ShowPayImage(PayImage(level ? level->currency : "", _prevSatisfaction));
        return;
    }
    if (ImageBubble* station = _imgBubble.Get()) {
        if (aData.img == kUncertain)
            station->CallThinkBubble(*this);
        else
            station->CallBubble(*this, aData.img, true);
        return;
    }
    bubble = GetComponent<Bubble>()->AddImageBubble(aData.img);
}

void ActionSimple::ShowPayImage(const std::string& image) {
    if (ImageBubble* station = _imgBubble.Get()) {
        station->CallBubble(*this, image, false);
        return;
    }
    if (auto* speech = GetComponent<Bubble>())
        bubble = speech->AddImageBubble(image);
}

void ActionSimple::OnUpdate() {
    Action::OnUpdate();
    if (!IsActionFired() || !IsPayAction())
        return;
    _imgBubble = StationBubble();
    const int patience = PatienceOf(*this);
    if (patience == _prevSatisfaction)
        return;
    _prevSatisfaction = patience;
    if (patience == 0 || aData.img.empty())
        return;
    TMLevel* level = TMLevel::InstanceIfAny();
    ShowPayImage(PayImage(level ? level->currency : "", patience));
}

void ActionSimple::DestroyBubble() {
    Action::DestroyBubble();
    if (ImageBubble* station = _imgBubble.Get(); station && aData.id == kPayPrefix)
        station->CloseBubble(true);
}

float ActionSimple::CalculateActionDuration() {
    TMLevel* level = TMLevel::InstanceIfAny();
    if (!_isFirstThinkAbout && level && !level->wasFirstThinkAbout &&
        Utils::StartsWith(aData.id, kThinkAboutPrefix)) {
        level->wasFirstThinkAbout = true;
        _isFirstThinkAbout = true;
    }
    return _isFirstThinkAbout ? kFirstThinkAboutSeconds : Action::CalculateActionDuration();
}

// --- ActionCashRegister ------------------------------------------------------------------

void ActionCashRegister::Describe(Schema<ActionCashRegister>& /*schema*/) {}

void ActionCashRegister::Fire() {
    Action::Fire();
    Usable* station = GetActionUsable();
    if (!station)
        return;
    Animator* animator = station->animator.Get();
    if (!animator)
        animator = station->GetComponent<Animator>();
    if (animator)
        animator->Play(kRegisterAnimation);
}

float ActionCashRegister::BonusInterval() const {
    BonusManagerV2* bonuses = BonusManagerV2::Instance();
    return bonuses ? bonuses->bonusInterval : 1.f;
}

std::vector<Action*> ActionCashRegister::FindPayers(const World& world) {
    std::vector<Action*> payers;
    for (Action* action : world.FindAll<Action>()) {
        if (action->aData.id == kPayId && action->IsActionFired() && action->GetActionUsable() &&
            !action->IsDoomed())
            payers.push_back(action);
    }
    std::stable_sort(payers.begin(), payers.end(), [](Action* a, Action* b) {
        return a->GetActionUsable()->GetObject().Name() < b->GetActionUsable()->GetObject().Name();
    });
    return payers;
}

bool ActionCashRegister::Collect(Action& payer) {
    Character* customer = payer.GetCharacter();
    if (!customer)
        return false;
    const auto* patience = payer.GetComponent<Satisfaction>();
    // The level's side objective may refuse payers by their patience: such a payer is sent
    // on with the others but pays nothing and does not count.
    SideObjective* objective = SideObjective::Current();
    if (objective && patience &&
        objective->BlockActioon(kRegisterClass, std::to_string(patience->SatisfactionLevel())))
        return false;
    const int points = patience ? patience->GetPoints() : 0;
    AddScore(points);
    _cahsGained += points;

    int tip = 0;
    TMLevel* level = TMLevel::InstanceIfAny();
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    if (const auto* ordered = payer.GetComponent<Inventory>(); ordered && level && balance) {
        const int perProduct = Utils::ToInt(balance->characterSheet.Get(payer.GetObject().Name())["#tip"]);
        for (const std::string& item : ordered->items) {
            if (level->GetTip(item))
                tip += perProduct;
        }
    }
    AddScore(tip);
    VisualizeTip(*customer, tip);
    VisualizePoints(*customer, points);
    ++_customersServed;
    Progress(kServeAchievement);
    return true;
}

void ActionCashRegister::VisualizePoints(Character& character, int points) {
    _soundDelay += BonusInterval();
    if (BonusManagerV2* bonuses = BonusManagerV2::Instance())
        bonuses->VisualizeBonus(character, BonusManagerV2::BonusType::Points, points, 0);
}

void ActionCashRegister::VisualizeTip(Character& character, int points) {
    if (points <= 0)
        return;
    _soundDelay += BonusInterval();
    if (BonusManagerV2* bonuses = BonusManagerV2::Instance())
        bonuses->VisualizeBonus(character, BonusManagerV2::BonusType::Tip, points, 0);
}

void ActionCashRegister::VisualizeCashCombo(int points, int count) {
    _soundDelay += BonusInterval();
    BonusManagerV2* bonuses = BonusManagerV2::Instance();
    if (Character* heroine = GetCharacter(); heroine && bonuses)
        bonuses->VisualizeBonus(*heroine, BonusManagerV2::BonusType::CashCombo, points, count);
    PlaySound("CashCombo");
}

void ActionCashRegister::OnComplete() {
    // The first call collects and schedules; the register completes for real once the
    // last payer has been sent on.
    if (IsDoomed() || _collected)
        return;
    _collected = true;

    _bonusTip = int(UpgradeBonusTips::TotalBonus(GetWorld()));
    _cahsGained += _bonusTip;
    AddScore(_bonusTip);

    const std::vector<Action*> payers = FindPayers(GetWorld());
    int paid = 0;
    for (Action* payer : payers) {
        if (Collect(*payer))
            ++paid;
    }
    if (paid > 1) {
        const int combo = ScoreBonusValue("CashCombo") * (paid - 1);
        AddScore(combo);
        VisualizeCashCombo(combo, paid);
    }
    if (paid >= kCashThreeFrom)
        Progress(kCashThreeAchievement);
    if (paid > 0) {
        if (BonusManagerV2* bonuses = BonusManagerV2::Instance())
            bonuses->ResetCascade();
        if (Usable* station = GetActionUsable()) {
            Ref<Usable> register_(station);
            Utils::DelayedCall(station, _soundDelay, [register_] {
                if (Usable* alive = register_.Get())
                    alive->PlaySound("cashRegister");
            });
        }
    } else {
        PlaySound("CashEmpty");
    }

    for (size_t i = 0; i < payers.size(); ++i) {
        Ref<Action> payer(payers[i]);
        After(double(i) * kReleaseInterval, [payer] {
            Action* action = payer.Get();
            if (!action || !action->IsActionFired())
                return;
            if (Character* customer = action->GetCharacter())
                customer->ReleaseNodes();
            action->Service();
        });
    }
    if (payers.empty())
        Action::OnComplete();
    else
        After(double(payers.size()) * kReleaseInterval, [this] { Action::OnComplete(); });
}

void ActionCashRegister::OnCompleteEvent() {
    Action::OnCompleteEvent();
    MutableHash().Set("customersserved", _customersServed);
    MutableHash().Set("tip", std::max(_cahsGained - kTipThreshold, 0));
    _cahsGained = 0;
}

// --- ActionDestroy -----------------------------------------------------------------------

void ActionDestroy::Describe(Schema<ActionDestroy>& /*schema*/) {}

void ActionDestroy::Init(const ActionData& data) {
    Character* character = GetCharacter();
    if (character)
        character->ReleaseNodes();
    for (Action* other : GetObject().GetComponents<Action>()) {
        if (other != this)
            GetWorld().Destroy(*other);
    }
    if (StateMachine* machine = FindStateMachine()) {
        // A machine on the character's own object goes alone, the character stays.
        if (&machine->GetObject() == &GetObject())
            GetWorld().Destroy(*machine);
        else
            GetWorld().Destroy(machine->GetObject());
    }
    Action::Init(data);
    if (auto* leader = GetComponent<CharacterLeader>()) {
        Ref<CharacterLeader> group(leader);
        Utils::WaitFrame(this, [group] {
            if (CharacterLeader* alive = group.Get())
                alive->ForceFollowersLeave();
        });
    }
    if (auto* patience = GetComponent<Satisfaction>())
        patience->HideMeter();
    SetEnabled(true);
    if (!_walkStarted)
        GotoTarget();
}

void ActionDestroy::GotoTarget() {
    _walkStarted = true;
    Action::GotoTarget();
}

void ActionDestroy::Fire() {
    if (GetComponent<CharacterLeader>()) {
        Utils::DelayedCall(this, kLeaderDelay, [this] { GetWorld().Destroy(GetObject()); });
    } else {
        Utils::WaitFrame(this, [this] { GetWorld().Destroy(GetObject()); });
    }
    Action::Fire();
}

void ActionDestroy::OnComplete() {
    GetWorld().Destroy(GetObject());
}

}  // namespace nk
