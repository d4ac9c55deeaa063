/*
 * Gathers helpers that keep no state of their own: timed calls and coroutines, text conversions,
 * level numbering, object tree searches and changes, text wrapping and picture loading. Numbers
 * are read through ParseWhole, and lists of them are cut up by Split first. ToInt and ToFloat turn
 * unreadable text into 0, while StringToTime throws. Coroutines that work on objects hold Ref
 * handles and resolve them again after a wait, because the object may be gone by then.
 */
#include "framework/utils/Utils.h"

#include "engine/app/Engine.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/text/TextLayout.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UiContext.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace nk {

namespace {

constexpr double kSecondsPerMinute = 60;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

/// The number the whole text spells, ignoring blanks around it and allowing a leading
/// "+"; nothing otherwise. from_chars reads "." as the decimal point in every locale.
template <typename Number>
std::optional<Number> ParseWhole(std::string_view text) {
    text = Trim(text);
    // std::from_chars accepts no leading "+", so one is dropped here. It stays in front of a "-",
    // which makes "+-5" fail instead of reading as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The stop check refuses trailing characters: "12px" gives nothing, and so does "3.5" read as
    // an int. A value outside the type's range fails through the error code.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

/// Pieces of `text` split at single blanks, empty ones kept; none for the empty text.
std::vector<float> VectorPieces(std::string_view text, size_t count) {
    // The result has exactly `count` values: missing or unreadable pieces give 0 and surplus ones
    // are dropped. An empty piece takes up a place, so "1", two blanks and "2" with a count of 2
    // give 1 and 0.
    std::vector<float> values(count, 0.0f);
    if (text.empty())
        return values;
    std::vector<std::string> pieces = Utils::Split(text, ' ');
    for (size_t i = 0; i < count && i < pieces.size(); ++i)
        values[i] = Utils::ToFloat(pieces[i]);
    return values;
}

Routine NextFrameCall(std::function<void()> function) {
    co_await NextFrame{};
    function();
}

constexpr float kPicturePixelsPerUnit = 100;
constexpr int kScreenGridSteps = 3;
constexpr float kScreenGridStep = 0.25f;

/// The "file:///" address of a file of the data folder, "%" escaped so that it reads back.
std::string DataFileAddress(const AssetFolder& folder, std::string_view path) {
    std::string address = "file://" + folder.Root().generic_string();
    if (!path.starts_with('/'))
        address += '/';
    // The name "a%20b.png" becomes "a%2520b.png", so decoding the address gives back the name as
    // written rather than one with a blank in it.
    for (char c : path) {
        if (c == '%')
            address += "%25";
        else
            address += c;
    }
    return address;
}

/// The picture at `path` of the data folder as a sprite of the world's library; nothing,
/// with an error naming the path, when it cannot be read or decoded.
SpriteRef LoadPicture(std::string_view path, const std::string& fileName, Vec2 pivot) {
    World* world = World::Current();
    const AssetFolder* folder = world ? world->GetService<const AssetFolder>() : nullptr;
    Engine* engine = world ? world->GetService<Engine>() : nullptr;
    RenderAssets* assets = world ? world->GetService<RenderAssets>() : nullptr;
    if (!folder || !engine || !engine->GetPlatform().images || !assets) {
        nk::Log::Error("picture '{}' cannot be loaded: the engine is not running", path);
        return nullptr;
    }
    std::optional<std::vector<uint8_t>> bytes = folder->ReadBytes(DataFileAddress(*folder, path));
    if (!bytes) {
        nk::Log::Error("picture '{}' could not be read", path);
        return nullptr;
    }
    try {
        Image image = engine->GetPlatform().images->Decode(*bytes, path);
        if (image.Empty()) {
            nk::Log::Error("picture '{}' is empty", path);
            return nullptr;
        }
        return assets->Sprites().CreateSprite(image, pivot, kPicturePixelsPerUnit, fileName);
    } catch (const LoadError& error) {
        nk::Log::Error("picture '{}' could not be decoded: {}", path, error.what());
        return nullptr;
    }
}

void SetAlpha(SpriteRenderer& renderer, float alpha) {
    Color color = renderer.GetColor();
    color.a = alpha;
    renderer.SetColor(color);
}

}  // namespace

// Waits -------------------------------------------------------------------

void Utils::DelayedCall(Component* target, double delay, std::function<void()> function,
                        bool ignoreTimescale) {
    if (!target || !target->IsAlive() || !function)
        return;
    target->After(delay, std::move(function), ignoreTimescale ? TimeKind::Real : TimeKind::Scaled);
}

void Utils::WaitFrame(Component* target, std::function<void()> function) {
    if (!target || !target->IsAlive() || target->IsDoomed() || !function)
        return;
    // The try covers only the starting of the routine; what the function itself throws a frame
    // later is not caught here.
    try {
        target->StartRoutine(NextFrameCall(std::move(function)));
    } catch (const std::exception& error) {
        Log::Info("Wait frame Exception {}", error.what());
    }
}

Routine Utils::WaitForRealSeconds(std::function<void()> function, double delay) {
    World* world = World::Current();
    // The end time is fixed when the body first runs. Without a world the loop is skipped and the
    // function runs at once, as it does for a delay of 0 or less.
    const double until = (world ? world->GetTime().realTime : 0) + delay;
    while (world && world->GetTime().realTime < until)
        co_await NextFrame{};
    if (function)
        function();
}

Routine Utils::PlayEffect(Ref<ParticleSystem> effect, bool kill) {
    if (!effect)
        co_return;
    effect->Play();
    // The duration is copied before the wait and the handle resolved afresh after it, since the
    // effect may be destroyed while it plays.
    const double duration = effect->duration;
    co_await Seconds{duration};
    ParticleSystem* played = effect.Get();
    if (!played)
        co_return;
    played->Stop();
    if (kill)
        played->GetWorld().Destroy(played->GetObject());
}

// Conversions ---------------------------------------------------------------

int Utils::ToInt(std::string_view text) {
    return ParseWhole<int>(text).value_or(0);
}

float Utils::ToFloat(std::string_view text) {
    return ParseWhole<float>(text).value_or(0.0f);
}

bool Utils::ToBool(std::string_view text) {
    // Blanks are not trimmed, so " 1" is false, and so is "2". "TRUE" and "Yes" are true, because
    // each letter is lowered before it is compared with the lower-case word.
    if (text == "1")
        return true;
    auto equalsIgnoringCase = [&](std::string_view word) {
        if (text.size() != word.size())
            return false;
        for (size_t i = 0; i < word.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
                return false;
        }
        return true;
    };
    return equalsIgnoringCase("true") || equalsIgnoringCase("yes");
}

Vec2 Utils::ToVector2(std::string_view text) {
    auto v = VectorPieces(text, 2);
    return {v[0], v[1]};
}

Vec3 Utils::ToVector3(std::string_view text) {
    auto v = VectorPieces(text, 3);
    return {v[0], v[1], v[2]};
}

Vec4 Utils::ToVector4(std::string_view text) {
    auto v = VectorPieces(text, 4);
    return {v[0], v[1], v[2], v[3]};
}

Color Utils::ToColor(std::string_view text) {
    std::vector<float> channels;
    // Empty pieces are skipped here, unlike in the vector conversions, so doubled blanks do not
    // shift the channels. An unreadable piece counts as 0, fewer than four pieces give white, and
    // pieces after the fourth are ignored.
    for (const std::string& piece : Split(text, ' ')) {
        if (!piece.empty())
            channels.push_back(ToFloat(piece));
    }
    if (channels.size() < 4)
        return Color::White();
    return {channels[0], channels[1], channels[2], channels[3]};
}

float Utils::StringToTime(std::string_view timeText) {
    double total = 0;
    int position = 0;
    for (const std::string& piece : Split(timeText, ':')) {
        if (piece.empty())
            continue;
        std::optional<double> value = ParseWhole<double>(piece);
        if (!value)
            throw std::invalid_argument("not a time: '" + std::string(timeText) + "'");
        // The first piece counts minutes and the second seconds; each later one weighs a hundredth
        // of the one before, 0.01 at position 2 and 0.0001 at position 3. "1:30:50" is 60 + 30 +
        // 0.5 = 90.5. A lone "2" is minutes and gives 120.
        double weight = position == 0   ? kSecondsPerMinute
                        : position == 1 ? 1.0
                                        : std::pow(10.0, -(2.0 * position - 2));
        total += *value * weight;
        ++position;
    }
    return float(total);
}

std::string Utils::TimeToString(double time) {
    // Rounding up keeps a countdown from showing "0:00" while time is left: 0.2 shows "0:01" and
    // 90.2 shows "1:31". The sign comes from the rounded value, so -0.5 shows "0:00" and -61.5
    // shows "-1:01".
    const long long whole = (long long)std::ceil(time);
    const long long seconds = std::llabs(whole);
    const long long minutes = (seconds / 60) % 60;
    const long long rest = seconds % 60;
    return fmt::format("{}{}:{:02}", whole < 0 ? "-" : "", minutes, rest);
}

std::string Utils::FillFirstArgument(std::string format, std::string_view value) {
    constexpr std::string_view kSlot = "{0}";
    // Each "{0}" in the format is replaced, not just the first. The search resumes behind the
    // inserted value, so a value that itself contains "{0}" is not expanded again and cannot keep
    // the loop running.
    for (size_t at = format.find(kSlot); at != std::string::npos; at = format.find(kSlot, at + value.size()))
        format.replace(at, kSlot.size(), value);
    return format;
}

std::string Utils::ToLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

std::string Utils::UppercaseFirst(std::string_view s) {
    std::string text(s);
    if (!text.empty())
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::map<std::string, int> Utils::ExtractDataFromTwoCells(std::string_view str1, std::string_view str2) {
    std::vector<std::string> names = Split(str1, ' ');
    std::vector<std::string> values = Split(str2, ' ');
    std::map<std::string, int> data;
    // Names without a value get 0, surplus values are ignored and a repeated name keeps its last
    // value: "a b a" with "1 2 3" gives a = 3 and b = 2.
    for (size_t i = 0; i < names.size(); ++i)
        data[names[i]] = i < values.size() ? ToInt(values[i]) : 0;
    return data;
}

// Cuts toward zero: -2.7 gives -2, where a floor would give -3.
float Utils::Div(float x) {
    return std::trunc(x);
}

int64_t Utils::UnixTimestamp(const World* world) {
    Engine* engine = world ? world->GetService<Engine>() : nullptr;
    const Clock* clock = engine ? engine->GetPlatform().clock : nullptr;
    if (!clock) {
        nk::Log::Warning("no engine clock to tell the time by; the time stamp reads 0");
        return 0;
    }
    return clock->UnixSeconds();
}

std::vector<std::string> Utils::Split(std::string_view text, char separator) {
    // The result holds at least one piece: the empty text gives one empty piece, and "a,,b" split
    // at commas gives three. GenerateLevelNumber relies on this when it reads parts[0] unchecked.
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Level ids -------------------------------------------------------------------

int Utils::GenerateLevelNumber(std::string_view levelName) {
    constexpr int kFinalChapter = 7;
    constexpr int kFinalChapterRegular = 12;
    constexpr int kRegularPerChapter = 10;
    constexpr int kChallengesPerChapter = 3;
    std::vector<std::string> parts = Split(levelName, '_');
    const int chapter = ToInt(parts[0]);
    const int level = parts.size() > 1 ? ToInt(parts[1]) : 0;
    // The final chapter is numbered on its own: "7_12" gives 12, and "7_13", its first challenge,
    // gives 1.
    if (chapter == kFinalChapter)
        return level <= kFinalChapterRegular ? level : level - kFinalChapterRegular;
    if (level <= kRegularPerChapter)
        return level + kRegularPerChapter * chapter - kRegularPerChapter;
    // Regular levels and challenges run on across the chapters in two separate series. "2_3" is
    // regular and gives 3 + 20 - 10 = 13; "2_11" is a challenge and gives 11 + 6 - 13 = 4,
    // following the three of chapter 1. The same number can therefore stand for a regular level
    // and a challenge.
    return level + kChallengesPerChapter * chapter - (kRegularPerChapter + kChallengesPerChapter);
}

int Utils::GenerateLevelNumber(std::string_view sceneNo, std::string_view levelNo) {
    // This overload keeps no separate series for challenges: scene 2 with level 11 gives 11 + 20 -
    // 10 = 21, where the id "2_11" gives 4 above.
    const int chapter = ToInt(sceneNo);
    const int level = ToInt(levelNo);
    return chapter == 7 ? level : level + 10 * chapter - 10;
}

// Searches ---------------------------------------------------------------------

void Utils::Visit(Object& object, const std::function<void(Object&)>& visit) {
    visit(object);
    for (size_t i = 0; i < object.ChildCount(); ++i)
        Visit(*object.Child(i), visit);
}

Object* Utils::FindChildIncludingDeactivated(Object* t, std::string_view name) {
    return t ? t->FindInSubtree(name, true) : nullptr;
}

std::vector<Object*> Utils::FindChildrenIncludingDeactivated(Object* t, std::string_view name) {
    std::vector<Object*> found;
    if (t)
        Visit(*t, [&](Object& object) {
            if (object.Name() == name)
                found.push_back(&object);
        });
    return found;
}

bool Utils::CoversPoint(const Object& object, Vec2 point) {
    // Only the object's own renderers count, not those of its children; one whose bounds contain
    // the point is enough.
    for (Renderer* renderer : object.GetComponents<Renderer>()) {
        if (!renderer->IsScreenSpace() && renderer->WorldBounds().Contains(point))
            return true;
    }
    return false;
}

Component* Utils::CopyRegisteredComponent(const Component* source, Object* destination) {
    if (!source || !destination)
        return nullptr;
    const ClassInfo* info = Registry::Find(typeid(*source));
    if (!info || !info->create) {
        nk::Log::Warning("{} cannot be copied to '{}': its class is not registered", source->ClassName(),
                         destination->Name());
        return nullptr;
    }
    Component& made = destination->AddComponent(info->create(), false);
    // The fields are copied before Awaken, so that whatever the waking runs finds the copied
    // values. The component may not survive the waking, hence the IsAlive check before its address
    // is returned.
    Registry::CopyFields(made, *source, CopyContext{});
    destination->GetWorld().Awaken(*destination);
    return made.IsAlive() ? &made : nullptr;
}

// Scene helpers ------------------------------------------------------------------

double Utils::GetAnimationClipDuration(Animator* animator, std::string_view animationName) {
    return animator ? animator->ClipLength(animationName) : 0.0;
}

void Utils::DestroyGameObjectChildren(Object* go) {
    if (!go)
        return;
    // Counting up needs Destroy to leave the child list unchanged during the loop; removal on the
    // spot would shift the list and skip every other child.
    for (size_t i = 0; i < go->ChildCount(); ++i)
        go->GetWorld().Destroy(*go->Child(i));
}

void Utils::DestroyImmediateGameObjectChildren(Object* go) {
    if (!go)
        return;
    while (go->ChildCount() > 0) {
        size_t before = go->ChildCount();
        go->GetWorld().DestroyNow(*go->Child(before - 1));
        if (go->ChildCount() == before)
            return;  // the engine kept it; don't spin
    }
}

void Utils::SetVisible(Object* obj, bool visible) {
    if (!obj)
        return;
    for (Renderer* renderer : obj->GetComponents<Renderer>())
        renderer->SetEnabled(visible);
    // Goes one level down only; SetVisibleRecursively covers the whole subtree.
    for (size_t i = 0; i < obj->ChildCount(); ++i) {
        for (Renderer* renderer : obj->Child(i)->GetComponents<Renderer>())
            renderer->SetEnabled(visible);
    }
}

void Utils::SetVisibleRecursively(Object* obj, bool visible) {
    if (!obj)
        return;
    for (Renderer* renderer : obj->GetComponentsInChildren<Renderer>(true))
        renderer->SetEnabled(visible);
}

void Utils::SetLayer(Object* obj, std::string_view name) {
    if (!obj)
        return;
    if (Renderer* renderer = obj->GetComponent<Renderer>())
        renderer->SetSortingLayer(std::string(name));
}

float Utils::GetScaleFactor(const RectTransform* rt) {
    // The search starts at the parent, so a CanvasScaler on the element's own object does not
    // count, and the nearest one above wins. Callers must expect 0 when there is none, for
    // instance before dividing by the result.
    const Object* at = rt ? rt->GetObject().Parent() : nullptr;
    for (; at; at = at->Parent()) {
        if (const CanvasScaler* scaler = at->GetComponent<CanvasScaler>()) {
            const Canvas* canvas = at->GetComponent<Canvas>();
            return scaler->ScaleFor(canvas ? canvas->ScreenSize() : UiContext::Of(at->GetWorld()).screenSize);
        }
    }
    nk::Log::Error("Couldnt find canvas scaler");
    return 0;
}

void Utils::SetOpacity(Object* obj, float opacity) {
    if (!obj)
        return;
    for (SpriteRenderer* renderer : obj->GetComponents<SpriteRenderer>())
        SetAlpha(*renderer, opacity);
    for (size_t i = 0; i < obj->ChildCount(); ++i) {
        for (SpriteRenderer* renderer : obj->Child(i)->GetComponents<SpriteRenderer>())
            SetAlpha(*renderer, opacity);
    }
    // Texts change in the whole subtree, while the sprites above change only on the object and its
    // direct children.
    for (Text* text : obj->GetComponentsInChildren<Text>()) {
        Color color = text->GetColor();
        color.a = opacity;
        text->SetColor(color);
    }
}

Vec2 Utils::GetPixelSize(Text* instance) {
    if (!instance)
        return Vec2(0);
    const FontLibrary* fonts = UiContext::Of(instance->GetWorld()).fonts;
    if (!fonts || instance->Font().empty())
        return Vec2(0);
    const TextStyle style = instance->Style();
    const Vec2 size(nk::PreferredWidth(*fonts, style, instance->GetText()),
                    nk::PreferredHeight(*fonts, style, instance->GetText(), 0));
    return size * glm::abs(instance->GetObject().WorldScale());
}

int Utils::SetText(Text* instance, std::string_view text, float length) {
    if (!instance)
        return 0;
    // GetPixelSize includes the world scale, so the limit is scaled likewise and `length` stays in
    // the text's own units.
    const float limit = length * std::abs(instance->GetObject().WorldScale().x);
    std::string laid;
    instance->SetText("");
    int lines = 1;
    // Each word is first tried on the current line; if the text then measures wider than the
    // limit, the same word is put behind a line break instead. The count returned is 1 plus the
    // breaks made here, so breaks already in the text are not counted. The blank ahead of the
    // first word is trimmed at the end.
    for (const std::string& word : Split(text, ' ')) {
        const std::string before = laid;
        laid = before + " " + word;
        instance->SetText(laid);
        // A first word has nothing before it to break from.
        if (!std::string_view(Trim(before)).empty() && GetPixelSize(instance).x > limit) {
            laid = before + "\n" + word;
            instance->SetText(laid);
            ++lines;
        }
    }
    instance->SetText(std::string(Trim(laid)));
    return lines;
}

std::vector<Vec2> Utils::CalculateScreenGridPoints(float bottomMargin) {
    const World* world = World::Current();
    const Vec2 screen = world ? UiContext::Of(*world).screenSize : UiContext::kDefaultScreen;
    std::vector<Vec2> points;
    // Gives nine points, column by column, at a quarter, half and three quarters of the area above
    // the margin. A screen of 1000 by 900 with a margin of 100 gives x 250, 500, 750 and y 300,
    // 500, 700.
    for (int i = 1; i <= kScreenGridSteps; ++i) {
        for (int j = 1; j <= kScreenGridSteps; ++j)
            points.emplace_back(screen.x * kScreenGridStep * float(i),
                                (screen.y - bottomMargin) * kScreenGridStep * float(j) + bottomMargin);
    }
    return points;
}

Routine Utils::LoadImage(Ref<UiImage> targetImg, std::string path, std::string fileName,
                         Ref<UiImage> inventoryDuplicate, std::function<void()> action) {
    SpriteRef sprite = LoadPicture(path, fileName, Vec2(0.5f));
    // A failed load ends here without calling `action`. After the wait each image is checked on
    // its own, and `action` runs even if both are gone.
    if (!sprite)
        co_return;
    co_await NextFrame{};
    if (UiImage* image = targetImg.Get())
        image->SetSprite(sprite);
    if (UiImage* image = inventoryDuplicate.Get())
        image->SetSprite(sprite);
    if (action)
        action();
}

Routine Utils::LoadSprite(Ref<SpriteRenderer> targetSR, std::string path, std::string fileName,
                          bool isBottomPivot) {
    SpriteRef sprite = LoadPicture(path, fileName, Vec2(0));
    if (!sprite)
        co_return;
    co_await NextFrame{};
    SpriteRenderer* renderer = targetSR.Get();
    if (!renderer)
        co_return;
    renderer->SetSprite(sprite);
    // The sprite is made with its pivot at (0, 0), so moving it back by half its size centres it
    // on the parent's origin. A picture of 400 by 200 pixels at 100 per unit measures 4 by 2 and
    // goes to x -2 and y -1; with isBottomPivot the present y is kept.
    const Vec2 half = sprite->WorldSize() / 2.0f;
    Object& object = renderer->GetObject();
    const Vec3 position = object.LocalPosition();
    object.SetLocalPosition(Vec3(-half.x, isBottomPivot ? position.y : -half.y, position.z));
}

std::optional<std::string> Utils::GetXMLFromStreamingAssets(const AssetFolder* folder,
                                                            std::string_view filename) {
    if (!folder)
        return std::nullopt;
    std::optional<std::string> text = folder->ReadText(filename);
    // These three bytes are the UTF-8 byte order mark. Dropping them makes the text begin with its
    // first real character. A file that cannot be read stays nullopt, distinct from an empty one.
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (text && text->starts_with(kUtf8Mark))
        text->erase(0, kUtf8Mark.size());
    return text;
}

void Utils::Log(std::string_view text) {
    nk::Log::Info("{}", text);
}

}  // namespace nk
