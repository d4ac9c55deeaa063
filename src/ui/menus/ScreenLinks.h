#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "ui/menus/BaseMenu.h"

#include <string>

namespace nk {

// The screens hold no references to one another. What they must share goes through
// the static flags and events below, which belong to the screen classes: a screen that
// opens another sets the flag of the screen it opens before it sends the menu machine
// the event, and a screen that finishes something raises an event for whoever listens.
// They live for the whole run; no scene change resets them. Each "...Links" structure
// carries only what other screens reach; a screen's class derives from its structure,
// so PauseMenu::fromLevelMenu and PauseMenuLinks::fromLevelMenu are the same flag.

using SplashEvent = Event<>;
using IntroEvent = Event<>;
using PlayerProfileEvHanlder = Event<>;
using PlayerSelectNameEvHandler = Event<const std::string&>;
using PlayerSelectEvHandler = Event<>;
using AchievementMenuEvent = Event<>;
using TrophyMenuEvent = Event<>;

/// The pause window.
struct PauseMenuLinks {
    /// True: the window is the level map's menu; false: the pause of a level.
    static inline bool fromLevelMenu = false;
};

/// The settings window.
struct SettingsMenuLinks {
    /// Opened from a level's pause: the short form.
    static inline bool fromLevel = false;
};

/// The how-to-play pages.
struct HowToPlayLinks {
    /// Back returns to the game.
    static inline bool fromLevel = false;
};

/// The scrolling columns (how to play, credits).
struct ScrollingMenuLinks {
    /// Back returns to the game.
    static inline bool fromLevel = false;
};

/// The splash pictures.
struct SplashLinks {
    /// Once, when the last picture has faded out.
    static inline SplashEvent OnSplashEnd;
};

/// The intro story.
struct IntroLinks {
    /// Set when the intro ends; copied into the profile the new-profile dialog creates.
    static inline bool WasIntroWatched = false;
    /// True: the intro fades in over 2 s; false: it shows at once.
    static inline bool overlayAtStart = true;
    /// Raised when the intro exits, in this order.
    static inline IntroEvent OnIntroWatchedEvent;
    static inline IntroEvent OnIntroEndEvent;
};

/// Every overlay.
struct OverlayLinks {
    /// When an overlay has finished fading out.
    static inline Event<> HideCompleted;
};

/// The new-profile dialog.
struct PlayerProfileNewLinks {
    /// The dialog creates the very first profile, right after the intro.
    static inline bool fromIntro = false;
    /// A first profile was confirmed outside the intro's road.
    static inline PlayerProfileEvHanlder OnNewPlayer;
};

/// The profile list.
struct PlayerProfileMenuLinks {
    /// A profile was selected, with its name; empty text when the last one was deleted.
    static inline PlayerSelectNameEvHandler OnPlayerNameSelectEv;
    /// Right after OnPlayerNameSelectEv, and when the title or the map shows with a profile.
    static inline PlayerSelectEvHandler OnPlayerSelectEv;
};

/// A level's button on a map.
struct LevelButtonLinks {
    /// Presses are ignored while the level-information window is up.
    static inline bool isLevelButtonBlocked = false;
};

/// The title and level map screen.
struct LevelMenuLinks {
    static inline Event<> OnMainMenuEnter;
    static inline Event<> OnLevelMenuEnter;
};

/// The credits.
struct CreditsMenuLinks {
    /// The scrolling column has passed its end.
    static inline Event<> Finished;
};

/// The achievement room.
struct AchievementMenuLinks {
    static inline AchievementMenuEvent OnAchievementMenuOn;
    static inline AchievementMenuEvent OnAchievementMenuOff;
};

/// The trophy room.
struct TrophyMenuLinks {
    static inline TrophyMenuEvent OnTrophyMenuOn;
    static inline TrophyMenuEvent OnTrophyMenuOff;
};

/// The abstract base of the bonus maps. While the bonus content is open, level
/// buttons hand their presses to the open map's OnLevelBtn.
class CEMenu : public TMBaseMenu {
public:
    /// The map shows without its entrance, once, after a bonus level or a room.
    static inline bool fromLevel = false;

    /// The open bonus map, or null; set when one starts and cleared when it is left.
    static CEMenu* Instance() { return _instance.Get(); }
    static void SetInstance(CEMenu* menu) { _instance = Ref<CEMenu>(menu); }

    /// A level button of the map was pressed.
    virtual void OnLevelBtn(Object& levelButton) = 0;

private:
    static inline Ref<CEMenu> _instance;
};

}  // namespace nk
