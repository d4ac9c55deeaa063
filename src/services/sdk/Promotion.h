#pragma once

#include <cstdint>
#include <functional>
#include <string>

/// The game's side of the maker's SDK, a native library ("orvantasdk") loaded at run
/// time. Only what the game sends through it so far lives here: level descriptors and
/// promotion moments.
namespace nk::ovsdk {

enum class LevelType : int32_t { kLevelStory = 0, kLevelBonus = 1, kLevelChallenge = 2, kLevelUnknown = 3 };

/// A level as the SDK names it: chapter, number and kind.
class Level {
public:
    Level(uint32_t chapter, uint32_t number, LevelType type)
        : _chapter(chapter), _number(number), _type(type) {}

    uint32_t chapter() const { return _chapter; }
    uint32_t number() const { return _number; }
    LevelType type() const { return _type; }
    /// "2_3_story", "50_50_bonus"; the kind is empty for an unknown one ("0_0_").
    std::string ToString() const;

private:
    uint32_t _chapter;
    uint32_t _number;
    LevelType _type;
};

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
/// first use; when the library or the table's entry is missing, that use raises
/// std::runtime_error, and every later one raises the module's start-up error carrying
/// the first. Main thread only.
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
    /// `errorCode` goes to the library and back.
    static bool enforce(const PromotionEvent& event, ClosedCallbackDelegate closed, int32_t& errorCode);

    /// Uses `functions` in place of the library's table: for builds that link the SDK in,
    /// and for tests that stand in for it.
    static void UseFunctions(const CPromotionFuncs& functions);

private:
    static const CPromotionFuncs& Functions();
    static void ForwardClosed(void* parameter);
};

}  // namespace nk::ovsdk
