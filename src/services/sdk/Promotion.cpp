/*
 * Tells the SDK about moments at which it may show a promotion. Each enforce overload ends in the
 * last one, which fills a flat record, stores the closed callback and calls the library. The
 * library later calls ForwardClosed, which runs the stored callback. There is a single callback
 * slot, so only the latest moment's callback is kept.
 */
#include "services/sdk/Promotion.h"

#include "engine/scene/Guard.h"
#include "services/sdk/NativeLibrary.h"

#include <utility>

namespace nk::ovsdk {
namespace {

Promotion::ClosedCallbackDelegate externalClosedCallback;

}  // namespace

PromotionEvent::PromotionEvent(PromotionEventType type)
    : _type(type), _level(0, 0, LevelType::kLevelUnknown), _status(LevelStatus::kLevelUnknown) {}

PromotionEvent::PromotionEvent(PromotionEventType type, LevelStatus status, Level level)
    : _type(type), _level(level), _status(status) {}

PromotionEvent PromotionEvent::LevelEndWon(Level level) {
    return PromotionEvent(PromotionEventType::kEndOfLevel, LevelStatus::kLevelWon, level);
}

PromotionEvent PromotionEvent::LevelEndLost(Level level) {
    return PromotionEvent(PromotionEventType::kEndOfLevel, LevelStatus::kLevelLost, level);
}

const Promotion::CPromotionFuncs& Promotion::Functions() {
    static FunctionTable<CPromotionFuncs> table("Promotion_Functions", "promotion module");
    // A fresh fetch, the first or one after SetFile, drops a callback left from before it.
    return table.Get([] { externalClosedCallback = nullptr; });
}

void Promotion::initialize() {
    Functions().initialize();
}

bool Promotion::enforce(const PromotionEvent& event) {
    // A starting value for the library to overwrite; this overload discards it.
    int32_t errorCode = -1;
    return enforce(event, nullptr, errorCode);
}

bool Promotion::enforce(const PromotionEvent& event, ClosedCallbackDelegate closed) {
    int32_t errorCode = -1;
    return enforce(event, std::move(closed), errorCode);
}

bool Promotion::enforce(const PromotionEvent& event, ClosedCallbackDelegate closed, int32_t& errorCode) {
    // Must come before the callback is stored, because a fetch empties the slot.
    const CPromotionFuncs& functions = Functions();
    // Chapter 2, number 5, won, gives 2, 5, the level's type, 3 (kEndOfLevel) and 0 (kLevelWon).
    CPromotionEvent record{event.level().chapter(), event.level().number(), int32_t(event.level().type()),
                           int32_t(event.type()), int32_t(event.status())};
    // An empty `closed` also replaces, and so drops, a callback still waiting.
    externalClosedCallback = std::move(closed);
    return functions.enforce(&record, &Promotion::ForwardClosed, nullptr, &errorCode);
}

void Promotion::EnforceOrLog(const PromotionEvent& event, std::string_view what) {
    CallOrLog(what, [&] { enforce(event); });
}

// The slot is emptied before the callback runs, so a callback that calls enforce again can store a
// new one without losing it.
void Promotion::ForwardClosed(void*) noexcept {
    // The library calls this; nothing may unwind into it.
    ClosedCallbackDelegate closed = std::exchange(externalClosedCallback, nullptr);
    if (closed)
        Guarded("the SDK's closed promotion", closed);
}

}  // namespace nk::ovsdk
