#pragma once

#include "engine/base/Math.h"
#include "engine/motion/Tween.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "engine/widgets/RectTransform.h"
#include "level/products/InventorySlot.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Animator;
class BaseCounter;
class Camera;
class EventTable;
class ProgressBar;
class Text;
class Toggle;
class ToggleGroup;
class Button;
class UiImage;

/// Which of the HUD's four layouts is in use.
enum class HudLayout : uint8_t { Horizontal, Vertical, VerticalNarrow, VerticalWide };

/// The screen-space display over a level being played or shopped for: level label and
/// number, location name, difficulty stars, clock, score (or challenge) bar, the tray,
/// the money and products panels, the shop toggles, pause, the collectible and diamond
/// icons, skip buttons and the tap-to-continue prompt.
///
/// It owns four complete layouts of the same elements, of which one is active: a
/// strip across the top (horizontal, for screens no wider than the play field), a
/// band beside the field (vertical), a narrower band for screens just wider than
/// the field (verticalNarrow) and, for screens so wide that the band would pass
/// its widest, a band of that width with larger pieces (verticalWide), band and
/// field then standing centred between dark margins. The choice follows the aspect of the HUD's own
/// rectangle and is made again whenever it changes size. Every layout is filled when
/// the level starts and a switch carries the display state over, so a resize in the
/// middle of a level loses nothing.
class HUD : public Component, public RectListener {
public:
    static constexpr const char* kSceneName = "Hud";
    /// Aspects strictly between these count as 16:10.
    static constexpr float kBandLow = 1.35f;
    static constexpr float kBandHigh = 1.59f;
    static constexpr float kBandAspect = 1.6f;
    /// Up to this aspect (above the game view's) the narrow vertical layout is used.
    static constexpr float kNarrowLimit = 1.61f;
    /// The widest the band beside the field gets, in heights of the HUD; screens
    /// wider than the field and such a band use the wide layout.
    static constexpr float kWideBand = 0.4f;
    static constexpr HudLayout kLayouts[] = {HudLayout::Horizontal, HudLayout::Vertical,
                                             HudLayout::VerticalNarrow, HudLayout::VerticalWide};
    /// Seconds of scaled time between the day's end and the clock hiding.
    static constexpr double kHideClockDelay = 5;
    /// Points between a challenge bar's two ends.
    static constexpr float kChallengeSpan = 500;

    /// One layout's elements; every object field is set in the HUD scene.
    struct HudElements {
        Ref<Object> root;
        Ref<Text> levelName;
        Ref<Text> levelNumber;
        Ref<Text> levelText;
        Ref<Object> clockHand;
        Ref<UiImage> clockFill;
        Ref<BaseCounter> _clock;
        Ref<ProgressBar> scoreBar;
        Ref<ProgressBar> challengeBar;
        ui::Inventory inventory;
        Ref<Button> playButton;
        Ref<ToggleGroup> toggles;
        Ref<Toggle> menuToggle;
        Ref<Toggle> shopToggle;
        Ref<Toggle> mergedToggle;
        Ref<UiImage> menuToggleImage;
        Ref<UiImage> shopToggleImage;
        SpriteRef menuToggleOffSprite;
        SpriteRef menuToggleOnSprite;
        SpriteRef shopToggleOffSprite;
        SpriteRef shopToggleOnSprite;
        Ref<Object> shopMode;
        Ref<Object> gameMode;
        Ref<Object> mouse;
        Ref<Object> diamond;
        std::vector<Ref<UiImage>> starsImages;
        std::vector<SpriteRef> starsVariants;
        Ref<Animator> timerAnimator;
        Ref<Animator> trayAnimator;
        std::string hideClockAnimation;
        float maxTime = 1;
        bool _timerInitialized = false;
        bool _hudShown = false;
        /// ToggleHUD ran at least once, so a layout switch copies its state.
        bool _hudToggled = false;
        TweenId _toggleTween = 0;
        /// The tray's cell size and column count as the scene made them.
        std::optional<std::pair<float, int>> _trayDesign;

