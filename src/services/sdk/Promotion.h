#pragma once

#include "services/sdk/SdkTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nk::ovsdk {

/// A moment at which the SDK may show a promotion.
class PromotionEvent {
public:
    enum class PromotionEventType : int32_t {
        kGameEndPreCredits = 0,
        kGameEndPostCredits = 1,
        kEndOfLevel = 3,
        kMainMenu = 4,
        kMapScene = 5
    };
    enum class LevelStatus : int32_t { kLevelWon = 0, kLevelLost = 1, kLevelUnknown = 2 };

    /// A moment without a level: level 0_0 of unknown kind, status unknown.
    explicit PromotionEvent(PromotionEventType type);
    PromotionEvent(PromotionEventType type, LevelStatus status, Level level);

    static PromotionEvent GameEndPreCredits() {
        return PromotionEvent(PromotionEventType::kGameEndPreCredits);
    }
    static PromotionEvent GameEndPostCredits() {
        return PromotionEvent(PromotionEventType::kGameEndPostCredits);
    }
    static PromotionEvent LevelEndWon(Level level);
    static PromotionEvent LevelEndLost(Level level);
    static PromotionEvent MainMenu() { return PromotionEvent(PromotionEventType::kMainMenu); }
    static PromotionEvent MapScene() { return PromotionEvent(PromotionEventType::kMapScene); }

    PromotionEventType type() const { return _type; }
    const Level& level() const { return _level; }
    LevelStatus status() const { return _status; }

private:
    PromotionEventType _type;
    Level _level;
    LevelStatus _status;
};

/// The SDK's promotion module. Its functions come from the library's table, fetched on
/// first use; a missing library raises NotSupportedError out of every call (see
/// FunctionTable). Main thread only.
class Promotion {
public:
    /// A promotion moment as the library reads it: 20 bytes, in the platform's byte order.
    struct CPromotionEvent {
        uint32_t levelChapter;
        uint32_t levelNumber;
        int32_t levelType;
        int32_t type;
        int32_t status;
    };
    static_assert(sizeof(CPromotionEvent) == 20);

    using CClosedCallbackDelegate = void (*)(void* parameter);
    /// The library's table of promotion functions, in its slot order.
    struct CPromotionFuncs {
        void (*initialize)();
        bool (*enforce)(const CPromotionEvent* event, CClosedCallbackDelegate closed, void* parameter,
                        int32_t* errorCode);
    };
    /// Called once when the promotion the SDK showed for a moment closes.
    using ClosedCallbackDelegate = std::function<void()>;

    static void initialize();
    /// Asks the SDK to show what it chooses for the moment; true when it says it will.
    static bool enforce(const PromotionEvent& event);
    static bool enforce(const PromotionEvent& event, ClosedCallbackDelegate closed);
    /// Copies the moment into the library's record and keeps `closed` until the library
    /// calls back or the next moment replaces it. `errorCode` goes to the library and back.
    static bool enforce(const PromotionEvent& event, ClosedCallbackDelegate closed, int32_t& errorCode);

    /// For the game's buttons: enforce(event) through CallOrLog, so a failure is logged
    /// naming `what` instead of raised.
    static void EnforceOrLog(const PromotionEvent& event, std::string_view what);

private:
    static const CPromotionFuncs& Functions();
    static void ForwardClosed(void* parameter) noexcept;
};

}  // namespace nk::ovsdk
