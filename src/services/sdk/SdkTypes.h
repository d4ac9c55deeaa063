#pragma once

#include <cstdint>
#include <string>

namespace nk::ovsdk {

// The values of these enumerations are what the native side receives.

enum class LevelType : int32_t { kLevelStory = 0, kLevelBonus = 1, kLevelChallenge = 2, kLevelUnknown = 3 };
enum class LevelMoment : int32_t { kLevelBefore = 0, kLevelAfter = 1 };
enum class LevelDifficulty : int32_t { kLevelEasy = 0, kLevelMedium = 1, kLevelHard = 2 };
enum class LogLevel : int32_t {
    kLogLevelNone = 0,
    kLogLevelFatal = 1,
    kLogLevelError = 2,
    kLogLevelWarn = 3,
    kLogLevelInfo = 4,
    kLogLevelDebug = 5,
    kLogLevelAll = 6
};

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

}  // namespace nk::ovsdk