        /// Fills labels, stars, bars and tray for a level (labels and stars only with a
        /// level id). `levelNumber` is the id ("1_3"); `scoreRanges` the star thresholds
        /// and an end value.
        void InitLevel(const std::string& levelNumber, const std::vector<float>& scoreRanges, float maxTime,
                       float score, float time, int inventorySize, bool isChallenge);
        /// Shows the first `count` tray slots with their cells and hides the rest, so
        /// the tray's layout closes up around the slots in use.
        void ShowTraySlots(int count);
        /// Fits a tray laid out in a fixed number of columns into `width` canvas units:
        /// its cells shrink a little, then it takes fewer columns (and more rows).
        /// Trays laid out in rows are left as they are.
        void FitTray(float width);
        /// What is shown or hidden with tray slot `index`: the slot's parent cell (its
        /// back picture and the slot), or the slot itself when it sits straight on the
        /// tray; null without such a slot.
        Object* TrayCell(size_t index) const;
        /// The clock at `time` seconds of the day.
        void UpdateTime(float time);
        /// Plays the hide state on the timer.
        void HideClock();
        /// Fades the layout in at once when Gameplay starts and it was not shown yet.
        void ShowHudOnGameplay(Component* sender, const EventTable& args);
        /// Shows or hides the layout's canvas groups (an "Overlay" group the other way),
        /// at once for `time` 0, else over `time` seconds of real time.
        void ToggleHUD(bool show, float time);
        /// The bar the level uses, or null.
        ProgressBar* Bar(bool isChallenge) const;

        static void Describe(Schema<HudElements>& schema);
    };

    /// What the label of a level reads.
    struct LevelLabel {
        int number = 0;
        bool challenge = false;
        /// The first character of the id: the location's key suffix.
        std::string location;
    };
    /// The label of a level id in or out of the bonus content: chapter 7 and the bonus
    /// content count 12 regular levels, the others 10. Nothing for an id without a "_".
    static std::optional<LevelLabel> LabelFor(std::string_view levelId, bool inBonusContent);
    /// The layout for a rectangle of aspect `aspect` beside a game view of aspect `gameRatio`.
    static HudLayout ChooseLayout(float aspect, float gameRatio);
    /// The width of each dark margin left of the band and right of the field on a
    /// rectangle of `size` beside a game view of aspect `gameRatio`: 0 unless the
    /// band would be wider than kWideBand heights.
    static float MarginFor(Vec2 size, float gameRatio);
    /// Columns and cell size of a grid tray of `count` cells fitted into `width`: the
    /// designed `columns` (no more than there are cells) with cells shrunk to no less
    /// than kMinTrayCell of `cell`, else fewer columns the same way; with one column
    /// the cell is what fits. `padding` is the room left and right together.
    struct TrayShape {
        int columns = 1;
        float cell = 0;
        bool operator==(const TrayShape&) const = default;
    };
    static TrayShape FitTrayShape(float width, float padding, float cell, float spacing, int columns,
                                  int count);
    /// The least share of its designed size a tray cell shrinks to before a row is split.
    static constexpr float kMinTrayCell = 0.8f;
    /// Canvas units kept free between the tray and each side of its band.
    static constexpr float kTrayInset = 4;
    /// The clock state for `time` of `maxTime`; null when none is to be played.
    static const char* ClockState(float time, float maxTime);

    Vec2 GameView{2048, 1380};
    HudElements horizontal;
    HudElements vertical;
    HudElements verticalNarrow;
    HudElements verticalWide;
    /// The dark margins of very wide screens, on the HUD's left and right edges.
    Ref<Object> leftMargin;
    Ref<Object> rightMargin;
    /// A group stretched over band and field: the margins of very wide screens are cut
    /// from it, so what it holds keeps to the field's corners on every layout.
    Ref<Object> fieldArea;
    Ref<Object> moneyPanel;
    Ref<Text> moneyAmountText;
    Ref<Object> productsPanel;
    Ref<Camera> camera;
    SpriteRef sideFailed;
    SpriteRef sideFailedBackground;
    Ref<Object> verticalSkip;
    Ref<Object> horizontalSkip;
    Ref<Object> verticalTapToContinue;
    Ref<Object> horizontalTapToContinue;
    Ref<Object> tapToContinueGroup;
    bool sideDone = false;

