/*
 * Fills the side menu of one slot from the item table, passes a tapped choice to the product menu
 * and then plays itself out until its object is destroyed. Initialize reads the clip lengths that
 * later serve as delays, CallChoice fills the parallel per-choice lists through ListChoice and
 * starts the show clips, and ChoiceHandler reads those lists back by position. Both ways of
 * closing run through HideMenu, whose `_hiding` flag stops input and the pending legend callback
 * from acting on a menu that is going away. Outside data comes through the Sources object, which
 * is built on first use.
 */
#include "level/products/MenuChoiceMenu.h"

#include "level/core/TMLevel.h"
#include "level/products/MenuMenuManager.h"
#include "level/products/SlotItem.h"
#include "profile/TMPlayerData.h"
#include "ui/icons/IconManager.h"

#include "framework/language/LangManager.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"

#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

#include <algorithm>

namespace nk {

namespace {

constexpr int kMenuLayer = 0;
constexpr int kInfoLayer = 1;
constexpr std::string_view kDisabledPart = "_disabled";
/// A locked choice's icon: white at half opacity.
constexpr Color kLockedTint{1, 1, 1, 0.5f};

// Gives null both for a position outside the list and for a handle without an object, so a
// template with fewer than six entries loses just the widgets it lacks.
template <typename T>
T* At(const std::vector<Ref<T>>& list, int position) {
    return position >= 0 && position < int(list.size()) ? list[size_t(position)].Get() : nullptr;
}

// Switches one component and leaves its object active, whereas ActivateAt below switches the whole
// object with its children.
template <typename T>
void EnableAt(const std::vector<Ref<T>>& list, int position, bool enabled) {
    if (T* item = At(list, position))
        item->SetEnabled(enabled);
}

void ActivateAt(const std::vector<Ref<Object>>& list, int position, bool active) {
    if (Object* object = At(list, position))
        object->SetActive(active);
}

void SetTextOf(const Ref<Text>& label, std::string text) {
    if (Text* target = label.Get())
        target->SetText(std::move(text));
}

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. `from` must not be empty: an empty pattern matches everywhere and the loop would
// not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void PlaySound(std::string_view id) {
    if (SoundManager* sound = SoundManager::InstanceIfAny())
        sound->TryPlaySound(id);
}

Animator* AnimatorOf(const Ref<Object>& object) {
    Object* target = object.Get();
    return target ? target->GetComponent<Animator>() : nullptr;
}

/// Moves a widget (or a plain object) so that its pivot lies on `target`'s world position.
void MoveTo(Object& moved, const Object& target) {
    // An anchored position is measured in the parent's units, so the world distance is divided by
    // the parent's scale: 3 world units under a parent scaled 0.5 move the widget by 6.
    const Vec3 delta = target.WorldPosition() - moved.WorldPosition();
    RectTransform* rect = moved.GetComponent<RectTransform>();
    Object* parent = moved.Parent();
    // Without a rect or a parent there are no anchored units to convert to, so the world position
    // is set directly.
    if (!rect || !parent) {
        moved.SetWorldPosition(target.WorldPosition());
        return;
    }
    const Vec2 scale = parent->WorldScale();
    // A parent flattened to zero gives no usable quotient, so the widget stays where it is.
    if (scale.x == 0 || scale.y == 0)
        return;
    rect->SetAnchoredPosition(rect->AnchoredPosition() + Vec2(delta.x / scale.x, delta.y / scale.y));
}

}  // namespace

// Each manager may be absent. Its part then keeps the default: an invalid table lists no choices,
// no profile counts as nothing served, and the chapter stays 0.
MenuChoiceMenu::Sources MenuChoiceMenu::DefaultSources() {
    Sources sources;
    if (ItemSheet* items = ItemSheet::InstanceIfAny())
        sources.itemTable = items->itemSheet;
    sources.profile = TMPlayerData::Current();
    if (TMLevel* level = TMLevel::InstanceIfAny()) {
        sources.chapter = level->sceneNo;
        sources.productMenu = level->menuMenuManager;
    }
    sources.text = &LangManager::Translated;
    return sources;
}

