#pragma once

#include "engine/base/Math.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Registry.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/SceneCall.h"

#include <optional>
#include <string>
#include <vector>

namespace nk {

class Animator;
class Canvas;
class Text;
class UiImage;

/// One marker along a score bar: the end of a range. It may show its threshold, and
/// shows a completed look (an image, and optionally a text colour) once reached.
class ProgressBarPoint : public Component {
public:
    Ref<Text> valueText;
    Ref<UiImage> completedImage;
    bool colorTextOnComplete = false;
    Color baseColor = Color::White();
    Color completedColor = Color::White();

    bool CompleteState() const { return _isCompleted; }
    void SetCompleteState(bool completed) { _isCompleted = completed; }

    /// Shows the threshold as text.
    virtual void SetValue(float value);
    /// Shows completed (true) or not.
    virtual void ShowComplete(bool noReset);

    static void Describe(Schema<ProgressBarPoint>& schema);

protected:
    bool _isCompleted = false;
};

/// A marker that animates, and may drive a chain of further icons: showing, hiding and
/// completing it passes on down `connectedIcon`s.
class ProgressBarIcon final : public ProgressBarPoint {
public:
    Ref<ProgressBarIcon> connectedIcon;
    Ref<Animator> animator;
    std::string inAnimation;
    std::string outAnimation;
    std::string popAnimation;

    /// This icon and its chain: completed, playing the in state.
    void Show();
    /// This icon and its chain: not completed, playing the out state.
    void Hide();
    /// Its own state as asked, its pop state, then the connected icon completed whatever was asked.
    void ShowComplete(bool noReset) override;

    static void Describe(Schema<ProgressBarIcon>& schema);
};

/// The segmented score bar. Its ranges are ascending thresholds, each ending at a
/// marker placed along the bar, so segments may differ in length: within a segment the
/// fill moves linearly from one marker to the next. Reaching a range completes its point
/// and raises `pointReachedCallback` with the count of completed points (the last
/// range's point completes silently); an animated fill runs segment by segment on real
/// time and raises `barFilledCallback` at its end.
///
/// Sound behaviour at the edges: a value above the top stands at the top; a range
/// without a point is skipped (the fill runs to the bar's end); a segment whose two
/// thresholds are equal counts as full; negative values are ignored.
class ProgressBar final : public Component, public RectListener {
public:
    /// What a running animated fill has done so far.
    struct FillPartValues {
        int startPoint = 0;
        int endPoint = 0;
        int currentPoint = 0;
        float startValue = 0;
        float endValue = 0;
        float valueToSet = 0;
        float addedLength = 0;
        float relativeOffset = 0;
    };

    Ref<Text> AmountText;
    bool AmountTextRounded = true;
    Ref<UiImage> Fill;
    std::vector<float> Ranges;
    std::vector<Ref<ProgressBarPoint>> Points;
    float UpdateDelay = 1;
    /// Scene calls given the count of completed points as their argument.
    CallList barFilledCallback;
    CallList pointReachedCallback;
    /// The same two moments for code.
    Event<int> OnBarFilled;
    Event<int> OnPointReached;

    /// Stores the ranges and writes each threshold but the last into its point.
    void SetRanges(std::vector<float> ranges);
    float GetValue() const { return _value; }
    /// Shows the value at once (see the class comment); completes at most one point.
    void SetValue(float value);
    void UpdateValue(float value) { SetValue(value); }
    /// Animated fill to `value`; with `instant` the value is set first and the fill then
    /// holds it for `UpdateDelay` before the filled callback.
    void SetValue(float value, bool instant);
    /// Jumps to the value, completing every point reached, and stops this bar's tweens.
    void ForceSet(float value);
    /// Every point not completed, value 0, no completed points.
    void Reset();
    void OnFillComplete();
    int PointsComplete() const { return _pointsComplete; }
    bool IsVertical() const { return _vertical; }
    const FillPartValues& Values() const { return _values; }

    /// Distance along the bar from its own position to point `index`; nothing when
    /// there is no such point.
    std::optional<float> PointOffset(int index) const;
    /// The bar's length along its axis, in its own units.
    float Length() const;
    /// Where a value stands along the bar.
    float Location(float value) const;

    void OnRectResized() override;

    static void Describe(Schema<ProgressBar>& schema);

protected:
    void OnStart() override;

private:
    /// Index of the segment a value falls in, and its start and end along the bar.
    void PlaceFill(float position);
    void CompletePoints();
    void FillPart();
    int LastIndex() const { return int(Ranges.size()) - 1; }
    /// Points reached by `value`: 1 + the last range index it reaches, capped at the last index.
    int ReachedCount(float value) const;

    bool _vertical = false;
    float _value = 0;
    int _pointsComplete = 0;
    FillPartValues _values;
    std::vector<TweenId> _tweens;
};

/// A coin that flies from a point of the screen into a bar's fill, growing and
/// shrinking on the way, and is removed a second after it lands.
class ProgressBarIncome final : public Component {
public:
    float _time = 1;

    void Initialize(Vec2 screenPosition, ProgressBar& target);

    static void Describe(Schema<ProgressBarIncome>& schema);
};

}  // namespace nk
