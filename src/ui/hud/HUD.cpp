/*
 * Shows a level's state in one of four alternative layouts, chosen by comparing the screen's
 * aspect with the game view's. Each layout is a HudElements with its own widgets: level setup
 * fills all four, while running updates of time, score and tray go to `_currentHUD`. The HUD
 * remembers the last time, the tray and the clock's state so that a switch can replay them into
 * the layout taking over. Static flags in TMInitManager decide between shop and play controls.
 * Level events come through subscriptions that OnDestroy drops.
 */
#include "ui/hud/HUD.h"

#include "actors/actions/EventTable.h"
#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/Waits.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/startup/TMInitManager.h"
#include "framework/utils/Utils.h"
#include "level/core/CEManager.h"
#include "level/core/TMLevel.h"
#include "level/objectives/SideObjective.h"
#include "level/products/MenuMenuManager.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/camera/CameraScaller.h"
#include "ui/counters/Counters.h"
#include "ui/counters/ProgressBar.h"
#include "ui/effects/MaterialManager.h"
#include "ui/menus/BaseUIManager.h"
#include "ui/menus/ScreenLinks.h"

#include <algorithm>
#include <charconv>
#include <exception>

namespace nk {

namespace {

/// The current profile, without bringing up a profile store that is not there.
std::shared_ptr<TMPlayerData> Profile() {
    return PlayerProfile::InstanceIfAny() ? TMPlayerData::Current() : nullptr;
}

constexpr const char* kClockHidden = "HudClockHidden";
constexpr const char* kClockShow = "HudClockShow";
constexpr const char* kClockNormal = "HudClockNormal";
constexpr const char* kClockBlinking = "HudClockBlinking";
constexpr const char* kClockHide = "HudClockHide";
constexpr const char* kIconIn = "icon_In_hud";
constexpr const char* kIconPop = "icon_PopIn_hud";
constexpr const char* kPanelOut = "MoneyPanelOut";
constexpr const char* kPanelShown = "MoneyPanelShown";
constexpr const char* kPanelHidden = "MoneyPanelHidden";
constexpr const char* kIsHidden = "isHidden";
constexpr const char* kOverlayGroup = "Overlay";
constexpr const char* kFirstLevel = "1_1";
/// Seconds left on the clock from which it blinks.
constexpr float kBlinkTime = 20;
/// The clock keeps its normal look until this many seconds past the end.
constexpr float kOvertime = 5;
/// Regular levels per chapter, in chapter 7 and the bonus content, and elsewhere.
constexpr int kLongChapter = 12;
constexpr int kShortChapter = 10;
constexpr int kLongChapterNumber = 7;

std::string Translate(const std::string& key) {
    return LangManager::Translated(key);
}

void SetText(const Ref<Text>& target, const std::string& text) {
    if (Text* label = target.Get())
        label->SetText(text);
}

void PlayState(Object* object, const char* state) {
    if (!object)
        return;
    if (auto* clips = object->GetComponent<Animator>())
        clips->Play(state);
}

// An empty state name is skipped, so a layout with no hide animation set leaves its clock alone.
void PlayState(const Ref<Animator>& animator, const std::string& state) {
    if (Animator* clips = animator.Get(); clips && !state.empty())
        clips->Play(state);
}

// Null while no level exists, so callers check it before use.
TMLevel* Level() {
    return TMLevel::InstanceIfAny();
}

// The whole text must be a number: "12" gives 12, while "12a", an empty text or a value too large
// for an int gives nothing.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

// Pure rules ---------------------------------------------------------------

static_assert(HUD::kWideBand == PlayField::kWideBand, "the HUD's widest band is the one the camera leaves");

// Aspects strictly inside the band are first snapped to kBandAspect, so small differences there
// cannot change the layout. The widest case is tested before the general one, which would
// otherwise swallow it. An aspect equal to gameRatio leaves no room at the side and gives
// Horizontal.
HudLayout HUD::ChooseLayout(float aspect, float gameRatio) {
    if (aspect > kBandLow && aspect < kBandHigh)
        aspect = kBandAspect;
    if (aspect >= gameRatio + kWideBand)
        return HudLayout::VerticalWide;
    if (aspect > gameRatio)
        return aspect <= kNarrowLimit ? HudLayout::VerticalNarrow : HudLayout::Vertical;
    return HudLayout::Horizontal;
}

// Halves the width left beyond the widest band. If gameRatio + kWideBand came to 2, a 2400 by 1000
// rectangle would have 400 left over, so 200 a side. A narrower rectangle or one without height
// gives 0.
float HUD::MarginFor(Vec2 size, float gameRatio) {
    if (size.y <= 0)
        return 0;
    return std::max(0.f, (size.x - (gameRatio + kWideBand) * size.y) / 2);
}

// For a maxTime of 100 the clock is normal from just after 1, blinks from 80 until just before
// 100, then is normal again until just before 105. Outside those spans the result is null, and the
// caller leaves the animator as it is.
const char* HUD::ClockState(float time, float maxTime) {
    float left = maxTime - time;
    if (left > 0 && left <= kBlinkTime)
        return kClockBlinking;
    if (time > 1 && left > -kOvertime)
        return kClockNormal;
    return nullptr;
}

// Tries the most columns first and drops one at a time until the cells are big enough. Width 500,
// padding 20, spacing 10 and six columns give (480 - 50) / 6, about 71.7. If that is under
// kMinTrayCell of the design cell, five columns give (480 - 40) / 5 = 88.
HUD::TrayShape HUD::FitTrayShape(float width, float padding, float cell, float spacing, int columns,
                                 int count) {
    // At least one column even for an empty tray, so the loop runs and never divides by zero.
    int most = std::max(1, std::min(columns, count));
    float fitted = 0;
    for (int used = most; used >= 1; --used) {
        fitted = (width - padding - float(used - 1) * spacing) / float(used);
        // Cells may shrink but never grow past the design size, however wide the tray is.
        if (fitted >= cell * kMinTrayCell)
            return {used, std::min(cell, fitted)};
    }
    // The loop ended on one column, so `fitted` holds that width; a tray narrower than its padding
    // gives 0.
    return {1, std::max(0.f, fitted)};
}

// Splits an id such as "7_14" at the underscore. Chapter 7 has 12 regular levels, so 14 is a
// challenge numbered 2; in chapter 3 a level above 10 is already a challenge, and Utils supplies
// the number. An id with no underscore, or one that starts with it, gives no label.
std::optional<HUD::LevelLabel> HUD::LabelFor(std::string_view levelId, bool inBonusContent) {
    size_t split = levelId.find('_');
    if (split == std::string_view::npos || split == 0)
        return std::nullopt;
    // A part that is not a number counts as 0, so "3_x" is a regular level rather than a failure.
    int chapter = ParseInt(levelId.substr(0, split)).value_or(0);
    int level = ParseInt(levelId.substr(split + 1)).value_or(0);
    LevelLabel label;
    label.location = std::string(levelId.substr(0, 1));
    if (inBonusContent || chapter == kLongChapterNumber) {
        label.challenge = level > kLongChapter;
        label.number = label.challenge ? level - kLongChapter : level;
    } else {
        label.challenge = level > kShortChapter;
        label.number = Utils::GenerateLevelNumber(levelId);
    }
    return label;
}

// HudElements --------------------------------------------------------------

void HUD::HudElements::Describe(Schema<HudElements>& schema) {
    schema.Field("root", &HudElements::root)
        .Field("levelName", &HudElements::levelName)
        .Field("levelNumber", &HudElements::levelNumber)
        .Field("levelText", &HudElements::levelText)
        .Field("clockHand", &HudElements::clockHand)
        .Field("clockFill", &HudElements::clockFill)
        .Field("_clock", &HudElements::_clock)
        .Field("scoreBar", &HudElements::scoreBar)
        .Field("challengeBar", &HudElements::challengeBar)
        .Field("inventory", &HudElements::inventory)
        .Field("playButton", &HudElements::playButton)
        .Field("toggles", &HudElements::toggles)
        .Field("menuToggle", &HudElements::menuToggle)
        .Field("shopToggle", &HudElements::shopToggle)
        .Field("mergedToggle", &HudElements::mergedToggle)
        .Field("menuToggleImage", &HudElements::menuToggleImage)
        .Field("shopToggleImage", &HudElements::shopToggleImage)
        .Field("menuToggleOffSprite", &HudElements::menuToggleOffSprite)
        .Field("menuToggleOnSprite", &HudElements::menuToggleOnSprite)
        .Field("shopToggleOffSprite", &HudElements::shopToggleOffSprite)
        .Field("shopToggleOnSprite", &HudElements::shopToggleOnSprite)
        .Field("shopMode", &HudElements::shopMode)
        .Field("gameMode", &HudElements::gameMode)
        .Field("mouse", &HudElements::mouse)
        .Field("diamond", &HudElements::diamond)
        .Field("starsImages", &HudElements::starsImages)
        .Field("starsVariants", &HudElements::starsVariants)
        .Field("timerAnimator", &HudElements::timerAnimator)
        .Field("trayAnimator", &HudElements::trayAnimator)
        .Field("hideClockAnimation", &HudElements::hideClockAnimation);
}

ProgressBar* HUD::HudElements::Bar(bool isChallenge) const {
    return isChallenge ? challengeBar.Get() : scoreBar.Get();
}

// Runs once per layout for each level, whether or not that layout is showing. An id without a
// label leaves the texts and stars as they were, but the bars, the tray and the time limit are
// still set.
void HUD::HudElements::InitLevel(const std::string& levelId, const std::vector<float>& scoreRanges,
                                 float levelTime, float score, float /*time*/, int inventorySize,
                                 bool isChallenge) {
    if (std::optional<LevelLabel> label = LabelFor(levelId, CEManager::inCEContent)) {
        std::string number = std::to_string(label->number);
        std::string word = Translate(label->challenge ? "gui_challenge" : "gui_level");
        SetText(levelNumber, number);
        SetText(levelText, word);
        SetText(levelName, Translate("locationName_" + label->location));
        if (Object* shop = shopMode.Get()) {
            // The shop's copies of the labels are found by name, switched-off objects included,
            // because the shop group may be inactive now.
            if (Object* shopNumber = Utils::FindChildIncludingDeactivated(shop, "LevelNumber")) {
                if (auto* text = shopNumber->GetComponent<Text>())
                    text->SetText(number);
            }
            if (Object* shopLabel = Utils::FindChildIncludingDeactivated(shop, "LevelLabel")) {
                if (auto* text = shopLabel->GetComponent<Text>())
                    text->SetText(word);
            }
        }
        std::shared_ptr<TMPlayerData> profile = Profile();
        // No profile or a negative difficulty uses the first star picture. One beyond the list
        // leaves the stars unchanged.
        size_t difficulty = profile ? size_t(std::max(0, profile->difficulty)) : 0;
        if (difficulty < starsVariants.size()) {
            for (const Ref<UiImage>& star : starsImages) {
                if (UiImage* picture = star.Get())
                    picture->SetSprite(starsVariants[difficulty]);
            }
        }
    }
    ProgressBar* used = Bar(isChallenge);
    ProgressBar* unused = Bar(!isChallenge);
    if (used) {
        // A challenge has a single target, so its bar runs from the first range to kChallengeSpan
        // above it; no ranges at all count as a target of 0.
        if (isChallenge) {
            float first = scoreRanges.empty() ? 0 : scoreRanges.front();
            used->SetRanges({first, first + kChallengeSpan});
        } else {
            used->SetRanges(scoreRanges);
        }
        used->SetValue(score, false);
    }
    if (unused)
        unused->GetObject().SetActive(false);
    // UpdateTime divides by this, so it must be set before the clock's first update.
    maxTime = levelTime;
    inventory.Init();
    ShowTraySlots(inventorySize);
}

// Finds the object to switch on or off along with a slot, so that an unused slot does not leave an
// empty frame behind.
Object* HUD::HudElements::TrayCell(size_t index) const {
    InventorySlot* slot = inventory.Item(index);
    if (!slot)
        return nullptr;
    Object* cell = slot->GetObject().Parent();
    // If the background hangs from the same parent, that parent is the tray itself, and hiding it
    // as a cell would hide every slot.
    UiImage* back = inventory.background.Get();
    // A slot straight on the tray, beside its background, is its own cell.
    if (!cell || (back && back->GetObject().Parent() == cell))
        return &slot->GetObject();
    return cell;
}

// Refits the grid to a new layout width. Only a grid with a fixed column count is touched.
void HUD::HudElements::FitTray(float width) {
    Object* tray = trayAnimator ? &trayAnimator->GetObject() : nullptr;
    auto* grid = tray ? tray->GetComponent<GridLayoutGroup>() : nullptr;
    if (!grid || grid->constraint != GridConstraint::FixedColumnCount || width <= 0)
        return;
    // The designed cell and column count are saved before the first change. Starting from already
    // shrunk values would keep the tray small after the screen widens again.
    if (!_trayDesign)
        _trayDesign = std::pair{grid->cellSize.x, grid->constraintCount};
    auto [cell, columns] = *_trayDesign;
    int count = int(grid->Children().size());
    TrayShape shape = FitTrayShape(width - 2 * kTrayInset, grid->padding.x + grid->padding.y, cell,
                                   grid->spacing.x, columns, count);
    // Nothing changed, so the layout is not marked dirty for nothing.
    if (grid->constraintCount == shape.columns && grid->cellSize == Vec2(shape.cell))
        return;
    grid->constraintCount = shape.columns;
    grid->cellSize = Vec2(shape.cell);
    if (auto* rect = tray->GetComponent<RectTransform>())
        rect->MarkDirty();
}

// A count of 3 shows slots 0, 1 and 2 and hides the rest; 0 hides them all.
void HUD::HudElements::ShowTraySlots(int count) {
    for (size_t i = 0; i < inventory.slots.size(); ++i) {
        bool shown = int(i) < count;
        if (InventorySlot* slot = inventory.Item(i))
            slot->SetActive(shown);
        if (Object* cell = TrayCell(i))
            cell->SetActive(shown);
    }
}

void HUD::HudElements::UpdateTime(float time) {
    // The appearing animation plays once per layout, on its first time update. ClockState below
    // can replace it in the same call when the level is already under way.
    if (!_timerInitialized && timerAnimator) {
        timerAnimator->Play(kClockShow);
        _timerInitialized = true;
    }
    // At 30 of 120 seconds p is 0.25: the hand turns to -90 degrees and the ring fills a quarter.
    // A level without a time limit stays at 0.
    float p = maxTime != 0 ? time / maxTime : 0;
    // A counter, where the layout has one, takes the place of the separate hand and ring.
    if (BaseCounter* counter = _clock.Get()) {
        counter->SetValue(p);
    } else {
        if (Object* hand = clockHand.Get())
            hand->SetLocalRotation(-360 * p);
        if (UiImage* ring = clockFill.Get())
            ring->SetFillAmount(p);
    }
    if (Animator* timer = timerAnimator.Get()) {
        if (const char* state = ClockState(time, maxTime))
            timer->Play(state);
    }
}

void HUD::HudElements::HideClock() {
    PlayState(timerAnimator, hideClockAnimation);
    Log::Info("HIDE CLOCK");
}

void HUD::HudElements::ShowHudOnGameplay(Component* /*sender*/, const EventTable& args) {
    // Once the HUD is shown, further gameplay timelines do not set the alphas again.
    if (!_hudShown && args.Text("timelineType") == "Gameplay")
        ToggleHUD(true, 0);
}

void HUD::HudElements::ToggleHUD(bool show, float time) {
    // Recorded before the root is checked: CarryStateTo reads both flags to bring the next layout
    // to the same visibility.
    _hudShown = show;
    _hudToggled = true;
    Object* layoutRoot = root.Get();
    if (!layoutRoot)
        return;
    // Handles rather than pointers, because the tween keeps them over many frames and a group may
    // be destroyed meanwhile.
    std::vector<Ref<CanvasGroup>> groups;
    for (CanvasGroup* group : layoutRoot->GetComponentsInChildren<CanvasGroup>(false))
        groups.emplace_back(group);
    auto apply = [groups](float value) {
        for (const Ref<CanvasGroup>& group : groups) {
            // The group named "Overlay" runs the opposite way: at value 0.25 the others have alpha
            // 0.25 and it has 0.75.
            if (CanvasGroup* live = group.Get())
                live->alpha = live->GetObject().Name() == kOverlayGroup ? 1 - value : value;
        }
    };
    // A fade still running would go on writing the same alphas, so it is stopped even when the
    // change is immediate.
    Tween::Stop(_toggleTween);
    _toggleTween = 0;
    if (time == 0) {
        apply(show ? 1.f : 0.f);
        return;
    }
    // Starts from the full opposite value, not from the present alpha. It runs on real time, so a
    // changed time scale does not affect it.
    _toggleTween = Tween::Value(*layoutRoot, show ? 0.f : 1.f, show ? 1.f : 0.f, apply,
                                {.duration = time, .ease = Ease::OutExpo, .time = TimeKind::Real});
}

// HUD ----------------------------------------------------------------------

void HUD::Describe(Schema<HUD>& schema) {
    schema.Field("GameView", &HUD::GameView)
        .Field("horizontal", &HUD::horizontal)
        .Field("vertical", &HUD::vertical)
        .Field("verticalNarrow", &HUD::verticalNarrow)
        .Field("verticalWide", &HUD::verticalWide)
        .Field("leftMargin", &HUD::leftMargin)
        .Field("rightMargin", &HUD::rightMargin)
        .Field("fieldArea", &HUD::fieldArea)
        .Field("moneyPanel", &HUD::moneyPanel)
        .Field("moneyAmountText", &HUD::moneyAmountText)
        .Field("productsPanel", &HUD::productsPanel)
        .Field("camera", &HUD::camera)
        .Field("sideFailed", &HUD::sideFailed)
        .Field("sideFailedBackground", &HUD::sideFailedBackground)
        .Field("verticalSkip", &HUD::verticalSkip)
        .Field("horizontalSkip", &HUD::horizontalSkip)
        .Field("verticalTapToContinue", &HUD::verticalTapToContinue)
        .Field("horizontalTapToContinue", &HUD::horizontalTapToContinue)
        .Field("tapToContinueGroup", &HUD::tapToContinueGroup)
        .Handler("ChangeShopState", &HUD::ChangeShopState)
        .Handler("OnPauseButton", &HUD::OnPauseButton)
        .Handler("OnPlayButton", &HUD::OnPlayButton)
        .Handler("ShowTapToContinue", &HUD::ShowTapToContinue)
        .Handler("HideTapToContinue", &HUD::HideTapToContinue);
}

HUD::HudElements& HUD::Layout(HudLayout layout) {
    switch (layout) {
        case HudLayout::Vertical:
            return vertical;
        case HudLayout::VerticalNarrow:
            return verticalNarrow;
        case HudLayout::VerticalWide:
            return verticalWide;
        case HudLayout::Horizontal:
            break;
    }
    return horizontal;
}

// Without a usable rectangle the game view's own ratio stands in, and without that 1, so a zero
// height never divides.
float HUD::RectAspect() const {
    auto* rect = GetComponent<RectTransform>();
    if (!rect || rect->Size().y <= 0)
        return GameView.y > 0 ? GameView.x / GameView.y : 1;
    return rect->Size().x / rect->Size().y;
}

// Works the choice out afresh without switching, so the result can differ from `_currentHUD` until
// the next resize is handled.
HUD::HudElements& HUD::GetCurrentHudType() {
    float ratio = GameView.y > 0 ? GameView.x / GameView.y : 1;
    return Layout(ChooseLayout(RectAspect(), ratio));
}

// The arguments kept by InitLevel come first; the live level is asked only before they exist.
bool HUD::IsChallenge() const {
    if (_level)
        return _level->isChallenge;
    TMLevel* level = Level();
    return level && level->isChallenge;
}

// Switches even when the layout stays the same, because margins, panel width and tray cells depend
// on the exact size.
void HUD::OnRectResized() {
    float ratio = GameView.y > 0 ? GameView.x / GameView.y : 1;
    SwitchTo(ChooseLayout(RectAspect(), ratio));
}

void HUD::SwitchTo(HudLayout layout) {
    HudElements& chosen = Layout(layout);
    // Kept before `_currentHUD` is replaced, since CarryStateTo needs the layout being left.
    HudElements* previous = _currentHUD;
    for (HudLayout other : kLayouts) {
        if (Object* root = Layout(other).root.Get(); root && other != layout)
            root->SetActive(false);
    }
    // Must come before UpdateScore at the end, which skips a bar whose root is inactive.
    if (Object* root = chosen.root.Get())
        root->SetActive(true);
    TMLevel* level = Level();
    bool challenge = IsChallenge();
    // The icons popped only on the layout showing at the time, so what has been earned is put in
    // place on the new one. Challenges have no such icons.
    if (!challenge && sideDone)
        PlayState(chosen.diamond.Get(), kIconIn);
    if (!challenge && level && level->isMouseCollected)
        PlayState(chosen.mouse.Get(), kIconIn);
    SetTogglesStates(chosen, _isToggleShop);
    auto* rect = GetComponent<RectTransform>();
    float margin = 0;
    if (rect && (layout == HudLayout::Vertical || layout == HudLayout::VerticalWide)) {
        float ratio = GameView.y > 0 ? GameView.x / GameView.y : 1;
        if (layout == HudLayout::VerticalWide)
            margin = MarginFor(rect->Size(), ratio);
        if (auto* rootRect = chosen.root ? chosen.root->GetComponent<RectTransform>() : nullptr) {
            // The side panel gets the width the playing field leaves. With ratio 1.5 and a 2000 by
            // 1000 rectangle without margins that is 2000 - 1500 = 500.
            rootRect->SetSizeWithCurrentAnchors(RectAxis::Horizontal,
                                                rect->Size().x - 2 * margin - ratio * rect->Size().y);
            if (layout == HudLayout::VerticalWide)
                rootRect->SetAnchoredPosition({margin, rootRect->AnchoredPosition().y});
        }
    }
    // Called for every layout: a margin of 0 undoes what a wide layout had set.
    PlaceMargins(margin);
    // Set before the tray fit and the score update, as both work on `_currentHUD`. The fit also
    // needs the root width set above.
    _currentHUD = &chosen;
    _currentLayout = layout;
    FitCurrentTray();
    bool vertical = layout != HudLayout::Horizontal;
    for (auto [holder, show] :
         {std::pair{verticalSkip.Get(), vertical}, std::pair{verticalTapToContinue.Get(), vertical},
          std::pair{horizontalSkip.Get(), !vertical}, std::pair{horizontalTapToContinue.Get(), !vertical}}) {
        if (holder)
            holder->SetActive(show);
    }
    // Replaying into the layout already showing would restart its clock animations on every
    // resize.
    if (previous != &chosen)
        CarryStateTo(chosen, *previous);
    // The new bar received no scores while its layout was off, so it jumps to the present one
    // without animating.
    UpdateScore(level ? level->Score() : 0, true);
}

void HUD::FitCurrentTray() {
    Object* root = _currentHUD->root.Get();
    if (auto* rootRect = root ? root->GetComponent<RectTransform>() : nullptr)
        _currentHUD->FitTray(rootRect->Size().x);
}

void HUD::PlaceMargins(float margin) {
    for (Object* side : {leftMargin.Get(), rightMargin.Get()}) {
        if (!side)
            continue;
        side->SetActive(margin > 0);
        if (auto* sideRect = side->GetComponent<RectTransform>(); sideRect && margin > 0)
            sideRect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, margin);
    }
    // The tap prompt, the skip buttons and the field area keep to the field's corners.
    Object* skips = verticalSkip ? verticalSkip->Parent() : nullptr;
    // A margin of 200 moves the left edges in by 200 and the right edges by -200, while the
    // vertical offsets are kept.
    for (Object* group : {tapToContinueGroup.Get(), skips, fieldArea.Get()}) {
        if (auto* groupRect = group ? group->GetComponent<RectTransform>() : nullptr) {
            groupRect->SetOffsetMin({margin, groupRect->OffsetMin().y});
            groupRect->SetOffsetMax({-margin, groupRect->OffsetMax().y});
        }
    }
}

// Replays only what has been set so far. The order matters for the clock: UpdateTime may play its
// appearing or normal state, so the hide state must come after it.
void HUD::CarryStateTo(HudElements& layout, const HudElements& previous) {
    if (_shopDisplay)
        ApplyState(layout);
    if (_lastTime)
        layout.UpdateTime(*_lastTime);
    if (_clockHidden)
        PlayState(layout.timerAnimator, layout.hideClockAnimation);
    // Time 0 applies the visibility at once, so a switch shows no fade.
    if (previous._hudToggled)
        layout.ToggleHUD(previous._hudShown, 0);
    if (!_trayIds.empty() || !_trayGrays.empty())
        layout.inventory.Refresh(_trayIds, _trayGrays);
}

void HUD::InitLevel(const std::string& levelNumber, const std::vector<float>& scoreRanges, float maxTime,
                    float score, float time, int inventorySize, bool isChallenge) {
    // IsChallenge answers from this copy from now on, whatever the live level says.
    _level = LevelArguments{levelNumber, scoreRanges, maxTime, score, inventorySize, isChallenge};
    // A level begun in play mode never shows the shop's controls, whatever a shop
    // left behind that was closed some other way than by starting to play.
    if (!TMInitManager::isShopModeActivated)
        TMInitManager::showShopHUD = false;
    // Every layout is filled, so a later switch finds its texts, bars and slots ready.
    for (HudLayout layout : kLayouts)
        Layout(layout).InitLevel(levelNumber, scoreRanges, maxTime, score, time, inventorySize, isChallenge);
    FitCurrentTray();
    _instance = Ref<HUD>(this);
    // Comes last because it reads showShopHUD, which may have been corrected above.
    UpdateState();
}

void HUD::ApplyState(HudElements& layout) {
    bool shop = _shopDisplay.value_or(false);
    if (Object* shopObjects = layout.shopMode.Get())
        shopObjects->SetActive(shop);
    if (Object* gameObjects = layout.gameMode.Get())
        gameObjects->SetActive(!shop);
    if (!shop) {
        // The clock is hidden only before the first time update; otherwise a layout switched to
        // during play would lose its running clock.
        if (!_lastTime)
            PlayState(layout.timerAnimator, kClockHidden);
        // HideClock plays the state named here, so play mode overrides whatever the layout was set
        // up with.
        layout.hideClockAnimation = kClockHide;
    }
}

void HUD::UpdateState() {
    _shopDisplay = TMInitManager::showShopHUD;
    for (HudLayout layout : kLayouts)
        ApplyState(Layout(layout));
    // The shop needs neither the clock's end-of-day hiding nor the panel folding below.
    if (*_shopDisplay)
        return;
    Log::Info("UPDATE STATE");
    // Removed before it is added, so repeated calls leave one subscription and the clock is hidden
    // once a day.
    TMLevel::OnDayEnd.Unsubscribe(this, &HUD::HideClock);
    TMLevel::OnDayEnd.Subscribe(this, &HUD::HideClock);
    for (Object* panel : {moneyPanel.Get(), productsPanel.Get()}) {
        auto* clips = panel ? panel->GetComponent<Animator>() : nullptr;
        if (clips && clips->Parameter(kIsHidden) == 0) {
            // Set before folding, because FoldPanel's delayed step switches the panel off only
            // while this flag is still set.
            clips->SetBool(kIsHidden, true);
            FoldPanel(*panel, kPanelOut);
        }
    }
}

// Plays the fold and waits the length of that clip before acting on the panel, which therefore
// stays active while it animates.
void HUD::FoldPanel(Object& panel, const char* state) {
    auto* clips = panel.GetComponent<Animator>();
    if (!clips)
        return;
    clips->Play(state);
    // A folded panel is switched off once folded, out of the draw and hit passes.
    Ref<Object> target(panel);
    After(Utils::GetAnimationClipDuration(clips, state), [target] {
        Object* live = target.Get();
        auto* later = live ? live->GetComponent<Animator>() : nullptr;
        // The panel may have been opened again during the wait; then the flag is clear and it
        // stays on.
        if (later && later->Parameter(kIsHidden) != 0)
            live->SetActive(false);
    });
}

void HUD::UpdateTime(float time) {
    // Kept for CarryStateTo and ApplyState: while it is empty, the clock counts as not yet
    // started.
    _lastTime = time;
    _currentHUD->UpdateTime(time);
}

void HUD::HideClock() {
    Ref<HUD> self(this);
    // The layout is fixed when the day ends, so the delayed call hides the clock that was showing
    // then.
    HudLayout atDayEnd = _currentLayout;
    Component* host = Level();
    // The level carries the delay when there is one, so the HUD may be gone when it fires; hence
    // the handle. `_clockHidden` makes later switches hide the clock as well.
    Utils::DelayedCall(host ? host : this, kHideClockDelay, [self, atDayEnd] {
        if (HUD* hud = self.Get()) {
            hud->_clockHidden = true;
            hud->Layout(atDayEnd).HideClock();
        }
    });
}

// Skips a layout whose root is inactive; SwitchTo sets the present score when a layout comes on.
void HUD::UpdateScore(int score, bool instant) {
    Object* root = _currentHUD->root.Get();
    ProgressBar* bar = _currentHUD->Bar(IsChallenge());
    if (root && root->IsActive() && bar)
        bar->SetValue(float(score), instant);
}

void HUD::MoneyAmount(int amount) {
    SetText(moneyAmountText, std::to_string(amount));
}

void HUD::RefreshItems(const std::vector<std::string>& ids, const std::vector<bool>& forceGrays) {
    // Copies of the last full tray, from which CarryStateTo fills the next layout.
    _trayIds = ids;
    _trayGrays = forceGrays;
    _currentHUD->inventory.Refresh(ids, forceGrays);
}

void HUD::RefreshItems() {
    _currentHUD->inventory.Refresh();
}

void HUD::AddItem(const std::string& itemId) {
    _currentHUD->inventory.Add(itemId);
}

// Exactly one of the two buttons looks pressed: the shop's while the upgrade pane is chosen, the
// menu's otherwise.
void HUD::ShowToggleSprites(HudElements& layout) {
    if (UiImage* shop = layout.shopToggleImage.Get())
        shop->SetSprite(_isToggleShop ? layout.shopToggleOnSprite : layout.shopToggleOffSprite);
    if (UiImage* menu = layout.menuToggleImage.Get())
        menu->SetSprite(_isToggleShop ? layout.menuToggleOffSprite : layout.menuToggleOnSprite);
}

void HUD::ChangeShopState(bool state) {
    try {
        // Compared before the new state is stored. The sprites are refreshed even when nothing
        // changed, but the level's pane handlers run only on a real change.
        bool changed = _isToggleShop != state;
        _isToggleShop = state;
        ShowToggleSprites(*_currentHUD);
        // A layout switch sets the new layout's toggle to the pane already shown; and
        // the panes exist only in the shop, so play never opens the upgrade pane.
        TMLevel* level = Level();
        if (!changed || !level || level->currentTimelineType != TimelineType::Edit)
            return;
        if (state)
            level->ShopBtnHandler(false);
        else
            level->MenuBtnHandler(false);
    } catch (const std::exception&) {
    }
}

void HUD::SetTogglesStates(HudElements& hudType, bool isUpgradeMode) {
    TMLevel* level = Level();
    // Setting the toggle from code must not sound like a press. The flag is lowered after the
    // catch, so a standard exception from the toggle cannot leave the sounds off.
    if (level)
        level->ignoreEditToggleSounds = true;
    try {
        if (Toggle* merged = hudType.mergedToggle.Get())
            merged->SetIsOn(isUpgradeMode);
    } catch (const std::exception&) {
    }
    if (level)
        level->ignoreEditToggleSounds = false;
}

void HUD::OnPauseButton() {
    PauseMenuLinks::fromLevelMenu = false;
    if (BaseUIManager* menus = BaseUIManager::InstanceIfAny())
        menus->ChangeFSMState("OnPauseBtn");
}

void HUD::OnPlayButton() {
    if (TMLevel* level = TMLevel::InstanceIfAny())
        level->PlayBtnHandler();
}

// Flashes the tray and plays the sound for a full one. Without a root neither happens; with a root
// but no tray picture only the sound plays.
void HUD::FullHUDEffect(float time) {
    UiImage* tray = _currentHUD->inventory.background.Get();
    if (!_currentHUD->root)
        return;
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound("FullTray");
    if (!tray)
        return;
    if (MaterialManager* materials = MaterialManager::Instance())
        tray->SetMaterial((*materials)[MaterialManager::Mat::BLINKINGFAST]);
    // The timer of an earlier flash would cut this one short: a second call half a second into a
    // two-second flash now gives the full two seconds from that call.
    CancelTimer(_flashTimer);
    Ref<UiImage> target(tray);
    _flashTimer = After(time, [target] {
        if (UiImage* live = target.Get())
            live->SetMaterial({});
    });
}

// Plays only on a visible layout. One switched to later shows the icon through SwitchTo, which
// asks the level whether the mouse was collected.
void HUD::PopMouse() {
    Object* root = _currentHUD->root.Get();
    if (_currentHUD->mouse && !IsChallenge() && root && root->IsActive())
        PlayState(_currentHUD->mouse.Get(), kIconPop);
}

void HUD::PopDiamond(bool sideObjectiveCompleted) {
    if (!_currentHUD->diamond || IsChallenge())
        return;
    if (!sideObjectiveCompleted) {
        // Every layout shows the failed pictures, so a later switch keeps them.
        for (HudLayout layout : kLayouts) {
            Object* diamond = Layout(layout).diamond.Get();
            if (!diamond)
                continue;
            if (auto* back = diamond->GetComponent<UiImage>())
                back->SetSprite(sideFailedBackground);
            if (Object* first = diamond->Child(0)) {
                // The search includes inactive objects, so the picture is replaced even in layouts
                // that are switched off.
                if (auto* picture = first->GetComponentInChildren<UiImage>(true))
                    picture->SetSprite(sideFailed);
            }
        }
    }
    // Means that the side objective has ended, not that it succeeded; SwitchTo then shows the icon
    // with whichever pictures are set.
    sideDone = true;
    Object* root = _currentHUD->root.Get();
    if (root && root->IsActive())
        PlayState(_currentHUD->diamond.Get(), kIconPop);
}

void HUD::ShowTapToContinue() {
    // A fade from an earlier call is stopped, or two routines would write different alphas to the
    // same graphics.
    if (_tapCoroutine != 0)
        StopRoutine(_tapCoroutine);
    _tapCoroutine = 0;
    Object* group = tapToContinueGroup.Get();
    if (!group)
        return;
    group->SetActive(true);
    _tapCoroutine = StartRoutine(FadeInTap());
}

// Fades the prompt in over one second of game time. At a steady 0.25 seconds a frame the alphas
// are 0, 0.25, 0.5, 0.75 and 1. If game time stands still, so does the fade.
Routine HUD::FadeInTap() {
    Ref<Object> group = tapToContinueGroup;
    auto setAlpha = [group](float alpha) {
        if (Object* live = group.Get()) {
            for (Graphic* graphic : live->GetComponentsInChildren<Graphic>(true)) {
                Color color = graphic->GetColor();
                color.a = alpha;
                graphic->SetColor(color);
            }
        }
    };
    // Set before the first wait, so the prompt does not appear for a frame at the alpha left from
    // last time.
    setAlpha(0);
    co_await NextFrame{};
    double t = 0;
    while (t < 1) {
        setAlpha(float(t));
        co_await NextFrame{};
        t += GetWorld().GetTime().deltaTime;
    }
    // The loop ends once t reaches or passes 1 without applying it, so full alpha is set here.
    setAlpha(1);
    // Marks the routine as finished, so the next ShowTapToContinue has nothing to stop.
    _tapCoroutine = 0;
}

void HUD::HideTapToContinue() {
    if (Object* group = tapToContinueGroup.Get())
        group->SetActive(false);
}

void HUD::OnTimelineStart(Component*, const EventTable&) {
    HideTapToContinue();
}

void HUD::ShowHudOnGameplay(Component* sender, const EventTable& args) {
    // Goes to the layout showing when the event arrives; others receive the visibility through
    // CarryStateTo.
    _currentHUD->ShowHudOnGameplay(sender, args);
}

// Prefers the root canvas the HUD itself sits on. Without a HUD or a canvas above it, the object
// named "Canvas" is looked up, which may give null.
Object* HUD::EffectsCanvas(const World& world) {
    if (HUD* hud = Instance()) {
        auto* rect = hud->GetComponent<RectTransform>();
        if (Canvas* canvas = rect ? rect->RootCanvas() : nullptr)
            return &canvas->GetObject();
    }
    return world.FindByName("Canvas");
}

void HUD::OnCreate() {}

void HUD::OnStart() {
    if (LangManager* lang = LangManager::InstanceIfAny())
        lang->TranslateTextObjects(&GetObject());
    TMLevel::OnTimelineStart.Subscribe(this, &HUD::OnTimelineStart);
    TMLevel::OnTimelineStart.Subscribe(this, &HUD::ShowHudOnGameplay);
    // The outcome is read when the event fires; if no objective is current by then, it counts as
    // failed.
    SideObjective::OnSideObjectiveEnd.Subscribe(this, [this] {
        SideObjective* objective = SideObjective::Current();
        PopDiamond(objective && objective->sideObjectiveInfo.sideObjectiveCompleted);
    });
    if (Object* products = productsPanel.Get()) {
        if (auto* hint = products->GetComponentInChildren<Text>(true))
            hint->SetText(Translate("gui_chooseProducts"));
    }
    std::shared_ptr<TMPlayerData> profile = Profile();
    MoneyAmount(profile ? profile->money : 0);
    if (IsChallenge()) {
        // All layouts are cleared of the icons, since a resize may bring up any of them during the
        // challenge.
        for (HudLayout layout : kLayouts) {
            for (Object* icon : {Layout(layout).mouse.Get(), Layout(layout).diamond.Get()}) {
                if (icon)
                    icon->SetActive(false);
            }
        }
    }
    if (TMInitManager::currentLevel == kFirstLevel) {
        for (Object* panel : {moneyPanel.Get(), productsPanel.Get()}) {
            if (panel)
                panel->SetActive(false);
        }
    }
    auto* moneyClips = moneyPanel ? moneyPanel->GetComponent<Animator>() : nullptr;
    auto* productClips = productsPanel ? productsPanel->GetComponent<Animator>() : nullptr;
    if (moneyClips && productClips) {
        bool inMenu = TMInitManager::isShopInMenuMode;
        // The two flags are opposites: menu mode shows the products and folds the money panel, and
        // the other mode does the reverse. Each is set before FoldPanel, whose delayed step reads
        // it.
        moneyClips->SetBool(kIsHidden, inMenu);
        productClips->SetBool(kIsHidden, !inMenu);
        if (inMenu) {
            productClips->Play(kPanelShown);
            FoldPanel(*moneyPanel, kPanelHidden);
        } else {
            moneyClips->Play(kPanelShown);
            FoldPanel(*productsPanel, kPanelHidden);
        }
    }
    // The shop opens on the pane its menu mode asks for; a level opened to play has no
    // panes, and its slots keep their play look.
    auto inShop = [] {
        // Asked again in each delayed step, because the level or its timeline may have changed
        // since the frame before.
        TMLevel* level = Level();
        return level && level->currentTimelineType == TimelineType::Edit;
    };
    Utils::WaitFrame(this, [this, inShop] {
        bool inMenu = TMInitManager::isShopInMenuMode;
        if (!inMenu && inShop()) {
            if (TMLevel* level = Level()) {
                if (auto* slots = dynamic_cast<MenuMenuManager*>(level->menuMenuManager.Get()))
                    slots->SwitchSlotItemsState(true);
            }
        }
        // The toggles wait one frame more, so the slots have changed their look before the pane is
        // opened.
        Utils::WaitFrame(this, [this, inShop] {
            if (!inShop())
                return;
            bool menuMode = TMInitManager::isShopInMenuMode;
            // Set before the toggles: if switching one calls ChangeShopState, it finds no change
            // and does not open the pane a second time.
            _isToggleShop = !menuMode;
            for (HudLayout layout : kLayouts)
                SetTogglesStates(Layout(layout), !menuMode);
            if (!menuMode) {
                if (TMLevel* level = Level())
                    level->ShopBtnHandler(true);
            }
            for (HudLayout layout : kLayouts)
                ShowToggleSprites(Layout(layout));
        });
    });
    HideTapToContinue();
}

// Drops the subscriptions made for this HUD, one of which captures `this` and must not be called
// once the HUD is gone.
void HUD::OnDestroy() {
    TMLevel::OnDayEnd.UnsubscribeAll(this);
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
    SideObjective::OnSideObjectiveEnd.UnsubscribeAll(this);
    // Another HUD may have become the instance since, in which case it is left in place.
    if (_instance == this)
        _instance.Reset();
}

}  // namespace nk