// The strings are the registered names of the fields and handlers. They are separate from the C++
// names, so renaming a member does not change them by itself.
void MenuChoiceMenu::Describe(Schema<MenuChoiceMenu>& schema) {
    schema.Field("headerText", &MenuChoiceMenu::headerText)
        .Field("choiceButtons", &MenuChoiceMenu::choiceButtons)
        .Field("choiceImages", &MenuChoiceMenu::choiceImages)
        .Field("selectedImages", &MenuChoiceMenu::selectedImages)
        .Field("lockedImages", &MenuChoiceMenu::lockedImages)
        .Field("unlockedImages", &MenuChoiceMenu::unlockedImages)
        .Field("grids", &MenuChoiceMenu::grids)
        .Field("bars", &MenuChoiceMenu::bars)
        .Field("nameLabels", &MenuChoiceMenu::nameLabels)
        .Field("bubble", &MenuChoiceMenu::bubble)
        .Field("bubbleTitle", &MenuChoiceMenu::bubbleTitle)
        .Field("bubbleDesc", &MenuChoiceMenu::bubbleDesc)
        .Field("animator", &MenuChoiceMenu::animator)
        .Field("bonusList", &MenuChoiceMenu::bonusList)
        .Field("legendHeader", &MenuChoiceMenu::legendHeader)
        .Handler("ChoiceHandler", &MenuChoiceMenu::ChoiceHandler)
        .Handler("SwapInfoState", &MenuChoiceMenu::SwapInfoState)
        .Handler("Close", &MenuChoiceMenu::Close)
        .Handler("ColliderClose", &MenuChoiceMenu::ColliderClose);
}

// Affects what is read from now on. Choices that are already listed keep their texts and locks
// until the next CallChoice.
void MenuChoiceMenu::SetSources(Sources sources) {
    _sources = std::make_unique<Sources>(std::move(sources));
}

// Built at the first call and then kept, so a profile or chapter that changes later is not noticed
// by this menu. The reference holds until SetSources replaces the object.
const MenuChoiceMenu::Sources& MenuChoiceMenu::CurrentSources() {
    if (!_sources)
        _sources = std::make_unique<Sources>(DefaultSources());
    return *_sources;
}

// Without a text source the key itself is shown behind an exclamation mark, as in
// "!itemUpgradeDesc".
std::string MenuChoiceMenu::TextOf(std::string_view key) {
    const Sources& sources = CurrentSources();
    return sources.text ? sources.text(key) : "!" + std::string(key);
}

// Only the last character counts: "Choice3" gives '3' - '1' = 2, while "Choice0", "Choice7" and a
// name ending in a letter give -1.
int MenuChoiceMenu::PositionOf(std::string_view buttonName) {
    if (buttonName.empty())
        return -1;
    const char last = buttonName.back();
    if (last < '1' || last > '0' + kPositions)
        return -1;
    return last - '1';
}

std::string MenuChoiceMenu::IconOf(std::string_view displayIcon, std::string_view items) {
    if (!displayIcon.empty())
        return std::string(displayIcon);
    // Spaces are joined first and the marker is cut afterwards, wherever it stands: "bun_disabled
    // ham" becomes "bun_disabled_ham" and then "bun_ham".
    return ReplaceAll(ReplaceAll(std::string(items), " ", "_"), kDisabledPart, "");
}

bool MenuChoiceMenu::IsItemAvailable(int position) const {
    return position >= 0 && position < kPositions && _isItemAvailable[size_t(position)];
}

// Opening -----------------------------------------------------------------------

void MenuChoiceMenu::Initialize() {
    if (Animator* bubbleAnimator = AnimatorOf(bubble)) {
        // The side is read here, so SetRightSide has to come before Initialize.
        bubbleAnimator->SetBool("isRightSide", _isRightSide);
        bubbleAnimator->Play("BubbleHidden");
    }
    changable.Reset();
    // ShowMenu and HideMenu use these lengths as delays. If CallChoice ran without Initialize they
    // would still be 0 and the legend would start together with the frame.
    _frameShowTime = float(Utils::GetAnimationClipDuration(animator.Get(), "MenuShow"));
    _infoHideTime = float(Utils::GetAnimationClipDuration(animator.Get(), "InfoHide"));
}

