#pragma once

#include "engine/scene/Guard.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace nk {

using SubscriptionId = uint64_t;

/// A multicast event. Listeners are called in the order they subscribed, over a
/// snapshot taken when the raise begins: a listener added during a raise is first
/// called by the next one, and a listener removed (or whose owner died) during a
/// raise is not called after that. A subscription names its owner and ends with it.
/// A throwing listener is logged and the raise goes on.
///
/// The same method may be subscribed twice for one owner; each unsubscription by
/// method removes one of them, the earliest.
template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Calls `callback` on each raise while `owner` lives. A null owner means "as long as the event exists".
    SubscriptionId Subscribe(const Entity* owner, Callback callback) {
        return Add(owner, {}, std::move(callback));
    }

    /// Subscribes a method of `owner`. Unsubscribe(owner, method) removes it again.
    template <typename T, typename Method>
    requires std::is_member_function_pointer_v<Method> SubscriptionId Subscribe(T* owner, Method method) {
        Ref<T> ref(owner);
        return Add(owner, MethodKey(method), [ref, method](Args... args) {
            if (T* target = ref.Get())
                (target->*method)(args...);
        });
    }

    void Unsubscribe(SubscriptionId id) {
        for (auto& entry : _entries) {
            if (entry.id == id)
                entry.removed = true;
        }
        Compact();
    }

    /// Removes the earliest live subscription of this owner's method.
    template <typename T, typename Method>
    requires std::is_member_function_pointer_v<Method>
    void Unsubscribe(T* owner, Method method) {
        std::string key = MethodKey(method);
        for (auto& entry : _entries) {
            if (!entry.removed && entry.owner == owner->GetHandle() && entry.key == key) {
                entry.removed = true;
                break;
            }
        }
        Compact();
    }

    void UnsubscribeAll(const Entity* owner) {
        for (auto& entry : _entries) {
            if (entry.owner == owner->GetHandle())
                entry.removed = true;
        }
        Compact();
    }

    void Raise(Args... args) {
        ++_raising;
        size_t count = _entries.size();
        // Entries are appended only, and erased only when no raise is running,
        // so the first `count` entries are the snapshot.
        for (size_t i = 0; i < count; ++i) {
            if (!IsLive(_entries[i]))
                continue;
            Callback callback = _entries[i].callback;  // the entry may move while it runs
            Guarded("event listener", [&] { callback(args...); });
        }
        --_raising;
        Compact();
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& entry : _entries)
            n += IsLive(entry) ? 1 : 0;
        return n;
    }

    void Clear() {
        for (auto& entry : _entries)
            entry.removed = true;
        Compact();
    }

private:
    struct Entry {
        SubscriptionId id;
        Handle owner;
        bool owned;
        std::string key;
        Callback callback;
        bool removed = false;
    };

    // A method is known by the bytes of its pointer and the pointer's type.
    template <typename Method>
    static std::string MethodKey(Method method) {
        std::string key(typeid(Method).name());
        key.append(reinterpret_cast<const char*>(&method), sizeof(method));
        return key;
    }

    SubscriptionId Add(const Entity* owner, std::string key, Callback callback) {
        SubscriptionId id = ++_nextId;
        _entries.push_back({id, owner ? owner->GetHandle() : Handle{}, owner != nullptr, std::move(key),
                            std::move(callback)});
        return id;
    }

    static bool IsLive(const Entry& entry) {
        return !entry.removed && (!entry.owned || HandleTable::Lookup(entry.owner) != nullptr);
    }

    void Compact() {
        if (_raising > 0)
            return;
        std::erase_if(_entries, [](const Entry& entry) { return !IsLive(entry); });
    }

    std::vector<Entry> _entries;
    SubscriptionId _nextId = 0;
    int _raising = 0;
};

}  // namespace nk
