#include "AutoPlan.h"

#include <algorithm>
#include <string_view>

namespace nk::drive {
namespace {

using Items = std::vector<std::string>;

/// Removes one unit of `item` from `pool`; false when there is none.
bool Take(Items& pool, const std::string& item) {
    auto found = std::find(pool.begin(), pool.end(), item);
    if (found == pool.end())
        return false;
    pool.erase(found);
    return true;
}

bool IsQueued(const PlayView& view, const std::string& station) {
    return std::any_of(view.queued.begin(), view.queued.end(),
                       [&](const QueuedView& request) { return request.station == station; });
}

bool IsRoleQueued(const PlayView& view, StationRole role) {
    return std::any_of(view.queued.begin(), view.queued.end(),
                       [&](const QueuedView& request) { return request.role == role; });
}

/// Picks queued at the station, which its stock will give before any new one.
int QueuedPicks(const PlayView& view, const std::string& station) {
    return int(std::count_if(view.queued.begin(), view.queued.end(), [&](const QueuedView& request) {
        return request.station == station && request.role == StationRole::Source;
    }));
}

/// A source that still has a unit of `item` to give.
const StationView* SourceWithUnit(const PlayView& view, const std::string& item) {
    for (const StationView& station : view.stations) {
        if (station.role != StationRole::Source || station.item != item)
            continue;
        if (station.stock < 0 || station.stock > QueuedPicks(view, station.name))
            return &station;
    }
    return nullptr;
}

/// The restocker of an emptied stock of `item`, or null.
const StationView* RestockerFor(const PlayView& view, const std::string& item) {
    for (const StationView& stock : view.stations) {
        if (stock.role != StationRole::Source || stock.item != item || stock.stock < 0)
            continue;
        for (const StationView& restocker : view.stations) {
            if (restocker.role == StationRole::Restocker && restocker.feeds == stock.name)
                return &restocker;
        }
    }
    return nullptr;
}

const StationView* FirstWithRole(const PlayView& view, StationRole role) {
    for (const StationView& station : view.stations) {
        if (station.role == role)
            return &station;
    }
    return nullptr;
}

/// How an order stands against what the heroine has or will have.
struct OrderPlan {
    const OrderView* order = nullptr;
    Items covered;
    Items unmet;
    /// Owed set props: working the prop delivers one, and the tray never holds any.
    Items props;
    bool deliveryQueued = false;
};

bool IsProp(const PlayView& view, const std::string& unit) {
    return std::find(view.props.begin(), view.props.end(), unit) != view.props.end();
}

bool OwesWanted(const PlayView& view, const OrderView& order) {
    const Items& wanted = view.objective.wantedItems;
    return std::any_of(order.owed.begin(), order.owed.end(), [&](const std::string& unit) {
        return std::find(wanted.begin(), wanted.end(), unit) != wanted.end();
    });
}

/// Shares the future tray out among the orders, most urgent first; orders with a
/// delivery on its way take their share before the others.
std::vector<OrderPlan> PlanOrders(const PlayView& view, Items& future) {
    std::vector<const OrderView*> byUrgency;
    for (const OrderView& order : view.orders)
        byUrgency.push_back(&order);
    std::stable_sort(byUrgency.begin(), byUrgency.end(),
                     [](const OrderView* a, const OrderView* b) { return a->patience < b->patience; });
    // An order owing what the objective wants goes before the others, but not before an urgent one.
    std::stable_partition(byUrgency.begin(), byUrgency.end(), [&](const OrderView* order) {
        return order->patience <= kUrgentPatience || OwesWanted(view, *order);
    });
    std::vector<OrderPlan> plans;
    for (const OrderView* order : byUrgency)
        plans.push_back({order, {}, {}, {}, IsQueued(view, order->station)});
    std::stable_partition(plans.begin(), plans.end(),
                          [](const OrderPlan& plan) { return plan.deliveryQueued; });
    for (OrderPlan& plan : plans) {
        for (const std::string& unit : plan.order->owed) {
            if (IsProp(view, unit))
                plan.props.push_back(unit);
            else
                (Take(future, unit) ? plan.covered : plan.unmet).push_back(unit);
        }
    }
    return plans;
}

PlayPress AtStation(const std::string& name) {
    return {PlayPress::Kind::Station, name};
}

/// The parts of an assembled product, or of the part of one assembled so far.
Items Parts(std::string_view id) {
    Items parts;
    size_t start = 0;
    while (start <= id.size()) {
        size_t end = std::min(id.find('_', start), id.size());
        if (end > start)
            parts.emplace_back(id.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string Joined(const Items& parts) {
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : "_") + part;
    return joined;
}

bool IsCompound(const PlayView& view, const std::string& unit) {
    return std::find(view.compounds.begin(), view.compounds.end(), unit) != view.compounds.end();
}

bool IsPart(const PlayView& view, const std::string& item) {
    return std::any_of(view.compounds.begin(), view.compounds.end(), [&](const std::string& key) {
        Items parts = Parts(key);
        return std::find(parts.begin(), parts.end(), item) != parts.end();
    });
}

/// Whether `assembly` is the beginning of a longer product.
bool Continues(const PlayView& view, const Items& assembly) {
    return std::any_of(view.compounds.begin(), view.compounds.end(), [&](const std::string& key) {
        Items parts = Parts(key);
        return parts.size() > assembly.size() && std::equal(assembly.begin(), assembly.end(), parts.begin());
    });
}

/// The parts she has taken and asked for, in the order they join.
Items Assembly(const PlayView& view) {
    Items parts = Parts(view.assembling);
    for (const QueuedView& request : view.queued) {
        if (request.role == StationRole::Source && IsPart(view, request.item))
            parts.push_back(request.item);
    }
    return parts;
}

/// The station that starts making `item`, or null.
const StationView* StarterFor(const PlayView& view, const std::string& item) {
    for (const StationView& station : view.stations) {
        if (station.role == StationRole::Starter && station.item == item && !IsQueued(view, station.name))
            return &station;
    }
    return nullptr;
}

/// Units on their way that no pick has claimed yet: cooking, or a starter queued.
Items Pending(const PlayView& view) {
    Items pending;
    for (const StationView& station : view.stations) {
        if (station.role == StationRole::Cooking)
            pending.push_back(station.item);
    }
    for (const QueuedView& request : view.queued) {
        if (request.role == StationRole::Starter)
            pending.push_back(request.item);
    }
    return pending;
}

bool Obtainable(const PlayView& view, const std::string& unit);

bool PartsObtainable(const PlayView& view, const Items& parts) {
    return !parts.empty() && std::all_of(parts.begin(), parts.end(),
                                         [&](const std::string& part) { return Obtainable(view, part); });
}

bool Obtainable(const PlayView& view, const std::string& unit) {
    if (IsCompound(view, unit))
        return PartsObtainable(view, Parts(unit));
    if (SourceWithUnit(view, unit) || RestockerFor(view, unit) || StarterFor(view, unit))
        return true;
    return std::any_of(view.stations.begin(), view.stations.end(), [&](const StationView& station) {
        return station.role == StationRole::Cooking && station.item == unit;
    });
}

/// A press that brings an owed unit nearer: its source, the restocker of its empty
/// stock, a cooker that makes it, or the first part of an assembled product whose every
/// part can be had.
std::optional<PlayPress> FetchUnit(const PlayView& view, const std::string& unit) {
    if (IsCompound(view, unit)) {
        Items parts = Parts(unit);
        return PartsObtainable(view, parts) ? FetchUnit(view, parts.front()) : std::nullopt;
    }
    if (const StationView* source = SourceWithUnit(view, unit))
        return AtStation(source->name);
    const StationView* restocker = RestockerFor(view, unit);
    if (restocker && !IsQueued(view, restocker->name))
        return AtStation(restocker->name);
    if (const StationView* starter = StarterFor(view, unit))
        return AtStation(starter->name);
    return std::nullopt;
}

/// Midway through an assembly, the station of its next part, preferring a product an
/// order still wants; nothing while that part can't be had.
std::optional<PlayPress> NextPart(const PlayView& view, const Items& assembly, const Items& wanted) {
    std::optional<std::string> next;
    for (const std::string& key : view.compounds) {
        Items parts = Parts(key);
        if (parts.size() <= assembly.size() || !std::equal(assembly.begin(), assembly.end(), parts.begin()))
            continue;
        bool isWanted = std::find(wanted.begin(), wanted.end(), key) != wanted.end();
        if (!next || isWanted)
            next = parts[assembly.size()];
        if (isWanted)
            break;
    }
    const StationView* source = next ? SourceWithUnit(view, *next) : nullptr;
    return source ? std::optional(AtStation(source->name)) : std::nullopt;
}

/// The open prop that delivers one of the owed props, most urgent order first.
std::optional<PlayPress> WorkProp(const PlayView& view, const std::vector<OrderPlan>& plans) {
    for (const OrderPlan& plan : plans) {
        for (const std::string& prop : plan.props) {
            for (const StationView& station : view.stations) {
                if (station.role == StationRole::SetProp && station.item == prop &&
                    !IsQueued(view, station.name))
                    return AtStation(station.name);
            }
        }
    }
    return std::nullopt;
}

/// A carried product that no order will take, when the tray is full and an order waits
/// for something she could fetch.
std::optional<PlayPress> DropSurplus(const PlayView& view, const std::vector<OrderPlan>& plans,
                                     const Items& leftover) {
    if (int(view.carried.size()) < view.traySize)
        return std::nullopt;
    bool fetchable = std::any_of(plans.begin(), plans.end(), [&](const OrderPlan& plan) {
        return std::any_of(plan.unmet.begin(), plan.unmet.end(),
                           [&](const std::string& unit) { return Obtainable(view, unit); });
    });
    if (!fetchable)
        return std::nullopt;
    for (const std::string& item : leftover) {
        if (std::find(view.carried.begin(), view.carried.end(), item) != view.carried.end())
            return PlayPress{PlayPress::Kind::TraySlot, item};
    }
    return std::nullopt;
}

/// The press that fetches the next owed unit not yet on its way, most urgent order first.
std::optional<PlayPress> FetchOwed(const PlayView& view, const std::vector<OrderPlan>& plans) {
    Items pending = Pending(view);
    for (const OrderPlan& plan : plans) {
        for (const std::string& unit : plan.unmet) {
            if (Take(pending, unit))
                continue;  // on its way already
            if (auto press = FetchUnit(view, unit))
                return press;
        }
    }
    return std::nullopt;
}

/// With a full-tray goal: whether deliveries wait because the tray is not full yet.
bool HoldsDeliveries(const PlayView& view, const Items& future) {
    int full = std::min(view.objective.fullTray, view.traySize);
    return full > 0 && !view.objective.unloading && int(future.size()) < full;
}

/// While a full tray is being emptied: a carried product no order will take, which would
/// keep it from ever getting empty.
std::optional<PlayPress> DropStranded(const PlayView& view, const std::vector<OrderPlan>& plans,
                                      const Items& leftover) {
    bool deliverable =
        std::any_of(plans.begin(), plans.end(), [](const OrderPlan& plan) { return !plan.covered.empty(); });
    if (!view.objective.unloading || deliverable || !view.queued.empty())
        return std::nullopt;
    for (const std::string& item : leftover) {
        if (std::find(view.carried.begin(), view.carried.end(), item) != view.carried.end())
            return PlayPress{PlayPress::Kind::TraySlot, item};
    }
    return std::nullopt;
}

/// The brawling table, if a brawl runs.
const StationView* Brawling(const PlayView& view) {
    for (const StationView& station : view.stations) {
        if (station.role == StationRole::CalmHold || station.role == StationRole::CalmBurst)
            return &station;
    }
    return nullptr;
}

}  // namespace

std::optional<PlayPress> ChoosePress(const PlayView& view) {
    if (!view.taps.empty())
        return PlayPress{PlayPress::Kind::Tap, view.taps.front()};
    const StationView* brawl = Brawling(view);
    // Held down, a brawl stays calm only while she asks for nothing else.
    if (brawl && brawl->role == StationRole::CalmHold && IsQueued(view, brawl->name))
        return std::nullopt;
    if (view.queued.size() >= kMaxQueuedRequests)
        return std::nullopt;
    // A lost brawl loses the day; the game drops a tap queued behind the next one.
    if (brawl)
        return AtStation(brawl->name);
    // A press stops a waiting station's clock at once, wherever she is.
    for (const StationView& station : view.stations) {
        if (station.role == StationRole::Answer && !IsQueued(view, station.name))
            return AtStation(station.name);
    }

    Items assembly = Assembly(view);
    bool midway = !assembly.empty() && !IsCompound(view, Joined(assembly));

    Items future = view.carried;
    for (const QueuedView& request : view.queued) {
        if (request.role == StationRole::Source && !IsPart(view, request.item))
            future.push_back(request.item);
    }
    if (!assembly.empty() && !midway)
        future.push_back(Joined(assembly));
    // A full tray being emptied takes nothing more until it is empty.
    int room = view.objective.unloading ? 0 : view.traySize - int(future.size());
    std::vector<OrderPlan> plans = PlanOrders(view, future);
    std::optional<PlayPress> fetch = room > 0 ? FetchOwed(view, plans) : std::nullopt;
    // Deliveries wait for a full tray only while there is more to fetch toward it: a customer
    // kept waiting holds up the next one's order.
    bool holding = fetch && HoldsDeliveries(view, future);
    auto mayDeliver = [&](const OrderPlan& plan) {
        return !holding || plan.order->patience <= kUrgentPatience;
    };

    // Any other errand would make her give up the product she is putting together.
    if (midway && Continues(view, assembly)) {
        Items wanted;
        for (const OrderPlan& plan : plans)
            wanted.insert(wanted.end(), plan.unmet.begin(), plan.unmet.end());
        return NextPart(view, assembly, wanted);
    }

    for (const OrderPlan& plan : plans) {
        if (!plan.deliveryQueued && plan.unmet.empty() && !plan.covered.empty() && mayDeliver(plan))
            return AtStation(plan.order->station);
    }
    // A courier waits only so long.
    for (const std::string& courier : view.couriers) {
        if (!IsQueued(view, courier))
            return AtStation(courier);
    }
    // The set stands still until she calls its next step; one photo serves every customer waiting.
    if (const StationView* set = FirstWithRole(view, StationRole::Direct); set && !IsQueued(view, set->name))
        return AtStation(set->name);
    if (view.photoRequests > 0 && !IsRoleQueued(view, StationRole::Photo)) {
        if (const StationView* camera = FirstWithRole(view, StationRole::Photo))
            return AtStation(camera->name);
    }
    if (auto prop = WorkProp(view, plans))
        return prop;
    if (view.payers > 0 && !IsRoleQueued(view, StationRole::Register)) {
        if (const StationView* cash = FirstWithRole(view, StationRole::Register))
            return AtStation(cash->name);
    }
    for (const StationView& station : view.stations) {
        if (station.role == StationRole::Cleaning && !IsQueued(view, station.name))
            return AtStation(station.name);
    }
    for (const StationView& station : view.stations) {
        if (station.role == StationRole::Tend && !IsQueued(view, station.name))
            return AtStation(station.name);
    }
    if (fetch)
        return fetch;
    for (const OrderPlan& plan : plans) {
        if (plan.deliveryQueued || plan.covered.empty() || !mayDeliver(plan))
            continue;
        bool stuck = std::any_of(plan.unmet.begin(), plan.unmet.end(),
                                 [&](const std::string& unit) { return !Obtainable(view, unit); });
        if (room <= 0 || stuck)
            return AtStation(plan.order->station);
    }
    if (auto drop = DropSurplus(view, plans, future))
        return drop;
    if (auto drop = DropStranded(view, plans, future))
        return drop;
    for (const StationView& station : view.stations) {
        if (station.role == StationRole::Chore && !IsQueued(view, station.name))
            return AtStation(station.name);
    }
    return std::nullopt;
}

}  // namespace nk::drive