void MenuChoiceMenu::CallChoice(SlotItem& targetChangable) {
    PlaySound("OnSideMenuShow");
    changable = Ref<SlotItem>(targetChangable);
    SetTextOf(headerText, TextOf("itemCategory_" + targetChangable.category));
    // The lists grow by push_back and are read by position, so entries left from an earlier call
    // would shift every index.
    _choices.clear();
    _slots.clear();
    _disable.clear();
    _linkedSlots.clear();
    _linkedItems.clear();
    LoadLangTranslations();
    // All legend entries start hidden; ListChoice shows again those whose bonus occurs in a listed
    // row.
    for (const Ref<Object>& entry : bonusList) {
        if (Object* object = entry.Get())
            object->SetActive(false);
    }

    int position = 0;
    // Shared by all rows of this call, so that just the first locked choice gets the progress bar.
    bool firstLocked = true;
    const Sheet& table = CurrentSources().itemTable;
    if (table.IsValid() && table.Dt().ColumnIndex("#id") >= 0) {
        for (Sheet::Row row : table) {
            if (row["#category"] != targetChangable.category)
                continue;
            // `position` counts matching rows, not table rows, so the list ends at the seventh row
            // of the category wherever it stands in the table.
            if (position >= kPositions)
                break;
            ListChoice(position++, row, targetChangable, firstLocked);
        }
    }
    // With four matching rows, positions 4 and 5 are switched off here. The availability flag is
    // cleared as well, so IsItemAvailable is false for a position without a choice.
    for (int free = position; free < kPositions; ++free) {
        EnableAt(choiceImages, free, false);
        ActivateAt(choiceButtons, free, false);
        EnableAt(selectedImages, free, false);
        _isItemAvailable[size_t(free)] = false;
    }
    ShowMenu();
}

// Adds exactly one entry to each of the five lists, which keeps list index and position equal.
// Rows must therefore arrive with `p` rising from 0 without gaps.
void MenuChoiceMenu::ListChoice(int p, const Sheet::Row& row, SlotItem& slot, bool& firstLocked) {
    const std::string items = row["#items"];
    UiImage* icon = At(choiceImages, p);
    if (icon) {
        icon->SetEnabled(true);
        if (IconManager* icons = IconManager::Instance())
            icons->LoadSprite(icon, IconOf(row["#displayicon"], items));
    }
    // The items are stored joined, "bun ham" as "bun_ham". The product menu splits a grouped
    // choice at the underscores again, whereas the slot names stay separated by spaces.
    _choices.push_back(ReplaceAll(items, " ", "_"));
    _slots.push_back(row["#slots"]);
    _disable.push_back(row["#disabled"]);
    _linkedSlots.push_back(row["#linkedslot"]);
    _linkedItems.push_back(row["#linkeditem"]);
    ActivateAt(choiceButtons, p, true);

    const Sources& sources = CurrentSources();
    const int served = sources.profile ? (*sources.profile)[sources.chapter].GetServeCount(slot.category) : 0;
    const int required = Utils::ToInt(row["#requirement"]);
    const bool available = served >= required;
    _isItemAvailable[size_t(p)] = available;
    // The two numbers are kept for locked choices only, since just the info bubble reads them.
    _progress[size_t(p)] = available ? 0 : served;
    _requirement[size_t(p)] = available ? 0 : required;
    if (icon)
        icon->SetColor(available ? Color::White() : kLockedTint);

    if (Text* label = At(nameLabels, p))
        label->SetText(TextOf("itemName_" + row.Id()));

    const std::string bonus = row["#bonus"];
    Object* grid = At(grids, p);
    for (size_t k = 0; k < kBonusNames.size(); ++k) {
        // A bonus counts when its word occurs anywhere in the cell, with the same capitals: "Burn
        // Tip" shows those two marks and hides the other two.
        const bool has = bonus.find(kBonusNames[k]) != std::string::npos;
        // The comparison with `grid` keeps the holder itself from being switched off if the lookup
        // returns it instead of a child.
        if (Object* mark = grid ? Utils::FindChildIncludingDeactivated(grid, kBonusNames[k]) : nullptr;
            mark && mark != grid)
            mark->SetActive(has);
        // Entries are only switched on here, so the legend ends up with the bonuses of all listed
        // rows together.
        if (has)
            ActivateAt(bonusList, int(k), true);
    }

    // With 3 served and requirements of 0, 5 and 10, the first choice is open, the second gets the
    // bar and the third gets the lock.
    const bool nextToUnlock = !available && firstLocked;
    if (!available)
        firstLocked = false;
    ActivateAt(bars, p, nextToUnlock);
    EnableAt(unlockedImages, p, nextToUnlock);
    EnableAt(lockedImages, p, !available && !nextToUnlock);
    if (nextToUnlock) {
        Object* bar = At(bars, p);
        if (Object* fill = bar ? Utils::FindChildIncludingDeactivated(bar, "Progress") : nullptr)
            fill->SetLocalScale(Vec2(float(served) / float(required), 1));
    }
    // Has to follow the push into `_choices`, because MarkCurrent compares the last entry.
    MarkCurrent(p, slot);
}

