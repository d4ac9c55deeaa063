/*
 * Composes the tray from the carried list, the running compound and the queued action chain.
 * Refresh collects these from the player's components, BuildTray turns them into two parallel
 * lists, and Redraw passes the lists to the HUD. BuildTray depends on its arguments alone, so the
 * display rules can be changed apart from the lookup of the player. When the player is not ready,
 * Refresh tries again a frame later.
 */
#include "level/products/ItemActionVisualisationManager.h"

#include "actors/actions/Controllable.h"
#include "actors/actions/EventTable.h"
#include "level/core/TMLevel.h"
#include "level/products/Compound.h"
#include "level/products/Inventory.h"
#include "ui/hud/HUD.h"

#include "framework/utils/Utils.h"

namespace nk {

namespace {

constexpr std::string_view kTimelineKey = "timelineType";
constexpr std::string_view kGameplay = "Gameplay";

/// The preview number of a visual id: its text after the first ":" ("" without one).
std::string_view PreviewNumber(std::string_view visualId) {
    size_t colon = visualId.find(':');
    return colon == std::string_view::npos ? std::string_view() : visualId.substr(colon + 1);
}

}  // namespace

ItemActionVisualisationManager::Tray ItemActionVisualisationManager::BuildTray(
    const std::vector<std::string>& carried, std::string_view compoundItem,
    const std::set<std::string, std::less<>>& compoundKeys, const std::vector<ChainStep>& chain) {
    Tray tray;
    // Both lists grow through this helper, which keeps ids[i] and grays[i] describing the same
    // entry.
    auto add = [&tray](std::string id, bool grey) {
        tray.ids.push_back(std::move(id));
        tray.grays.push_back(grey);
    };
    for (const std::string& item : carried)
        add(item, false);

    bool picksCompound = false;
    for (const ChainStep& step : chain)
        picksCompound = picksCompound || step.actionId == kPickCompoundAction;
    // A partly built "bread_ham_" is shown greyed unless it is already a key or a queued step has
    // the pick-compound action; such a step can still add its own preview below.
    if (!compoundItem.empty() && !compoundKeys.contains(compoundItem) && !picksCompound)
        add(std::string(compoundItem), true);

    std::set<std::string, std::less<>> numbers;
    for (const ChainStep& step : chain) {
        if (step.visualId.empty())
            continue;
        // One preview is shown per number: of "tea:1" and "cake:1" the first wins, while "cake:2"
        // is added as well. Ids without a colon share the empty number, so just the first of them
        // appears.
        if (numbers.insert(std::string(PreviewNumber(step.visualId))).second)
            add(step.visualId, true);
    }
    return tray;
}

void ItemActionVisualisationManager::Init() {
    Singleton::Init();
    // Init may be called again; the flag keeps the timeline handler from being added twice.
    if (_subscribed)
        return;
    _subscribed = true;
    TMLevel::OnTimelineStart.Subscribe(this, [this](Component*, const EventTable& args) {
        if (args.Has(kTimelineKey))
            OnTimelineStart(args.Text(kTimelineKey));
    });
}

void ItemActionVisualisationManager::OnDestroy() {
    TMLevel::OnTimelineStart.UnsubscribeAll(this);
    _subscribed = false;
}

void ItemActionVisualisationManager::OnTimelineStart(const std::string& timelineType) {
    if (timelineType == kGameplay)
        FindPlayer();
    // Runs for every timeline type. It empties the display lists, not the inventory, so a later
    // Refresh can show the items again.
    Clear();
}

bool ItemActionVisualisationManager::FindPlayer() {
    TMLevel* level = TMLevel::InstanceIfAny();
    Object* player = level ? GetWorld().FindByName(level->playableCharacter) : nullptr;
    if (!player)
        return false;
    // Reaching this point counts as success even if a component is missing; on an earlier return
    // the old references stay as they were.
    playerInventory = Ref<Inventory>(player->GetComponent<Inventory>());
    playerControllable = Ref<Controllable>(player->GetComponent<Controllable>());
    return true;
}

void ItemActionVisualisationManager::Clear() {
    ids.clear();
    grays.clear();
    Redraw();
}

void ItemActionVisualisationManager::Refresh() {
    // The rebuild is attempted even while a retry is pending; the flag merely prevents a second
    // one from being scheduled.
    if (TryRebuild() || _retryPending)
        return;
    _retryPending = true;
    Utils::WaitFrame(this, [this] {
        // Cleared before Refresh so that a further failure can schedule the next attempt. The
        // attempts end when the rebuild works or the player object is not found.
        _retryPending = false;
        if (FindPlayer())
            Refresh();
    });
}

bool ItemActionVisualisationManager::TryRebuild() {
    Inventory* inventory = playerInventory.Get();
    Controllable* controllable = playerControllable.Get();
    // Returning before the lists are touched leaves the last tray on display.
    if (!inventory || !controllable)
        return false;
    std::vector<ChainStep> chain;
    for (const Controllable::ActionChainElement& element : controllable->ActionChain())
        chain.push_back({element.actionData.id, element.actionId});
    std::string compoundItem = Compound::CurrentItemOf(controllable->GetObject()).value_or("");
    const std::vector<std::string>& keyList = Compound::Keys();
    std::set<std::string, std::less<>> keys(keyList.begin(), keyList.end());
    Tray tray = BuildTray(inventory->GetItems(), compoundItem, keys, chain);
    ids = std::move(tray.ids);
    grays = std::move(tray.grays);
    Redraw();
    return true;
}

void ItemActionVisualisationManager::Redraw() const {
    if (HUD* hud = HUD::Instance())
        hud->RefreshItems(ids, grays);
}

}  // namespace nk
