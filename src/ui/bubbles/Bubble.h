#pragma once

#include "engine/base/Math.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Animator;
class Bubble;
class Character;
class GridLayoutGroup;
class RectTransform;
class Text;
class TextFitter;
class UiImage;

/// The kinds of speech bubble: text and choice bubbles are Text; group and
/// single-picture bubbles are Group.
enum class BubbleType : uint8_t { Text = 0, Image = 1, Group = 2 };
template <>
struct EnumNames<BubbleType> {
    static constexpr std::pair<std::string_view, BubbleType> values[] = {
        {"text", BubbleType::Text}, {"image", BubbleType::Image}, {"group", BubbleType::Group}};
};

/// One speech bubble on the level's canvas: its body, its text or its grid of
/// item icons, and whom it speaks for. Init anchors it over the speaker; one frame
/// later the text is fitted and the body kept inside the screen, clear of the HUD,
/// and kept there while the camera, the speaker or the screen moves. Of two text
/// bubbles shown at once, the one whose tail stands higher keeps its body clear of
/// the other's. Also the base of the customer's heart meter.
class BubbleSpeechPrefab : public Component {
public:
    /// Margin kept below the top of the screen for a speaker standing near it, in pixels.
    static constexpr float kTopAnchorMargin = 97.5f;
    /// World units between a station's collider top and its bubble.
    static constexpr float kHeadRoom = 1.5f;
    /// World units between the top of a speaker's pictures and the point of its bubble's tail.
    static constexpr float kHeadGap = 0.1f;

    BubbleType type = BubbleType::Text;
    /// The body; its layout group's padding frames the text.
    Ref<RectTransform> background;
    Ref<TextFitter> textFitter;
    Ref<GridLayoutGroup> group;
    Ref<UiImage> image;
    Ref<Text> text;
    Ref<Character> character;
    Ref<Bubble> bubble;

    /// Anchors the bubble over its speaker (or the owner's "BubblePivot" child) and
    /// schedules the fit-and-clamp step for the next frame. Without a speaker and an
    /// owner it stays where it is.
    void Init();
    /// Fits the text and pushes the body back inside the screen edges. Nothing for a
    /// bubble without a text fitter.
    void FitAndClamp();

    /// The highest point of the pictures under `root` (its active sprite renderers
    /// that have a sprite), in world units; nothing when it shows none.
    static std::optional<float> PictureTop(const Object& root);
    /// Where the tail of a speaker's bubble points: `kHeadGap` over the top of its
    /// pictures, so that the bubble clears the head however close the camera comes;
    /// its feet when it shows no picture.
    static Vec2 OverHead(const Character& speaker);

    /// The numbers the edge test works on, in the canvas's world units unless noted.
    struct ClampInput {
        float canvasScale = 1;   // x scale of the canvas object
        float textWidth = 0;     // fitted text width
        float textHeight = 0;    // preferred text height
        Vec4 padding{0};         // left, right, top, bottom of the body's layout group
        float scaleFactor = 1;   // canvas scale factor above the body
        Vec2 bodyPosition{0};    // world position of the body
        float hudWidth = 0;      // width of the HUD layout's root on very wide screens, else 0
        Vec2 screen{1280, 800};  // pixels
    };
    /// How far to move: the body sideways (in its anchored position) and the whole
    /// bubble down, both in canvas units; zero where an edge is kept.
    struct ClampShift {
        float bodyX = 0;
        float bubbleDown = 0;
    };
    static ClampShift ComputeClamp(const ClampInput& input);

    /// A body's extent on the canvas, in its world units.
    struct Box {
        float left = 0, right = 0, bottom = 0, top = 0;
    };
    /// How far a body moves to clear a neighbour's body, `gap` apart: sideways, away
    /// from it, when that is the shorter way and within `slack` (the tail must stay
    /// under the body), else up. Zero when the two keep `gap` apart already.
    struct Clearance {
        float right = 0;
        float up = 0;
    };
    static Clearance ComputeClearance(const Box& mine, const Box& other, float slack, float gap);
    /// The viewport point of a speaker's anchor; y drops so the tip stays
    /// `kTopAnchorMargin` below the top when it would stick out.
    static Vec2 KeepTipOnScreen(Vec2 viewport, float tipHeight, float screenHeight);

    static void Describe(Schema<BubbleSpeechPrefab>& schema);

protected:
    /// The world point a speaker's bubble hangs from; nothing without speaker or owner.
    std::optional<Vec2> SpeakerPoint() const;
    /// Once anchored, the bubble keeps over its speaker; once fitted, it is clamped
    /// anew whenever its anchor or a neighbour's body moves (the speaker or the camera
    /// moved) and refitted when the screen changes shape.
    void OnLateUpdate() override;
    /// Lets the bubbles that made way for this one take their places back.
    void OnDestroy() override;

private:
    /// Sets the anchors on the canvas point of the speaker: whether they moved; nothing
    /// when there is no point.
    std::optional<bool> Anchor();
    /// Takes back the last clamp's shift, measures the edges anew, clears the bodies of
    /// the bubbles it yields to and shifts again.
    void Clamp();
    /// True when this bubble's body makes way for `other`'s: its tail stands higher, or as
    /// high and it came later.
    bool YieldsTo(const BubbleSpeechPrefab& other) const;
    /// The way out of the bodies this one yields to, from where the edges put it.
    Clearance ClearNeighbours(const ClampInput& in, const ClampShift& edges) const;
    static Box BoxOf(const ClampInput& in, Vec2 bodyPosition);

