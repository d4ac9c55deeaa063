#pragma once

#include "engine/base/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/scene/World.h"
#include "framework/utils/SheetData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class AssetFolder;
class Animator;
class ParticleSystem;
class RectTransform;
class SpriteRenderer;
class Text;
class UiImage;

/// Helpers every part of the game uses: waits hosted by a component, lenient readers
/// of table texts, running level numbers, clock texts and searches over an object's
/// hierarchy that include inactive objects. It holds no state.
///
/// Table texts are always read with "." as the decimal point, whatever the player's
/// locale. The readers never fail: what does not parse reads as 0 (or the named
/// default); only StringToTime reports a malformed number.
class Utils {
public:
    // Waits. A wait belongs to its target: it ends silently, without its call, when the
    // target's object is destroyed or deactivated first. Disabling the target does not end it.

    /// Calls `function` after `delay` seconds of scaled game time (never in this frame,
    /// stalled at time scale 0), or of real time with `ignoreTimescale` (a real delay of
    /// 0 or less calls before returning). Does nothing for a target that is gone or on
    /// an inactive object.
    static void DelayedCall(Component* target, double delay, std::function<void()> function,
                            bool ignoreTimescale = false);
    static void DelayedCall(Component& target, double delay, std::function<void()> function,
                            bool ignoreTimescale = false) {
        DelayedCall(&target, delay, std::move(function), ignoreTimescale);
    }
    /// Calls `function` on the next frame; does nothing when the target is missing or gone.
    static void WaitFrame(Component* target, std::function<void()> function);
    static void WaitFrame(Component& target, std::function<void()> function) {
        WaitFrame(&target, std::move(function));
    }
    /// A routine that calls `function` once `delay` seconds of real time have passed
    /// since it started: within its first step for a delay of 0 or less, else on the
    /// first frame that reaches the time, the time scale notwithstanding.
    static Routine WaitForRealSeconds(std::function<void()> function, double delay);
    /// A routine that plays the effect, waits its duration in scaled time, stops it and,
    /// with `kill`, destroys its object. Ends early when the effect is gone.
    static Routine PlayEffect(Ref<ParticleSystem> effect, bool kill);

    // Conversions of table texts.

