/*
 * Builds the tray preview id of a new request from the pending chain, the station's item, the
 * product in progress and the Compound table's keys. VisualiseActionChainElement gathers these
 * into a Query and passes on the character's live chain, so a rule can rewrite ids already queued
 * there. The rule is picked by the action id, and an action id without a rule gives an empty id,
 * which previews nothing. New numbers come from one static counter, so two requests share a
 * preview only when a rule gives both the same id.
 */
#include "actors/actions/ActionVisualiserHelper.h"

#include "actors/stations/Stocker.h"
#include "actors/stations/Usable.h"
#include "engine/motion/StateMachine.h"
#include "framework/sheets/BalanceSheet.h"
#include "level/products/SlotItem.h"

#include <algorithm>

namespace nk {
namespace {

constexpr std::string_view kPickItem = "controllablePickItem";
constexpr std::string_view kPickStocker = "controllablePickStocker";
constexpr std::string_view kPickItemOrCompound = "controllablePickItemOrCompound";
constexpr std::string_view kPickCompound = "controllablePickCompound";

// Holds references to the chain and the query, so an instance must not outlive the call that made
// it; Visualise uses one as a temporary.
class Rules {
public:
    Rules(std::vector<Controllable::ActionChainElement>& chain, const ActionVisualiserHelper::Query& query)
        : _chain(chain), _query(query) {}

    std::string Run() {
        const std::string& id = _query.actionId;
        const std::string& item = _query.item;
        if (id == kPickItem)
            return Numbered(item);
        // A station that restocks gives an empty id and uses up no number.
        if (id == kPickStocker)
            return _query.stationRestocks ? std::string() : Numbered(item);
        if (id == kPickItemOrCompound)
            return PickItemOrCompound();
        if (id == kPickCompound)
            return PickCompound();
        return {};
    }

private:
    std::string Numbered(const std::string& icon) { return icon + ":" + Take(); }
    // The counter grows before it is read: with UID at 11 the next id ends in ":12". Rules that
    // take a number first use it up even when they then return an empty id.
    std::string Take() { return std::to_string(++ActionVisualiserHelper::UID); }

    // Without a key list nothing matches, so PickCompound falls back to the plain item icon.
    bool KeyEquals(const std::string& text) const {
        return _query.keys && std::find(_query.keys->begin(), _query.keys->end(), text) != _query.keys->end();
    }
    // A key equal to the text counts as a match too, which is why a caller may test KeyEquals
    // first or add "_" to the text.
    bool KeyStartsWith(const std::string& text) const {
        if (!_query.keys)
            return false;
        return std::any_of(_query.keys->begin(), _query.keys->end(),
                           [&](const std::string& key) { return key.compare(0, text.size(), text) == 0; });
    }

    /// Gives `visualId` to every element whose number is `number`; nothing without one.
    void Relabel(const std::optional<std::string>& number, const std::string& visualId) {
        if (!number)
            return;
        for (auto& element : _chain) {
            // Matching goes by number, not by whole id, because the icon part changes as a product
            // grows while the number ties its requests together. Elements without a preview are
            // passed over.
            if (!element.actionId.empty() && ActionVisualiserHelper::NumberOf(element.actionId) == number)
                element.actionId = visualId;
        }
    }

    std::optional<std::string> LastNumber() const {
        return _chain.empty() ? std::nullopt : ActionVisualiserHelper::NumberOf(_chain.back().actionId);
    }

    std::string PickItemOrCompound() {
        std::string n = Take();
        // The search runs from the back, so the latest queued compound pick is the one continued.
        // It looks at the action data because the visual id does not tell which action made it.
        auto compound = std::find_if(_chain.rbegin(), _chain.rend(), [](const auto& element) {
            return element.actionData.id == kPickCompound;
        });
        if (compound == _chain.rend())
            return _query.item + ":" + n;
        std::string key = ActionVisualiserHelper::IconOf(compound->actionId) + "_" + _query.item;
        // The joined name must be a whole key: icon "bun" and item "plate" need the key
        // "bun_plate". Otherwise the request is queued without a preview.
        if (!KeyEquals(key))
            return {};
        std::string visualId = key + ":" + n;
        Relabel(LastNumber(), visualId);
        return visualId;
    }

    std::string PickCompound() {
        std::string n = Take();
        const std::string& item = _query.item;
        // A product still in the queue takes precedence over the one in the heroine's hands, since
        // this request will run after the queued ones.
        if (!_chain.empty() && _chain.back().actionData.id == kPickCompound) {
            // An unfinished icon already ends in "_", so no separator is added: "bun_" and "patty"
            // give "bun_patty". If that is a key, the icon is final; if only "bun_patty_salad" is
            // a key, it becomes "bun_patty_" and stays open for the next part.
            std::string product = ActionVisualiserHelper::IconOf(_chain.back().actionId) + item;
            std::string icon;
            if (KeyEquals(product))
                icon = product;
            else if (KeyStartsWith(product))
                icon = product + "_";
            else  // a product of its own
                return item + (KeyStartsWith(item) ? "_" : "") + ":" + n;
            std::string visualId = icon + ":" + n;
            Relabel(LastNumber(), visualId);
            return visualId;
        }
        if (_query.compound) {
            std::string product = *_query.compound + item;
            // A longer key is looked for first here, so a product that is complete but can still
            // grow shows as unfinished.
            if (KeyStartsWith(product + "_"))
                return product + "_:" + n;
            if (KeyEquals(product))
                return product + ":" + n;
            return item + ":" + n;
        }
        return KeyStartsWith(item) ? item + "_:" + n : item + ":" + n;
    }

    std::vector<Controllable::ActionChainElement>& _chain;
    const ActionVisualiserHelper::Query& _query;
};

}  // namespace

// Splits at the first colon: "bun_:12" gives "12", "bun_" gives nothing, and "bun:" gives an empty
// text, which still counts as a number.
std::optional<std::string> ActionVisualiserHelper::NumberOf(std::string_view visualId) {
    size_t colon = visualId.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    return std::string(visualId.substr(colon + 1));
}

std::string ActionVisualiserHelper::IconOf(std::string_view visualId) {
    return std::string(visualId.substr(0, visualId.find(':')));
}

std::string ActionVisualiserHelper::Visualise(std::vector<Controllable::ActionChainElement>& chain,
                                              const Query& query) {
    return Rules(chain, query).Run();
}

std::string ActionVisualiserHelper::VisualiseActionChainElement(Controllable& controllable,
                                                                Usable* targetUsable,
                                                                const ActionData& aData) {
    // Without a station the item stays empty and the restock flag false.
    Query query;
    query.actionId = aData.id;
    if (targetUsable) {
        if (SlotItem* slot = targetUsable->GetUsableSlotItem())
            query.item = slot->itemId;
        if (auto* stocker = targetUsable->GetComponent<Stocker>())
            query.stationRestocks = stocker->IsRestocker();
    }
    // Calling an empty std::function throws, so the hook is tested first.
    if (currentCompound)
        query.compound = currentCompound(controllable.GetObject());
    BalanceSheet* balance = BalanceSheet::InstanceIfAny();
    // The query only borrows the sheet's key list and must not be kept beyond this call.
    query.keys = balance ? &balance->compoundSheet.Keys() : nullptr;
    return Visualise(controllable.EditActionChain(), query);
}

}  // namespace nk
