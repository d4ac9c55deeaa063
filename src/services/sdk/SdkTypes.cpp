/*
 * Builds a level's text name from its chapter, number and kind, joined by underscores.
 */
#include "services/sdk/SdkTypes.h"

namespace nk::ovsdk {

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
        // Unknown and out-of-range values keep the empty kind set above.
        default:
            break;
    }
    return std::to_string(_chapter) + "_" + std::to_string(_number) + "_" + kind;
}

}  // namespace nk::ovsdk