// A slot with a main group item is compared through that item: "bun_ham" is marked when the main
// item is "ham", unless `forceEquals` asks for the whole text. Other slots need an exact match
// with their own item.
void MenuChoiceMenu::MarkCurrent(int p, SlotItem& slot) {
    const std::string& choice = _choices.back();
    bool current = false;
    if (SlotItem* main = slot.mainGroupItem.Get())
        current = slot.forceEquals ? choice == main->itemId : choice.find(main->itemId) != std::string::npos;
    else
        current = choice == slot.itemId;
    EnableAt(selectedImages, p, current);
}

void MenuChoiceMenu::LoadLangTranslations() {
    // The keys stand in the order of the `bonusList` entries; reordering one without the other
    // would put texts beside the wrong icons.
    static constexpr std::array<std::string_view, 4> kKeys = {"itemBonus_burn", "itemBonus_spill",
                                                              "itemBonus_tip", "itemBonus_quick"};
    SetTextOf(legendHeader, TextOf("itemBonus_header"));
    for (size_t k = 0; k < kKeys.size() && k < bonusList.size(); ++k) {
        Object* entry = bonusList[k].Get();
        Text* label = entry ? entry->GetComponentInChildren<Text>(true) : nullptr;
        if (label)
            label->SetText(TextOf(kKeys[k]));
    }
}

// Tapping -------------------------------------------------------------------------

void MenuChoiceMenu::ChoiceHandler(Object* go) {
    // A tap while the menu slides out finds no slot: the choice was made or the menu closed.
    SlotItem* slot = changable.Get();
    if (!go || !slot || _hiding)
        return;
    const int p = PositionOf(go->Name());
    // Also turns away a button beyond the listed choices; once a choice has been applied the lists
    // are empty and no position passes.
    if (p < 0 || p >= int(_choices.size()))
        return;
    // The slot and the lists stay untouched here, so the player can go on to tap another choice.
    if (!_isItemAvailable[size_t(p)]) {
        ShowBubble(p, *go);
        return;
    }
    // The product menu takes these strings as views into the lists, so the lists may be emptied
    // only after the call has returned.
    if (MenuMenuManager* menu = CurrentSources().productMenu.Get())
        menu->ChangeItem(*slot, _choices[size_t(p)], _slots[size_t(p)], _disable[size_t(p)],
                         _linkedSlots[size_t(p)], _linkedItems[size_t(p)]);
    _choices = {};
    _slots = {};
    _disable = {};
    _linkedSlots = {};
    _linkedItems = {};
    PlaySound("SwitchShopItems");
    // The markers are switched off as objects. The chosen one then needs both its object and its
    // image switched on, because MarkCurrent left the image disabled on a choice that was not
    // current.
    for (const Ref<UiImage>& marker : selectedImages) {
        if (UiImage* image = marker.Get())
            image->GetObject().SetActive(false);
    }
    if (UiImage* chosen = At(selectedImages, p)) {
        chosen->GetObject().SetActive(true);
        chosen->SetEnabled(true);
    }
    // Close is enough here, as ChangeItem has already ended the selection. The menu's object lives
    // on until the hide clips are over, so the lines below can still use it.
    Close();
    // The slot is fetched through its handle again, so one that has gone since the change is
    // skipped.
    if (SlotItem* still = changable.Get())
        ShowUnlockParticles(*still);
    changable.Reset();
}

// Fills the placeholders with the numbers stored by ListChoice: for 3 served of 10, [COUNT]
// becomes 3 and [AMOUNT] becomes 10.
void MenuChoiceMenu::ShowBubble(int p, Object& button) {
    const std::string amount = std::to_string(_requirement[size_t(p)]);
    const std::string count = std::to_string(_progress[size_t(p)]);
    SlotItem* slot = changable.Get();
    const std::string category = slot ? slot->category : std::string();
    SetTextOf(bubbleTitle, ReplaceAll(TextOf("itemUpgradeTitle_" + category), "[AMOUNT]", amount));
    SetTextOf(bubbleDesc,
              ReplaceAll(ReplaceAll(TextOf("itemUpgradeDesc"), "[AMOUNT]", amount), "[COUNT]", count));
    if (Object* info = bubble.Get())
        MoveTo(*info, button);
    if (Animator* bubbleAnimator = AnimatorOf(bubble))
        bubbleAnimator->Play("BubbleShow");
}

void MenuChoiceMenu::SwapInfoState() {
    if (Animator* menuAnimator = animator.Get())
        menuAnimator->Play(_infoShown ? "InfoHide" : "InfoShow", kInfoLayer);
    // Records what was last asked of the info layer, not how far its clip has played. HideMenu
    // relies on it to decide whether the legend has to leave first.
    _infoShown = !_infoShown;
}