    /// The fitted text bubbles, in the order they were fitted.
    static inline std::vector<Ref<BubbleSpeechPrefab>> _shown;
    /// Counts the changes of any fitted body's box, so that the others clear it anew.
    static inline unsigned _boxesChanged = 0;
    static inline unsigned _fittedCount = 0;

    bool _follows = false;
    bool _fitted = false;
    unsigned _order = 0;
    unsigned _boxesSeen = 0;
    Vec2 _fittedScreen{0};
    /// What the last clamp moved, so that the next one starts from the template's places.
    ClampShift _shift;
    std::optional<Box> _box;
};

/// The speech-bubble owner on a character or station: at most one bubble at a time,
/// made from the templates "Prefabs/BubbleSpeech/<kind>" under the scene object
/// "Canvas". Every timeline start closes the bubble with its animation.
class Bubble : public Component {
public:
    using BubbleType = nk::BubbleType;
    static constexpr const char* kTemplateFolder = "Prefabs/BubbleSpeech/";
    static constexpr const char* kTextTemplate = "BubbleSpeechText";
    static constexpr const char* kChoiceTemplate = "BubbleSpeechChoice";
    static constexpr const char* kGroupTemplate = "BubbleSpeechGroup";
    /// Seconds of scaled time a bubble grows or shrinks.
    static constexpr double kScaleTime = 0.3;

    /// Replaces the current bubble by a text bubble; null when the template or the
    /// canvas is missing (logged).
    BubbleSpeechPrefab* AddTextBubble(const std::string& text);
    /// The same with the choice template; the text goes to the first text in it.
    BubbleSpeechPrefab* AddChoiceBubble(const std::string& text);
    /// Replaces the current bubble by a grid with one item icon per id.
    BubbleSpeechPrefab* AddGroupBubble(const std::vector<std::string>& imageIds);
    BubbleSpeechPrefab* AddImageBubble(const std::string& img) { return AddGroupBubble({img}); }
    /// Removes the current bubble, shrinking it first with `animate`; false when there was none.
    bool TryDestroyCurrentBubble(bool animate);
    /// After `delay` seconds of scaled time removes whatever bubble is shown then;
    /// false when none is shown now.
    bool TryDestroyBubbleDelayed(double delay, bool animate);
    BubbleSpeechPrefab* GetCurrentBubble() const { return _currentBubble.Get(); }
    /// Destroys the given bubble object at once.
    void DestroyBubble(Object* bubbleObject);

    /// The grid rule of group bubbles: 2 ids give 2 fixed columns, 3 or more 2 fixed
    /// rows; nothing (keep the template's) for fewer.
    struct GridRule {
        int constraint;  // a GridConstraint value
        int count;
    };
    static std::optional<GridRule> GroupGrid(size_t idCount);

    static void Describe(Schema<Bubble>& schema);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    BubbleSpeechPrefab* Create(const char* kind, BubbleType type, const std::string& namePrefix);
    void Finish(BubbleSpeechPrefab& bubble, BubbleType type, bool replaced);
    void OnTimelineStart();

    Ref<BubbleSpeechPrefab> _currentBubble;
};

/// The bubble over the carrier while she assembles a multi-part product: the main
/// item, the part just added and a plus. At most one is shown (`Instance`).
class BubbleCompound : public Component {
public:
    static constexpr const char* kTemplate = "Prefabs/BubbleSpeech/BubbleCompound";
    /// World units above the carrier when no "<group>_Compound" spot exists.
    static constexpr float kRaise = 3;

    Ref<UiImage> mainItem;
    Ref<UiImage> addedItem;
    Ref<UiImage> plus;
    Ref<Animator> animator;

    static inline Ref<BubbleCompound> Instance;

    /// Creates the bubble under "Canvas", starts it and makes it `Instance`; null when
    /// the template or the canvas is missing.
    static BubbleCompound* CallBubble(Character& c, const std::string& item, const std::string& group);
    void Init(Character& c, const std::string& item, const std::string& group);
    void AddItem(const std::string& item, const std::string& newItem);
    void AddFinalItem(const std::string& item, const std::string& newItem, bool moveItem);
    void DestroyBubble();

    static void Describe(Schema<BubbleCompound>& schema);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    double ClipLength(std::string_view clip) const;

    Ref<RectTransform> _rectTransform;
    Ref<Character> _character;
    bool _closing = false;
};

}  // namespace nk
