#include "services/sdk/Promotion.h"

#include <dlfcn.h>

#include <optional>
#include <stdexcept>
#include <utility>

namespace nk::ovsdk {
namespace {

constexpr const char* kLibraryFile = "liborvantasdk.so";

std::optional<Promotion::CPromotionFuncs> promotionFuncs;
std::string promotionFailure;  // why fetching the table failed, once it has
Promotion::ClosedCallbackDelegate externalClosedCallback;

/// The library's exported entry `name`. Throws std::runtime_error when the library or
/// the entry can't be found; a later call tries again.
void* NativeEntry(const char* name) {
    static void* library = nullptr;
    if (!library)
        library = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    void* entry = library ? dlsym(library, name) : nullptr;
    if (!entry)
        throw std::runtime_error("Unable to find the SDK's entry '" + std::string(name) + "' in " +
                                 kLibraryFile);
    return entry;
}

}  // namespace

std::string Level::ToString() const {
    const char* kind = "";
    switch (_type) {
        case LevelType::kLevelStory:
            kind = "story";
            break;
        case LevelType::kLevelBonus:
            kind = "bonus";
            break;
        case LevelType::kLevelChallenge:
            kind = "challenge";
            break;
        default:
            break;
    }
    return std::to_string(_chapter) + "_" + std::to_string(_number) + "_" + kind;
}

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
    if (promotionFuncs)
        return *promotionFuncs;
    if (!promotionFailure.empty())
        throw std::runtime_error("The SDK's promotion module could not start: " + promotionFailure);
    try {
        using TableEntry = const CPromotionFuncs* (*)();
        auto entry = reinterpret_cast<TableEntry>(NativeEntry("Promotion_Functions"));
        const CPromotionFuncs* table = entry();
        if (!table)
            throw std::runtime_error("the SDK handed out no promotion functions");
        promotionFuncs = *table;
        externalClosedCallback = nullptr;
    } catch (const std::exception& error) {
        promotionFailure = error.what();
        throw;
    }
    return *promotionFuncs;
}

void Promotion::UseFunctions(const CPromotionFuncs& functions) {
    promotionFuncs = functions;
    externalClosedCallback = nullptr;
}

void Promotion::initialize() {
    Functions().initialize();
}

bool Promotion::enforce(const PromotionEvent& event) {
    int32_t errorCode = -1;
    return enforce(event, nullptr, errorCode);
}

bool Promotion::enforce(const PromotionEvent& event, ClosedCallbackDelegate closed) {
    int32_t errorCode = -1;
    return enforce(event, std::move(closed), errorCode);
}

bool Promotion::enforce(const PromotionEvent& event, ClosedCallbackDelegate closed, int32_t& errorCode) {
    const CPromotionFuncs& functions = Functions();
    CPromotionEvent record{event.level().chapter(), event.level().number(), int32_t(event.level().type()),
                           int32_t(event.type()), int32_t(event.status())};
    externalClosedCallback = std::move(closed);
    return functions.enforce(&record, &Promotion::ForwardClosed, nullptr, &errorCode);
}

void Promotion::ForwardClosed(void*) {
    ClosedCallbackDelegate closed = std::exchange(externalClosedCallback, nullptr);
    if (closed)
        closed();
}

}  // namespace nk::ovsdk
