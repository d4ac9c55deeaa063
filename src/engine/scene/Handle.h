#pragma once

#include "engine/base/Error.h"

#include <cstdint>
#include <type_traits>

namespace nk {

/// A slot in the handle table plus the generation it had when the handle was made.
/// Slot 0 is never used, so a default handle is null.
struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return slot != 0; }
    bool operator==(const Handle&) const = default;
};

class Entity;

/// Maps handles to live entities. A handle resolves only while its entity is alive:
/// once the entity is destroyed its slot's generation moves on and every old handle
/// reads as null, even after the memory has been reused. Main thread only.
class HandleTable {
public:
    static Handle Register(Entity* entity);
    /// Makes every handle of the slot read as null. The slot is reused later.
    static void Kill(Handle handle);
    static Entity* Lookup(Handle handle);
    static size_t LiveCount();
};

/// The base of everything a Ref can point to: scene objects and components.
/// An entity gets its handle on construction and loses it when it is destroyed
/// (which may come long before its memory is freed).
class Entity {
public:
    Entity() : _handle(HandleTable::Register(this)) {}
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() { HandleTable::Kill(_handle); }

    Handle GetHandle() const { return _handle; }
    /// False from the moment the entity is destroyed, whether at once or at the frame's end.
    bool IsAlive() const { return HandleTable::Lookup(_handle) == this; }

protected:
    void KillHandle() { HandleTable::Kill(_handle); }

private:
    Handle _handle;
};

/// A reference that may outlive its target. It tests false once the target has been
/// destroyed, and `->` on a dead one throws DeadReferenceError; `Get()` returns null
/// instead. Copying is cheap. Keep a Ref, never a raw pointer, across calls.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _handle(target ? target->GetHandle() : Handle{}) {}
    Ref(T& target) : _handle(target.GetHandle()) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : _handle(other.GetHandle()) {}

    /// The target, or null when there is none or it is gone.
    T* Get() const {
        static_assert(std::is_base_of_v<Entity, T>, "Ref points to scene objects and components");
        return static_cast<T*>(HandleTable::Lookup(_handle));
    }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    Handle GetHandle() const { return _handle; }
    bool operator==(const Ref& other) const { return _handle == other._handle; }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { _handle = {}; }

private:
    T& Checked() const {
        T* target = Get();
        if (!target)
            throw DeadReferenceError("use of a destroyed or empty reference");
        return *target;
    }

    Handle _handle;
};

/// A Ref to a derived class, or null when the target is of another class.
template <typename To, typename From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace nk
