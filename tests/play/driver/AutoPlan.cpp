#include "AutoPlan.h"

#include <algorithm>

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
    bool deliveryQueued = false;
};

/// Shares the future tray out among the orders, most urgent first; orders with a
/// delivery on its way take their share before the others.
std::vector<OrderPlan> PlanOrders(const PlayView& view, Items& future) {
    std::vector<const OrderView*> byUrgency;
    for (const OrderView& order : view.orders)
        byUrgency.push_back(&order);
    std::stable_sort(byUrgency.begin(), byUrgency.end(),
                     [](const OrderView* a, const OrderView* b) { return a->patience < b->patience; });
    std::vector<OrderPlan> plans;
    for (const OrderView* order : byUrgency)
        plans.push_back({order, {}, {}, IsQueued(view, order->station)});
    std::stable_partition(plans.begin(), plans.end(),
                          [](const OrderPlan& plan) { return plan.deliveryQueued; });
    for (OrderPlan& plan : plans) {
        for (const std::string& unit : plan.order->owed)
            (Take(future, unit) ? plan.covered : plan.unmet).push_back(unit);
    }
    return plans;
}

PlayPress AtStation(const std::string& name) {
    return {PlayPress::Kind::Station, name};
}

/// A press that brings an owed unit nearer: its source, or the restocker of its empty stock.
std::optional<PlayPress> FetchUnit(const PlayView& view, const std::string& unit) {
    if (const StationView* source = SourceWithUnit(view, unit))
        return AtStation(source->name);
    const StationView* restocker = RestockerFor(view, unit);
    if (restocker && !IsQueued(view, restocker->name))
        return AtStation(restocker->name);
    return std::nullopt;
}

bool Obtainable(const PlayView& view, const std::string& unit) {
    return SourceWithUnit(view, unit) || RestockerFor(view, unit);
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

}  // namespace

std::optional<PlayPress> ChoosePress(const PlayView& view) {
    if (view.queued.size() >= kMaxQueuedRequests)
        return std::nullopt;

    Items future = view.carried;
    for (const QueuedView& request : view.queued) {
        if (request.role == StationRole::Source)
            future.push_back(request.item);
    }
    int room = view.traySize - int(future.size());
    std::vector<OrderPlan> plans = PlanOrders(view, future);

    for (const OrderPlan& plan : plans) {
        if (!plan.deliveryQueued && plan.unmet.empty() && !plan.covered.empty())
            return AtStation(plan.order->station);
    }
    if (view.payers > 0 && !IsRoleQueued(view, StationRole::Register)) {
        if (const StationView* cash = FirstWithRole(view, StationRole::Register))
            return AtStation(cash->name);
    }
    for (const StationView& station : view.stations) {
        if (station.role == StationRole::Cleaning && !IsQueued(view, station.name))
            return AtStation(station.name);
    }
    if (room > 0) {
        for (const OrderPlan& plan : plans) {
            for (const std::string& unit : plan.unmet) {
                if (auto press = FetchUnit(view, unit))
                    return press;
            }
        }
    }
    for (const OrderPlan& plan : plans) {
        if (plan.deliveryQueued || plan.covered.empty())
            continue;
        bool stuck = std::any_of(plan.unmet.begin(), plan.unmet.end(),
                                 [&](const std::string& unit) { return !Obtainable(view, unit); });
        if (room <= 0 || stuck)
            return AtStation(plan.order->station);
    }
    return DropSurplus(view, plans, future);
}

}  // namespace nk::drive
