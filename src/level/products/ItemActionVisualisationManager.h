#pragma once

#include "framework/core/Singleton.h"

#include "engine/scene/Handle.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Controllable;
class Inventory;

/// Builds what the HUD tray shows for the heroine: her carried items, then greyed
/// previews of what she is about to have: the product she is assembling and one entry
/// per future item of her queued clicks. It learns her components when Gameplay starts
/// and empties the tray at every timeline start.
class ItemActionVisualisationManager : public Singleton<ItemActionVisualisationManager> {
public:
    /// The chain action whose pick finishes the product being assembled.
    static constexpr std::string_view kPickCompoundAction = "controllablePickCompound";

    /// What the tray rebuild reads of one queued click.
    struct ChainStep {
        std::string actionId;
        std::string visualId;  // "icon:number", or "" for a step that produces nothing
    };

    /// The tray's entries and, parallel to them, which are greyed.
    struct Tray {
        std::vector<std::string> ids;
        std::vector<bool> grays;
        bool operator==(const Tray&) const = default;
    };

    /// The tray for these inputs: every carried item plain; then `compoundItem` greyed
    /// unless it is empty, is itself a finished product (one of `compoundKeys`) or a
    /// step of the chain picks the compound; then the visual id of each chain step
    /// greyed, the first one of each number after its first ":" only.
    static Tray BuildTray(const std::vector<std::string>& carried, std::string_view compoundItem,
                          const std::set<std::string, std::less<>>& compoundKeys,
                          const std::vector<ChainStep>& chain);

    std::vector<std::string> ids;
    std::vector<bool> grays;
    Ref<Inventory> playerInventory;
    Ref<Controllable> playerControllable;

    void Init() override;
    /// Empties the tray and redraws the HUD's.
    void Clear();
    /// Rebuilds the tray from the heroine's components and redraws the HUD's. When they
    /// are not known (or gone) it tries again on the next frame after looking the
    /// heroine up by name, as long as she exists.
    void Refresh();
    /// Takes the heroine's components from the object of that name; false when none.
    bool FindPlayer();

protected:
    void OnDestroy() override;

private:
    void OnTimelineStart(const std::string& timelineType);
    bool TryRebuild();
    void Redraw() const;

    bool _subscribed = false;
    bool _retryPending = false;
};

}  // namespace nk
