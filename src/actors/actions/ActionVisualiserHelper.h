#pragma once

#include "actors/actions/Controllable.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Object;
class Usable;

/// Gives each request of the heroine's chain its tray preview id: an icon id, ":" and a
/// number ("bun_:12"). The tray shows one grey preview per distinct number, and a tap on
/// it cancels every request with that id. Requests that build one product together share
/// one id, so a request that continues a queued product relabels the queued ones.
class ActionVisualiserHelper {
public:
    /// The last number handed out; it only grows while the game runs, so numbers are
    /// unique across levels.
    static inline int UID = 0;

    /// The product the heroine is assembling (its parts joined by "_", with a trailing
    /// "_" while unfinished), or nothing. Set by the assembly component when it exists;
    /// unset, nobody assembles.
    static inline std::function<std::optional<std::string>(const Object& heroine)> currentCompound;

    /// What the rules look at, gathered from the chain, the station and the heroine.
    struct Query {
        std::string actionId;                            // the request's action id
        std::string item;                                // the station's slot item
        bool stationRestocks = false;                    // its stock feeds another stock
        std::optional<std::string> compound;             // the heroine's product in progress
        const std::vector<std::string>* keys = nullptr;  // the Compound table's keys
    };

    /// The visual id of a request for `targetUsable` with `aData`, computed before the
    /// element is added; may rewrite the ids of elements already queued.
    static std::string VisualiseActionChainElement(Controllable& controllable, Usable* targetUsable,
                                                   const ActionData& aData);
    /// The same rules over a plain chain.
    static std::string Visualise(std::vector<Controllable::ActionChainElement>& chain, const Query& query);

    /// The text after the colon, or nothing when there is no colon.
    static std::optional<std::string> NumberOf(std::string_view visualId);
    /// The text before the colon (the whole text without one).
    static std::string IconOf(std::string_view visualId);
};

}  // namespace nk
