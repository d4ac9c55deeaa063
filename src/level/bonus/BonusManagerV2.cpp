/*
 * Turns bonus requests into pop-ups, sounds, coins and events. The VisualizeBonus calls raise
 * OnBonus at once and queue an element; Advance takes elements off the front as the timer allows
 * and hands them to FireBonus, which VisualizeBonusImmediate calls directly. FireBonus needs the
 * template paths gathered by Init, so Init has to run before a pop-up can appear, unless
 * SetTemplate supplied the path. The cascade step links sounds to pop-up lifetimes: PlaySound
 * raises it, and the end of a pop-up lowers it.
 */
#include "level/bonus/BonusManagerV2.h"

#include "actors/characters/Character.h"
#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UiContext.h"
#include "framework/language/LangManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/bonus/BonusElement.h"
#include "level/core/TMLevel.h"
#include "ui/bubbles/BubbleCanvas.h"
#include "ui/counters/ProgressBar.h"

#include <array>

namespace nk {
namespace {

constexpr const char* kTemplateFolder = "Prefabs/NewBonusTMP";
constexpr const char* kCoinTemplate = "Prefabs/Other/Coin/RotationgCoin";
constexpr const char* kCanvas = "BubbleCanvas";
constexpr const char* kPanel = "BubbleCanvas/Panel";
constexpr const char* kHudLayer = "HUD";
constexpr float kAboveCharacter = 4;  // units between a character's feet and its pop-up

// Indexed by the enum's numeric value, so the order here must follow BonusType. PlaySound uses
// these strings as sound ids, so changing one also changes which sound is looked up.
constexpr std::array<std::string_view, BonusManagerV2::kBonusTypes> kNames = {
    "Points",  "Tip",         "Quick",   "FullOrder", "FullSet",  "CashCombo",
    "XInARow", "Collectible", "NoActor", "Message",   "AllScenes"};

}  // namespace

std::string_view BonusManagerV2::TypeName(BonusType type) {
    size_t index = size_t(type);
    // A value outside the table gives an empty view instead of reading past the array.
    return index < kNames.size() ? kNames[index] : std::string_view();
}

bool BonusManagerV2::IsPremium(BonusType type) {
    return type != BonusType::Points && type != BonusType::Tip && type != BonusType::Message;
}

void BonusManagerV2::Describe(Schema<BonusManagerV2>& schema) {
    schema.Field("bonusInterval", &BonusManagerV2::bonusInterval);
}

void BonusManagerV2::Init() {
    // Init can be reached from OnStart and from outside; a second pass would subscribe both
    // handlers twice and lower the cascade by two for each pop-up that ends.
    if (_initialized)
        return;
    _initialized = true;
    BonusElement::OnDestroyEv.Subscribe(this, &BonusManagerV2::OnElementDestroyed);
    TMLevel::OnDestroyEv.Subscribe(this, &BonusManagerV2::OnLevelGone);
    LoadTemplates();
    Singleton::Init();
}

void BonusManagerV2::LoadTemplates() {
    SceneLoader* loader = GetWorld().GetService<SceneLoader>();
    if (!loader)
        return;
    // Each template is built once, switched off, to read which kind it shows.
    Object& probe = GetWorld().CreateObject("BonusTemplateProbe", &GetObject());
    probe.SetActive(false);
    for (const std::string& path : loader->TemplatesIn(kTemplateFolder)) {
        Object* copy = loader->Instantiate(path, &probe);
        BonusElement* element = copy ? copy->GetComponent<BonusElement>() : nullptr;
        // Only the path is kept, since the copies go with the probe. When two templates show the
        // same kind, the first one listed wins, and a path already set through SetTemplate also
        // stays.
        if (element && !_templates.count(element->bonusType))
            _templates[element->bonusType] = path;
    }
    GetWorld().DestroyNow(probe);
}

// Takes back the two subscriptions made in Init; both events are static members and so outlive
// this object.
void BonusManagerV2::OnDestroy() {
    BonusElement::OnDestroyEv.UnsubscribeAll(this);
    TMLevel::OnDestroyEv.UnsubscribeAll(this);
}

void BonusManagerV2::OnElementDestroyed(BonusElement* /*element*/) {
    // Pop-ups whose kind has its own sound never raised the step but report their end too, so it
    // is held at zero.
    if (_cascadeStep > 0)
        --_cascadeStep;
}

// The template paths and the timer are kept, because the manager goes on into the next level; the
// score bar belongs to the old level and is looked up again by LaunchCoin.
void BonusManagerV2::OnLevelGone() {
    _bonusQueue.clear();
    _cascadeStep = 0;
    _progressBar.Reset();
}

void BonusManagerV2::Request(Vec2 position, BonusType type, int points, int count, std::string text) {
    // The position is stored as plain numbers, so the character or object may be gone by the time
    // the pop-up is shown.
    _bonusQueue.push_back(BonusChainElement{position, type, points, count, std::move(text)});
}

void BonusManagerV2::VisualizeBonus(Character& character, BonusType type, int points, int count) {
    OnBonus.Raise(type, count, "");
    Vec3 at = character.GetObject().WorldPosition();
    Request(Vec2(at.x, at.y + kAboveCharacter), type, points, count, "");
}

void BonusManagerV2::VisualizeBonus(Object& object, BonusType type, int points, int count, Vec3 offset) {
    OnBonus.Raise(type, count, "");
    Vec3 at = object.WorldPosition() + offset;
    Request(Vec2(at.x, at.y), type, points, count, "");
}

void BonusManagerV2::VisualizeBonus(Object& object, BonusType type, int points, const std::string& text) {
    // Listeners get the points where the other overloads pass the count, while the queued element
    // carries a count of 0.
    OnBonus.Raise(type, points, text);
    Vec3 at = object.WorldPosition();
    Request(Vec2(at.x, at.y + kAboveCharacter), type, points, 0, text);
}

void BonusManagerV2::VisualizeBonus(Character& character, BonusType type, int points,
                                    const std::string& text) {
    // Forwards without raising OnBonus itself, so the event goes out once per request.
    VisualizeBonus(character.GetObject(), type, points, text);
}

void BonusManagerV2::VisualizeBonusImmediate(Object& object, BonusType type, int points, int count) {
    OnBonus.Raise(type, count, "");
    Vec3 at = object.WorldPosition();
    // Neither the queue nor the timer is touched, so the next queued pop-up still comes at its own
    // time.
    FireBonus(BonusChainElement{Vec2(at.x, at.y), type, points, count, ""});
}

void BonusManagerV2::OnUpdate() {
    Advance(float(GetWorld().GetTime().deltaTime));
}

void BonusManagerV2::Advance(float deltaTime) {
    // The timer keeps falling while the queue is empty, so a request after a quiet spell is shown
    // on the next update. With an interval of 1, two requests made together appear about one
    // second apart.
    _timer -= deltaTime;
    if (_timer > 0 || _bonusQueue.empty())
        return;
    _timer = bonusInterval;
    BonusChainElement element = std::move(_bonusQueue.front());
    _bonusQueue.pop_front();
    FireBonus(element);
}

void BonusManagerV2::PlaySound(BonusType type) {
    SoundManager* sound = SoundManager::InstanceIfAny();
    if (!sound)
        return;
    // Kinds without a sound of their own climb the cascade: three in quick succession play steps
    // 0, 1 and 2. If one pop-up ends before the fourth, that one plays step 2 again.
    if (!sound->TryPlaySound(TypeName(type), 0)) {
        sound->PlayCascade(_cascadeStep);
        ++_cascadeStep;
    }
}

void BonusManagerV2::FireBonus(const BonusChainElement& element) {
    World& world = GetWorld();
    // Checked before the sound, so a dropped pop-up stays silent and leaves the cascade where it
    // was.
    Object* canvas = world.FindByName(kCanvas);
    if (!canvas)
        return;  // nowhere to show it: the level's canvas is gone or not loaded yet
    PlaySound(element.bonusType);
    Object* panel = world.FindByPath(kPanel);
    auto found = _templates.find(element.bonusType);
    SceneLoader* loader = world.GetService<SceneLoader>();
    if (found == _templates.end() || !loader)
        return;
    Object* popup = loader->Instantiate(found->second, canvas);
    BonusElement* bonus = popup ? popup->GetComponent<BonusElement>() : nullptr;
    if (!bonus)
        return;
    bonus->Init(element.points, element.count);
    LaunchCoin(element);

    popup->SetAsLastSibling();
    Utils::SetLayer(popup, kHudLayer);
    // Both anchors are set to the same point with a zero offset, which pins the pop-up to the
    // bonus's place on the canvas. This is done while it is still a child of the canvas, before
    // the move to the panel.
    Vec2 viewport = BubbleCanvas::WorldToCanvasAnchor(world, element.position);
    popup->SetLocalScale(Vec2(1));
    if (RectTransform* rect = popup->GetComponent<RectTransform>()) {
        rect->SetAnchors(viewport, viewport);
        rect->SetAnchoredPosition(Vec2(0));
    }
    if (panel)
        popup->SetParent(panel, true);
    // Has to follow Init, which writes the bonus text from the template and would overwrite the
    // message.
    if (element.bonusType == BonusType::Message)
        bonus->SetMessage("bonusText_" + element.text);
    if (IsPremium(element.bonusType)) {
        EventTable table;
        table.Set("bonus", std::string("bonus"));
        PremiumBonusEvent.Raise(this, table);
    }
}

void BonusManagerV2::LaunchCoin(const BonusChainElement& element) {
    World& world = GetWorld();
    ProgressBar* bar = dynamic_cast<ProgressBar*>(_progressBar.Get());
    // The cached bar is used only while it is active; otherwise the world is searched again, which
    // also covers the first coin of a new level.
    if (!bar || !bar->IsActiveAndEnabled()) {
        bar = world.FindFirst<ProgressBar>();
        _progressBar = Ref<Component>(bar);
    }
    SceneLoader* loader = world.GetService<SceneLoader>();
    Camera* camera = Camera::Main();
    if (!bar || !loader || !camera)
        return;
    Object* coin = loader->Instantiate(kCoinTemplate, nullptr);
    if (!coin)
        return;
    // Screen pixels from the top-left corner, through the camera as it is fitted now.
    const Vec2 screen = UiContext::Of(world).screenSize;
    const Vec2 at = BubbleCanvas::WorldToCanvasAnchor(*camera, element.position, screen);
    // The anchor counts y from the bottom and the coin's start from the top, hence the flip: at.y
    // = 0.25 on a screen 800 high gives 0.75 * 800 = 600.
    coin->AddComponent<ProgressBarIncome>()->Initialize(Vec2(at.x, 1 - at.y) * screen, *bar);
}

}  // namespace nk
