#pragma once

#include "framework/startup/TMStatics.h"

#include <optional>
#include <string_view>

namespace nk {

namespace PlayerProfileNS {
struct Level;
}

/// The decisions of the level maps, kept apart from the scene so that they can be
/// checked on their own: which level opens, which counts as done, which story part a
/// level starts with, and where a dragged map settles.
namespace maprules {

/// The chapter number of a level id: the whole number before the first "_"; 0 when none.
int ChapterOf(std::string_view levelName);
/// The level number within the chapter: the whole number after the first "_"; 0 when none.
int LevelNumberOf(std::string_view levelName);
/// Challenge levels are 11 and above of a chapter, 13 and above in chapter 7 and while
/// the bonus content is open (the level's own rule).
bool IsChallenge(std::string_view levelName);
/// A regular level is done with a star; a challenge needs its diamond as well.
bool IsCompleted(const PlayerProfileNS::Level& record, bool challenge);
/// Levels above 10 start straight into play; the others with their story.
TimelineType TimelineFor(std::string_view levelName);

/// What the unlock rule makes of one button.
enum class Unlock { Open, Locked, New };

/// What the rule needs to know about a button and the level its rule names.
struct UnlockFacts {
    /// The button's "#unlockedby" text.
    std::string_view rule;
    /// The button is open whatever its unlocking level did.
    bool defaultState = false;
    /// The named level has a button on the map.
    bool unlockerExists = false;
    bool unlockerOpen = false;
    bool unlockerCompleted = false;
    /// The named level is the one the profile finished last...
    bool unlockerIsLastLevel = false;
    /// ...and the map has already shown what that brought.
    bool wasLastLevelAnimated = true;
};

/// Empty rule: open. "locked" in any letter case: locked. A level id: new when that
/// level was finished last and its rewards are still to be shown (it pops in later),
/// else open when that level is open and done or the button opens by default, else locked.
Unlock Decide(const UnlockFacts& facts);

/// One frame of the chapter map's drag watch.
struct SwipeFacts {
    /// The chapter the map rests on, 1 to `chapters`.
    int current = 1;
    /// The highest chapter the map may rest on.
    int chapters = 6;
    /// Distance from the resting point to the current, previous and next chapter's
    /// marker; nothing for a chapter that does not exist.
    float toCurrent = 0;
    std::optional<float> toPrevious;
    std::optional<float> toNext;
    /// Map units per second the content moved this frame.
    float speed = 0;
    /// Seconds of this frame.
    float frameTime = 0;
    /// Seconds the drag has been slow so far.
    float slowFor = 0;
    float minVelocity = 3000;
};

struct SwipeStep {
    /// The chapter to snap to, when the map is to move.
    std::optional<int> snapTo;
    /// The new count of slow seconds.
    float slowFor = 0;
};

/// A marker moved nearer to the resting point than the current one snaps the map to
/// that chapter; a slow drag (below a tenth of the least snapping speed) that leaves the
/// current marker more than 20 units away settles back after 0.05 s.
SwipeStep Swipe(const SwipeFacts& facts);

/// The snapping speed: `velocity` held within the bounds.
float SnapSpeed(float velocity, float minVelocity, float maxVelocity);

}  // namespace maprules
}  // namespace nk