    /// The HUD filled by InitLevel, or null (also once it is destroyed).
    static HUD* Instance() { return _instance.Get(); }
    /// The canvas that holds a level's passing pictures, such as speech bubbles and the
    /// icons of items on their way: the HUD's own, drawn below the level's pop-ups and
    /// windows and below the shared pause and settings windows. Without a HUD, the first
    /// scene object named "Canvas"; null when there is none either.
    static Object* EffectsCanvas(const World& world);

    /// Fills every layout for the level, makes this the Instance and applies the shop or
    /// play display. `time` is not used.
    void InitLevel(const std::string& levelNumber, const std::vector<float>& scoreRanges, float maxTime,
                   float score, float time, int inventorySize, bool isChallenge);
    /// Shop display while the shop HUD is wanted, else play display with the clock armed.
    void UpdateState();
    void UpdateTime(float time);
    /// Hides the clock of the current layout 5 s of game time later.
    void HideClock();
    void UpdateScore(int score, bool instant);
    /// The amount as plain digits.
    void MoneyAmount(int amount);
    void RefreshItems(const std::vector<std::string>& ids, const std::vector<bool>& forceGrays);
    void RefreshItems();
    void AddItem(const std::string& itemId);
    /// The shop toggle: on shows the upgrade pane, off the product pane.
    void ChangeShopState(bool state);
    /// Sets the layout's merged toggle without the switch sound.
    void SetTogglesStates(HudElements& hudType, bool isUpgradeMode);
    void OnPauseButton();
    /// The shop's Play: the level ends its shop stage.
    void OnPlayButton();
    /// Flashes the tray for `time` seconds of game time and plays "FullTray".
    void FullHUDEffect(float time);
    /// The layout the aspect rule picks now, without switching.
    HudElements& GetCurrentHudType();
    void PopMouse();
    /// The side objective has ended; a failed one shows the failed pictures.
    void PopDiamond(bool sideObjectiveCompleted);
    void ShowTapToContinue();
    void HideTapToContinue();

    HudElements& CurrentHUD() { return *_currentHUD; }
    HudLayout CurrentLayout() const { return _currentLayout; }
    HudElements& Layout(HudLayout layout);
    bool IsToggleShop() const { return _isToggleShop; }

    /// Picks the layout for the current rectangle and switches to it.
    void OnRectResized() override;

    static void Describe(Schema<HUD>& schema);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    struct LevelArguments {
        std::string levelNumber;
        std::vector<float> scoreRanges;
        float maxTime = 1;
        float score = 0;
        int inventorySize = 0;
        bool isChallenge = false;
    };

    void SwitchTo(HudLayout layout);
    /// Fits the current layout's tray into its band.
    void FitCurrentTray();
    /// Sizes the margins and keeps the shared corner pieces inside them.
    void PlaceMargins(float margin);
    /// Plays a folding state on a panel and switches the panel off when it has folded
    /// and is still meant to be hidden.
    void FoldPanel(Object& panel, const char* state);
    void CarryStateTo(HudElements& layout, const HudElements& previous);
    void ApplyState(HudElements& layout);
    void OnTimelineStart(Component* sender, const EventTable& args);
    void ShowHudOnGameplay(Component* sender, const EventTable& args);
    void ShowToggleSprites(HudElements& layout);
    bool IsChallenge() const;
    float RectAspect() const;
    Routine FadeInTap();

    static inline Ref<HUD> _instance;

    HudElements* _currentHUD = &horizontal;
    HudLayout _currentLayout = HudLayout::Horizontal;
    bool _isToggleShop = false;
    RoutineId _tapCoroutine = 0;
    std::optional<LevelArguments> _level;
    /// The display state a switch carries over.
    std::optional<bool> _shopDisplay;
    std::optional<float> _lastTime;
    bool _clockHidden = false;
    std::vector<std::string> _trayIds;
    std::vector<bool> _trayGrays;
    TimerId _flashTimer = 0;
};

}  // namespace nk