// Showing and hiding --------------------------------------------------------------

void MenuChoiceMenu::ShowMenu() {
    if (Animator* menuAnimator = animator.Get())
        menuAnimator->Play("MenuShow", kMenuLayer);
    // The legend follows once the frame has finished sliding in.
    Utils::DelayedCall(
        this, _frameShowTime,
        [this] {
            // Closing may have begun during the delay; without this check the legend would come
            // back in while the frame leaves.
            if (_hiding)
                return;
            if (Animator* menuAnimator = animator.Get())
                menuAnimator->Play("InfoShow", kInfoLayer);
            _infoShown = true;
        },
        true);
}

void MenuChoiceMenu::HideMenu() {
    // Set before anything is scheduled, so the pending callback of ShowMenu and further taps see
    // it at once.
    _hiding = true;
    if (Animator* bubbleAnimator = AnimatorOf(bubble))
        bubbleAnimator->Play("BubbleHidden");
    auto slideOut = [this] {
        Animator* menuAnimator = animator.Get();
        if (menuAnimator)
            menuAnimator->Play("MenuHide", kMenuLayer);
        _infoShown = false;
        Utils::DelayedCall(
            this, Utils::GetAnimationClipDuration(menuAnimator, "MenuHide"),
            [this] { GetWorld().Destroy(GetObject()); }, true);
    };
    // A visible legend leaves before the frame does. With an InfoHide of 0.3 s and a MenuHide of
    // 0.5 s the object is destroyed after 0.8 s, or after 0.5 s when the legend was already
    // hidden.
    if (!_infoShown) {
        slideOut();
        return;
    }
    if (Animator* menuAnimator = animator.Get())
        menuAnimator->Play("InfoHide", kInfoLayer);
    Utils::DelayedCall(this, _infoHideTime, slideOut, true);
}

void MenuChoiceMenu::Close() {
    // The guard against hiding twice stands here and not in HideMenu, which would schedule a
    // second run of clips and a second destruction.
    if (!GetObject().IsActive() || _hiding)
        return;
    PlaySound("OnSideMenuHide");
    HideMenu();
}

void MenuChoiceMenu::ColliderClose() {
    Close();
    // Runs even when Close returned early, so the slots are deselected in any case.
    if (MenuMenuManager* menu = CurrentSources().productMenu.Get())
        menu->EndMenu();
    changable.Reset();
}

void MenuChoiceMenu::OnUpdate() {
    if (_hiding)
        return;
    InputSystem* input = InputSystem::Find(GetWorld());
    // Taps on the interface, including the menu's own buttons, are left to their handlers.
    if (!input || !input->PointerDown() || input->IsPointerOverUI())
        return;
    // Only a tap that meets no collider closes the menu; one that hits an object in the scene is
    // left to that object.
    if (input->CollidersAt(input->PointerWorldPosition()).empty())
        ColliderClose();
}

// Sparkles ------------------------------------------------------------------------

void MenuChoiceMenu::ShowUnlockParticles(SlotItem& si) {
    Object& slotObject = si.GetObject();
    // An inactive slot shows nothing and could not time the effect away.
    if (!slotObject.IsActive())
        return;
    // One effect is kept and played again for as long as it exists.
    if (!_starBurstParticles.Get()) {
        SceneLoader* loader = GetWorld().GetService<SceneLoader>();
        Object* effect = loader ? loader->Instantiate(kSparklesTemplate) : nullptr;
        if (!effect)
            return;
        ParticleSystem* particles = effect->GetComponent<ParticleSystem>();
        // The fresh instance is destroyed here, since no handle to it would remain.
        if (!particles) {
            GetWorld().Destroy(*effect);
            Log::Warning("No unlock sparkles: {} has no particle system on its object", kSparklesTemplate);
            return;
        }
        _starBurstParticles = Ref<ParticleSystem>(particles);
    }
    ParticleSystem* particles = _starBurstParticles.Get();
    Object& effect = particles->GetObject();
    effect.SetParent(&slotObject, false);
    // Position and scale are set after the change of parent because both depend on it.
    effect.SetWorldPosition(slotObject.WorldPosition());
    effect.SetLocalScale(Vec2(1));
    effect.SetActive(true);
    particles->Play();
    // The slot takes over the removal, as this menu may be destroyed before the effect has ended.
    si.KillParticles(effect);
}

}  // namespace nk
