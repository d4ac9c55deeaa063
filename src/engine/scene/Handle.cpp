/*
 * Hands out slots for live entities in one shared table and tells stale handles from current ones
 * by comparing generations.
 */
#include "engine/scene/Handle.h"

#include <vector>

namespace nk {
namespace {

struct Slot {
    // Starting at 1 keeps a used slot's first handle apart from the default generation 0.
    Entity* entity = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{1};  // slot 0 stays unused
    std::vector<uint32_t> free;
    size_t live = 0;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

Handle HandleTable::Register(Entity* entity) {
    Table& table = TheTable();
    uint32_t slot;
    if (!table.free.empty()) {
        slot = table.free.back();
        table.free.pop_back();
    } else {
        slot = uint32_t(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[slot].entity = entity;
    ++table.live;
    return {slot, table.slots[slot].generation};
}

// Raising the generation outdates old handles: after {5, 1} is killed, the slot's next entity gets
// {5, 2}. A second Kill with the same handle finds a mismatch and returns, so the slot is not put
// on the free list twice.
void HandleTable::Kill(Handle handle) {
    Table& table = TheTable();
    if (handle.slot == 0 || handle.slot >= table.slots.size())
        return;
    Slot& slot = table.slots[handle.slot];
    if (slot.generation != handle.generation)
        return;
    slot.entity = nullptr;
    ++slot.generation;
    --table.live;
    table.free.push_back(handle.slot);
}

Entity* HandleTable::Lookup(Handle handle) {
    Table& table = TheTable();
    if (handle.slot == 0 || handle.slot >= table.slots.size())
        return nullptr;
    const Slot& slot = table.slots[handle.slot];
    return slot.generation == handle.generation ? slot.entity : nullptr;
}

size_t HandleTable::LiveCount() {
    return TheTable().live;
}

}  // namespace nk
