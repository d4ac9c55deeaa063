#include "ui/bubbles/Bubble.h"

#include "actors/actions/EventTable.h"
#include "actors/characters/Character.h"
#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/motion/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UiContext.h"
#include "framework/language/TextFitter.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "level/products/Inventory.h"
#include "ui/bubbles/BubbleCanvas.h"
#include "ui/effects/ImageMover.h"
#include "ui/hud/HUD.h"
#include "ui/icons/IconManager.h"

#include <cmath>
#include <exception>

namespace nk {

namespace {

constexpr const char* kCanvasName = "Canvas";
constexpr const char* kSpeechSound = "speechBubble";
/// The share of the half screen a body may reach sideways and upwards.
constexpr float kEdgeShare = 0.995f;
constexpr float kLeftMarginShare = 0.005f;
/// Aspects strictly between these keep an extra band clear under the top edge.
constexpr float kTopBandLow = 1.4f;
constexpr float kTopBandHigh = 1.64f;
constexpr float kTopBand = 100;

Object* FindCanvas(World& world) {
    Object* canvas = world.FindByName(kCanvasName);
    if (!canvas)
        Log::Warning("No scene object '{}' to hold bubbles", kCanvasName);
    return canvas;
}

Vec2 ScreenSize(const World& world) {
    return UiContext::Of(world).screenSize;
}

void PlaySound(const char* id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

Vec2 ViewportOf(const World& world, Vec2 point) {
    return BubbleCanvas::WorldToCanvasAnchor(world, point);
}

}  // namespace

// BubbleSpeechPrefab -------------------------------------------------------

void BubbleSpeechPrefab::Describe(Schema<BubbleSpeechPrefab>& schema) {
    schema.Field("type", &BubbleSpeechPrefab::type)
        .Field("background", &BubbleSpeechPrefab::background)
        .Field("textFitter", &BubbleSpeechPrefab::textFitter)
        .Field("group", &BubbleSpeechPrefab::group)
        .Field("image", &BubbleSpeechPrefab::image)
        .Field("text", &BubbleSpeechPrefab::text)
        .Field("character", &BubbleSpeechPrefab::character)
        .Field("bubble", &BubbleSpeechPrefab::bubble);
}

Vec2 BubbleSpeechPrefab::KeepTipOnScreen(Vec2 viewport, float tipHeight, float screenHeight) {
    if (screenHeight > 0 && tipHeight + viewport.y * screenHeight > screenHeight)
        viewport.y = (screenHeight - kTopAnchorMargin) / screenHeight;
    return viewport;
}

std::optional<Vec2> BubbleSpeechPrefab::SpeakerPoint() const {
    if (Character* speaker = character.Get()) {
        Vec2 at(speaker->GetObject().WorldPosition());
        float halfHeight = 0;
        if (Object* spriteObject = speaker->sprite.Get()) {
            if (auto* renderer = spriteObject->GetComponent<SpriteRenderer>())
                halfHeight = renderer->WorldBounds().height / 2;
        }
        return Vec2(at.x, at.y + halfHeight + kHeadRoom);
    }
    Bubble* owner = bubble.Get();
    if (!owner)
        return std::nullopt;
    Vec2 at(owner->GetObject().WorldPosition());
    if (auto* box = owner->GetObject().GetComponent<BoxCollider2D>())
        return Vec2(at.x, at.y + box->Bounds().height / 2 + kHeadRoom);
    return at;
}

bool BubbleSpeechPrefab::Anchor() {
    auto* rect = GetComponent<RectTransform>();
    const World& world = GetWorld();
    Bubble* owner = bubble.Get();
    Object* pivot = owner ? owner->GetObject().FindChild("BubblePivot") : nullptr;
    Vec2 v;
    if (pivot) {
        v = ViewportOf(world, Vec2(pivot->WorldPosition()));
    } else {
        std::optional<Vec2> point = SpeakerPoint();
        if (!point)
            return false;
        v = ViewportOf(world, *point);
        float tipHeight = 0;
        if (Object* tip = GetObject().FindChild("Tip")) {
            if (auto* tipRect = tip->GetComponent<RectTransform>())
                tipHeight = tipRect->Size().y;
        }
        v = KeepTipOnScreen(v, tipHeight, ScreenSize(world).y);
    }
    if (rect && (rect->AnchorMin() != v || rect->AnchorMax() != v))
        rect->SetAnchors(v, v);
    return true;
}

void BubbleSpeechPrefab::Init() {
    _follows = Anchor();
    if (!_follows)
        return;
    if (RectTransform* body = background.Get())
        _restBody = body->AnchoredPosition();
    if (auto* own = GetComponent<RectTransform>())
        _restOwn = own->AnchoredPosition();
    _fittedScreen = ScreenSize(GetWorld());
    Utils::WaitFrame(this, [self = Ref<BubbleSpeechPrefab>(this)] {
        if (BubbleSpeechPrefab* live = self.Get())
            live->FitAndClamp();
    });
}

void BubbleSpeechPrefab::OnLateUpdate() {
    if (!_follows || !Anchor())
        return;
    Vec2 screen = ScreenSize(GetWorld());
    if (screen == _fittedScreen)
        return;
    // A new screen shape: start again from the template's places and clamp anew.
    _fittedScreen = screen;
    if (RectTransform* body = background.Get())
        body->SetAnchoredPosition(_restBody);
    if (auto* own = GetComponent<RectTransform>())
        own->SetAnchoredPosition(_restOwn);
    FitAndClamp();
}

BubbleSpeechPrefab::ClampShift BubbleSpeechPrefab::ComputeClamp(const ClampInput& in) {
    ClampShift shift;
    float s = in.canvasScale;
    if (s == 0)
        return shift;
    float f = in.scaleFactor > 0 ? in.scaleFactor : 1;
    float right = in.bodyPosition.x + s * (in.textWidth / 2 + in.padding.y);
    float left = in.bodyPosition.x - s * (in.textWidth / 2 + in.padding.x);
    float top = in.bodyPosition.y + s * (in.textHeight + in.padding.z + in.padding.w);
    float hw = float(int(in.screen.x) / 2);
    float rightLimit = s * (hw / f) * kEdgeShare;
    if (right > rightLimit)
        shift.bodyX -= (right - rightLimit) / s;
    float leftLimit = s * (in.hudWidth - hw / f) + s * in.screen.x * kLeftMarginShare;
    if (left < leftLimit)
        shift.bodyX += (leftLimit - left) / s;
    float hh = float(int(in.screen.y) / 2);
    float aspect = in.screen.y > 0 ? in.screen.x / in.screen.y : 0;
    float topLimit = aspect > kTopBandLow && aspect < kTopBandHigh ? s * (hh / f - kTopBand) * kEdgeShare
                                                                   : s * (hh / f) * kEdgeShare;
    if (top > topLimit)
        shift.bubbleDown = (top - topLimit) / s;
    return shift;
}

void BubbleSpeechPrefab::FitAndClamp() {
    TextFitter* fitter = textFitter.Get();
    RectTransform* body = background.Get();
    if (!fitter || !body)
        return;
    fitter->Init();
    ClampInput in;
    in.textWidth = fitter->width;
    if (auto* element = fitter->GetComponent<LayoutElement>())
        in.textHeight = element->preferredHeight;
    if (auto* layout = body->GetComponent<LayoutGroup>())
        in.padding = layout->padding;
    World& world = GetWorld();
    Vec2 canvasCentre(0);
    if (Object* canvas = world.FindByName(kCanvasName)) {
        in.canvasScale = canvas->LocalScale().x;
        canvasCentre = Vec2(canvas->WorldPosition());
    }
    in.scaleFactor = Utils::GetScaleFactor(body);
    // The edges are measured from the middle of the screen, where the canvas stands.
    in.bodyPosition = Vec2(body->GetObject().WorldPosition()) - canvasCentre;
    in.screen = ScreenSize(world);
    if (in.screen.y > 0 && int(in.screen.x) / int(in.screen.y) >= 2) {
        if (HUD* hud = HUD::Instance()) {
            if (Object* root = hud->CurrentHUD().root.Get()) {
                if (auto* rootRect = root->GetComponent<RectTransform>())
                    in.hudWidth = rootRect->Size().x;
            }
        }
    }
    ClampShift shift = ComputeClamp(in);
    if (shift.bodyX != 0)
        body->SetAnchoredPosition(body->AnchoredPosition() + Vec2(shift.bodyX, 0));
    if (shift.bubbleDown != 0) {
        if (auto* own = GetComponent<RectTransform>())
            own->SetAnchoredPosition(own->AnchoredPosition() - Vec2(0, shift.bubbleDown));
    }
}

// Bubble -------------------------------------------------------------------

void Bubble::Describe(Schema<Bubble>& schema) {
    schema.Handler("DestroyBubble", &Bubble::DestroyBubble);
}

std::optional<Bubble::GridRule> Bubble::GroupGrid(size_t idCount) {
    if (idCount == 2)
        return GridRule{int(GridConstraint::FixedColumnCount), 2};
    if (idCount >= 3)
        return GridRule{int(GridConstraint::FixedRowCount), 2};
    return std::nullopt;
}

void Bubble::OnStart() {
    TMLevel::OnTimelineStart.Subscribe(this, [this](Component*, const EventTable&) { OnTimelineStart(); });
}

void Bubble::OnDestroy() {
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
}

void Bubble::OnTimelineStart() {
    try {
        TryDestroyCurrentBubble(true);
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        _currentBubble.Reset();
    }
}

BubbleSpeechPrefab* Bubble::Create(const char* kind, BubbleType type, const std::string& namePrefix) {
    World& world = GetWorld();
    Object* canvas = FindCanvas(world);
    auto* loader = world.GetService<SceneLoader>();
    if (!canvas || !loader)
        return nullptr;
    Object* made = loader->Instantiate(std::string(kTemplateFolder) + kind, canvas);
    if (!made)
        return nullptr;
    made->SetAsLastSibling();
    if (auto* rect = made->GetComponent<RectTransform>()) {
        rect->SetOffsetMin(Vec2(0));
        rect->SetOffsetMax(Vec2(0));
    }
    made->SetName(namePrefix + GetObject().Name());
    auto* prefab = made->GetComponent<BubbleSpeechPrefab>();
    if (!prefab)
        prefab = made->AddComponent<BubbleSpeechPrefab>();
    prefab->type = type;
    return prefab;
}

void Bubble::Finish(BubbleSpeechPrefab& prefab, BubbleType type, bool replaced) {
    prefab.type = type;
    prefab.character = Ref<Character>(GetComponent<Character>());
    prefab.bubble = Ref<Bubble>(this);
    Object& object = prefab.GetObject();
    object.SetLocalScale(Vec2(1));
    prefab.Init();
    _currentBubble = Ref<BubbleSpeechPrefab>(&prefab);
    if (!replaced) {
        object.SetLocalScale(Vec2(0));
        Tween::ScaleTo(object, Vec2(1), {.duration = kScaleTime, .ease = Ease::OutBack});
    }
    if (type == BubbleType::Text)
        PlaySound(kSpeechSound);
}

BubbleSpeechPrefab* Bubble::AddTextBubble(const std::string& text) {
    bool replaced = TryDestroyCurrentBubble(false);
    BubbleSpeechPrefab* prefab = Create(kTextTemplate, BubbleType::Text, "TextBubble_");
    if (!prefab)
        return nullptr;
    if (Text* label = prefab->text.Get())
        label->SetText(text);
    Finish(*prefab, BubbleType::Text, replaced);
    return prefab;
}

BubbleSpeechPrefab* Bubble::AddChoiceBubble(const std::string& text) {
    bool replaced = TryDestroyCurrentBubble(false);
    BubbleSpeechPrefab* prefab = Create(kChoiceTemplate, BubbleType::Text, "TextBubble_");
    if (!prefab)
        return nullptr;
    if (Text* label = prefab->GetObject().GetComponentInChildren<Text>(true))
        label->SetText(text);
    Finish(*prefab, BubbleType::Text, replaced);
    return prefab;
}

BubbleSpeechPrefab* Bubble::AddGroupBubble(const std::vector<std::string>& imageIds) {
    bool replaced = TryDestroyCurrentBubble(false);
    BubbleSpeechPrefab* prefab = Create(kGroupTemplate, BubbleType::Group, "GroupBubble_");
    if (!prefab)
        return nullptr;
    if (GridLayoutGroup* grid = prefab->group.Get()) {
        if (std::optional<GridRule> rule = GroupGrid(imageIds.size())) {
            grid->constraint = GridConstraint(rule->constraint);
            grid->constraintCount = rule->count;
        }
        for (const std::string& id : imageIds) {
            Object& icon = GetWorld().CreateObject(id, &grid->GetObject());
            icon.AddComponent<RectTransform>();
            auto* picture = icon.AddComponent<UiImage>();
            picture->SetPreserveAspect(true);
            picture->SetRaycastTarget(false);
            if (IconManager* icons = IconManager::Instance())
                icons->LoadSprite(picture, id);
        }
    }
    Finish(*prefab, BubbleType::Group, replaced);
    return prefab;
}

bool Bubble::TryDestroyCurrentBubble(bool animate) {
    BubbleSpeechPrefab* current = _currentBubble.Get();
    _currentBubble.Reset();
    if (!current)
        return false;
    Object& object = current->GetObject();
    if (!animate) {
        DestroyBubble(&object);
        return true;
    }
    Tween::StopAll(object);
    Ref<Bubble> owner(this);
    Ref<Object> target(object);
    Tween::ScaleTo(object, Vec2(0),
                   {.duration = kScaleTime, .ease = Ease::InBack, .onComplete = [owner, target] {
                        if (Bubble* live = owner.Get())
                            live->DestroyBubble(target.Get());
                        else if (Object* orphan = target.Get())
                            orphan->GetWorld().DestroyNow(*orphan);
                    }});
    return true;
}

bool Bubble::TryDestroyBubbleDelayed(double delay, bool animate) {
    if (!_currentBubble)
        return false;
    After(delay, [this, animate] {
        try {
            TryDestroyCurrentBubble(animate);
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
            _currentBubble.Reset();
        }
    });
    return true;
}

void Bubble::DestroyBubble(Object* bubbleObject) {
    if (bubbleObject && bubbleObject->IsAlive())
        GetWorld().DestroyNow(*bubbleObject);
}

// BubbleCompound -----------------------------------------------------------

void BubbleCompound::Describe(Schema<BubbleCompound>& schema) {
    schema.Field("mainItem", &BubbleCompound::mainItem)
        .Field("addedItem", &BubbleCompound::addedItem)
        .Field("plus", &BubbleCompound::plus)
        .Field("animator", &BubbleCompound::animator);
}

BubbleCompound* BubbleCompound::CallBubble(Character& c, const std::string& item, const std::string& group) {
    World& world = c.GetWorld();
    Object* canvas = FindCanvas(world);
    auto* loader = world.GetService<SceneLoader>();
    if (!canvas || !loader)
        return nullptr;
    Object* made = loader->Instantiate(kTemplate, canvas);
    if (!made)
        return nullptr;
    made->SetLocalScale(Vec2(1));
    auto* bubble = made->GetComponent<BubbleCompound>();
    if (!bubble)
        bubble = made->AddComponent<BubbleCompound>();
    bubble->Init(c, item, group);
    Instance = Ref<BubbleCompound>(bubble);
    return bubble;
}

void BubbleCompound::Init(Character& c, const std::string& item, const std::string& group) {
    _character = Ref<Character>(&c);
    _rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    Vec2 point;
    if (Object* spot = GetWorld().FindByName(group + "_Compound"))
        point = Vec2(spot->WorldPosition());
    else
        point = Vec2(c.GetObject().WorldPosition()) + Vec2(0, kRaise);
    Vec2 v = ViewportOf(GetWorld(), point);
    if (RectTransform* rect = _rectTransform.Get())
        rect->SetAnchors(v, v);
    if (IconManager* icons = IconManager::Instance())
        icons->LoadSprite(mainItem.Get(), item + "_");
    if (Animator* clips = animator.Get())
        clips->Play("CompoundBubbleShow");
}

double BubbleCompound::ClipLength(std::string_view clip) const {
    return Utils::GetAnimationClipDuration(animator.Get(), clip);
}

void BubbleCompound::AddItem(const std::string& item, const std::string& newItem) {
    IconManager* icons = IconManager::Instance();
    if (icons)
        icons->LoadSprite(addedItem.Get(), item);
    if (Animator* clips = animator.Get())
        clips->Play("CompoundBubbleAddItem");
    Ref<UiImage> main = mainItem;
    After(ClipLength("CompoundBubbleAddItem"), [main, newItem] {
        if (IconManager* later = IconManager::Instance())
            later->LoadSprite(main.Get(), newItem);
    });
}

void BubbleCompound::AddFinalItem(const std::string& item, const std::string& newItem, bool moveItem) {
    if (UiImage* added = addedItem.Get()) {
        added->SetColor(Color::White());
        if (IconManager* icons = IconManager::Instance())
            icons->LoadSprite(added, item);
    }
    if (Animator* clips = animator.Get())
        clips->Play("CompoundBubbleFinalize");
    After(ClipLength("CompoundBubbleFinalize"), [this, newItem, moveItem] {
        Object* from = plus ? &plus->GetObject() : &GetObject();
        int carried = 0;
        if (Character* carrier = _character.Get()) {
            if (auto* inventory = carrier->GetComponent<Inventory>())
                carried = inventory->GetCapacity();
        }
        DestroyBubble();
        if (!moveItem)
            return;
        if (ImageMover* mover = ImageMover::Spawn(GetWorld()))
            mover->Launch(from, newItem, carried, false);
    });
}

void BubbleCompound::DestroyBubble() {
    if (_closing)
        return;
    _closing = true;
    if (UiImage* added = addedItem.Get())
        added->SetSprite({});
    if (Animator* clips = animator.Get())
        clips->Play("CompoundBubbleHide");
    After(ClipLength("CompoundBubbleHide"), [this] {
        if (Instance == this)
            Instance.Reset();
        GetWorld().Destroy(GetObject());
    });
}

void BubbleCompound::OnStart() {
    TMLevel::OnTimelineStart.Subscribe(this, [this](Component*, const EventTable&) { DestroyBubble(); });
}

void BubbleCompound::OnDestroy() {
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
    if (Instance == this)
        Instance.Reset();
}

}  // namespace nk