    /// A decimal 32-bit integer with optional blanks around and a sign; else 0.
    static int ToInt(std::string_view text);
    /// A decimal number ("." point, optional exponent, "nan"/"inf" words) with optional
    /// blanks around; else 0. Group separators are not accepted.
    static float ToFloat(std::string_view text);
    /// True for "1" and for "true" or "yes" in any letter case; false otherwise.
    static bool ToBool(std::string_view text);
    /// Pieces split at each single blank (empty pieces kept) read with ToFloat; missing
    /// components are 0; the empty text is the zero vector.
    static Vec2 ToVector2(std::string_view text);
    static Vec3 ToVector3(std::string_view text);
    static Vec4 ToVector4(std::string_view text);
    /// Four blank-separated numbers (empty pieces dropped) as red, green, blue, alpha on
    /// the 0 to 1 scale; opaque white with fewer.
    static Color ToColor(std::string_view text);
    /// "m:s:cc": pieces split at ":" with empty ones dropped; the first counts minutes, the
    /// second seconds, the third hundredths, each later one 100 times less. "" is 0.
    /// Throws std::invalid_argument naming the text when a piece is not a number.
    static float StringToTime(std::string_view timeText);
    /// "m:ss" of the seconds rounded up; hours dropped; "-" in front when negative.
    static std::string TimeToString(double time);
    /// The text with its first letter upper-cased (ASCII).
    static std::string UppercaseFirst(std::string_view s);
    /// The text with every ASCII letter lower-cased (ids, tags and names are ASCII).
    static std::string ToLower(std::string_view text);
    /// `format` with every "{0}" replaced by `value`; other braces stay as they are.
    static std::string FillFirstArgument(std::string format, std::string_view value);
    static bool StartsWith(std::string_view text, std::string_view prefix) {
        return text.starts_with(prefix);
    }
    static bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }
    /// The i-th blank-separated word of str1 mapped to ToInt of the i-th word of str2;
    /// words without a partner read 0, a repeated word keeps its last value.
    static std::map<std::string, int> ExtractDataFromTwoCells(std::string_view str1, std::string_view str2);
    /// The whole-number part of x toward zero.
    static float Div(float x);
    /// Whole seconds since 1970-01-01 00:00 UTC by the engine's clock; 0 (with a
    /// warning) in a world without an engine.
    static int64_t UnixTimestamp(const World* world = World::Current());
    /// Splits at every single `separator`, empty pieces kept.
    static std::vector<std::string> Split(std::string_view text, char separator);

    // Level ids ("1_1", "6_10").

    /// The running number of a level id: regular levels count 10 per chapter, challenges
    /// (level 11 on; 13 on in chapter 7) a second series of 3 per chapter.
    static int GenerateLevelNumber(std::string_view levelName);
    /// From separate chapter and level texts, without the challenge rule.
    static int GenerateLevelNumber(std::string_view sceneNo, std::string_view levelNo);

    // Searches over an object's hierarchy (itself, then descendants depth first in
    // child order), inactive objects included.

    static Object* FindChildIncludingDeactivated(Object* t, std::string_view name);
    static std::vector<Object*> FindChildrenIncludingDeactivated(Object* t, std::string_view name);
    static Object* FindRecursive(Object* t, std::string_view name) {
        return FindChildIncludingDeactivated(t, name);
    }
    /// The first T of every object of the hierarchy that has one, each once, in search order.
    template <typename T>
    static std::vector<T*> FindObjectsInchildrenOfTypeIncludingDeactivated(Object* t) {
        std::vector<T*> found;
        if (t)
            Visit(*t, [&](Object& object) {
                if (T* component = object.GetComponent<T>())
                    found.push_back(component);
            });
        return found;
    }
    /// The first enabled T on the behaviour's own object; null when none.
    template <typename T>
    static T* GetActiveComponent(const Component* behaviour) {
        return behaviour ? behaviour->GetObject().GetEnabledComponent<T>() : nullptr;
    }

    /// Every T on an active object of the world, in search order, whose object has a
    /// world renderer (screen overlays aside) whose bounds hold the point's x and y.
    template <typename T>
    static std::vector<T*> FindObjectsOnPosition(Vec3 pos, const World* world = World::Current()) {
        std::vector<T*> found;
        if (world) {
            for (T* candidate : world->FindAll<T>()) {
                if (CoversPoint(candidate->GetObject(), Vec2(pos)))
                    found.push_back(candidate);
            }
        }
        return found;
    }
    /// The first of those; null when none.
    template <typename T>
    static T* FindObjectOnPosition(Vec3 pos, const World* world = World::Current()) {
        std::vector<T*> found = FindObjectsOnPosition<T>(pos, world);
        return found.empty() ? nullptr : found.front();
    }
    /// Adds to `destination` a new component of exactly the class of `source` and copies
    /// every registered field into it before its hooks run. Null (with a warning) when
    /// either is missing or the class is not registered, or the copy is no T.
    template <typename T>
    static T* CopyComponent(const T* source, Object* destination) {
        return dynamic_cast<T*>(CopyRegisteredComponent(source, destination));
    }

    // Scene helpers.

    /// The length in seconds of the clip of this name in the animator's graph; 0 when none.
    static double GetAnimationClipDuration(Animator* animator, std::string_view animationName);
    /// Destroys every direct child of `go` at the frame's end; nothing for null.
    static void DestroyGameObjectChildren(Object* go);
    /// Destroys every direct child of `go` at once; nothing for null.
    static void DestroyImmediateGameObjectChildren(Object* go);
    /// Switches the renderers of obj and of its direct children on or off.
    static void SetVisible(Object* obj, bool visible);
    /// The same for obj and all its descendants.
    static void SetVisibleRecursively(Object* obj, bool visible);
    /// Sets the sorting layer of the renderer on obj; nothing when it has none.
    static void SetLayer(Object* obj, std::string_view name);
    /// The scale factor of the canvas scaler on the nearest ancestor of rt (its own
    /// object left out); 0, with the error "Couldnt find canvas scaler", when none has one.
    static float GetScaleFactor(const RectTransform* rt);
    /// Sets the alpha of the sprite renderers of obj and of its direct children, then of
    /// the texts of obj and its active descendants; colours are kept.
    static void SetOpacity(Object* obj, float opacity);
    /// The width and height in world units of the text as drawn without wrapping (only
    /// line breaks break); zero without fonts.
    static Vec2 GetPixelSize(Text* instance);
    /// Lays `text` out word by word, breaking before a word that would make the text
    /// wider than `length` (in the text's own units), and returns the number of lines.
    /// A word wider than the length alone stays on its line.
    static int SetText(Text* instance, std::string_view text, float length);
    /// Nine screen points in pixels, x outer, y inner: (w / 4 * i, (h - bottomMargin) / 4 * j
    /// + bottomMargin) for i and j from 1 to 3, w and h the current world's screen.
    static std::vector<Vec2> CalculateScreenGridPoints(float bottomMargin);
    /// A routine that loads the picture at `path` of the data folder as a sprite named
    /// `fileName`, centred, 100 pixels a unit, and on the next frame sets it on the
    /// images that are still there and calls `action`. A picture that cannot be read or
    /// decoded logs an error naming the path; nothing is set or called then.
    static Routine LoadImage(Ref<UiImage> targetImg, std::string path, std::string fileName,
                             Ref<UiImage> inventoryDuplicate = {}, std::function<void()> action = {});
    /// A routine that loads the picture as a sprite with its pivot at the lower-left
    /// corner and on the next frame sets it on the renderer and moves the renderer's
    /// object to (-width / 2, -height / 2), centring the picture on the parent; with
    /// `isBottomPivot` only x moves. Failures as for LoadImage.
    static Routine LoadSprite(Ref<SpriteRenderer> targetSR, std::string path, std::string fileName,
                              bool isBottomPivot = false);
    /// The whole text of a file of the data folder; nothing (warning logged) when unreadable.
    static std::optional<std::string> GetXMLFromStreamingAssets(const AssetFolder* folder,
                                                                std::string_view filename);
    /// The cells of a workbook saved as an XML spreadsheet in the data folder, worksheet by
    /// worksheet and row by row. A cell's column number moves it right past empty cells;
    /// every row of a worksheet is then padded with empty texts to its longest row. Throws
    /// LoadError naming the file (and the line) when it cannot be read, is not well-formed,
    /// is not a spreadsheet, has a worksheet without a table or a column number too large.
    static std::vector<SheetRows> ReadSpreadsheet(const AssetFolder* folder, std::string_view filename);
    /// The same cells, with the worksheets' names trimmed of blanks at both ends.
    static SheetData ReadSpreadsheetExpand(const AssetFolder* folder, std::string_view filename);
    /// Writes text to the log at information level.
    static void Log(std::string_view text);

    // Events wired in scene data.
    using Event = nk::Event<>;
    using IntEvent = nk::Event<int>;
    using FloatEvent = nk::Event<float>;
    using StringEvent = nk::Event<std::string>;
    using BoolEvent = nk::Event<bool>;

private:
    static void Visit(Object& object, const std::function<void(Object&)>& visit);
    static bool CoversPoint(const Object& object, Vec2 point);
    static Component* CopyRegisteredComponent(const Component* source, Object* destination);
};

}  // namespace nk
