#pragma once

#include "ui/menus/BaseUIManager.h"

#include <string>
#include <vector>

namespace nk {

/// The game's menu manager. It finds a state's screen through its menu-to-scene list:
/// the screen's scene is loaded beside the others when needed, and the screen is
/// taken from that scene's linker. At start it hides the screens and sends the
/// machine its first event: "OnSkip" when the current profile has watched the intro,
/// "OnComplete" otherwise. A start-up restarted by a menu scene opened on its own
/// first moves the machine to the state `TMStatics::menuStart` names.
class TMUIManager : public BaseUIManager {
public:
    /// One entry of the menu-to-scene list: the screen `menuName` lives in `sceneName`.
    struct MenuSceneIndexer {
        std::string menuName;
        std::string sceneName;

        static void Describe(Schema<MenuSceneIndexer>& schema);
    };

    static constexpr const char* kTitleFace = "MM";

    std::vector<MenuSceneIndexer> dictionary;
    /// Which face of the title and map screen is current: "MM" the title, "LM" the map.
    std::string currentLMState = kTitleFace;
    /// The next retry of the level skips the shop.
    bool isTryAgainNoShop = false;
    /// A quit request has been routed; the next one goes through.
    bool exitState = false;

    /// The manager held by the menu manager's slot, as the game's: the live one, else
    /// a new object "TMUIManager" carrying one. Null when the slot holds a manager of
    /// another class, or when there is no world.
    static TMUIManager* Instance();

    /// Enables the screen of state `name`: takes its scene from the menu-to-scene list,
    /// then, once that scene is loaded (it is loaded first when needed), activates the
    /// screen found in the scene's linker, records it as the current screen and starts
    /// it, also when it is already shown.
    ///
    /// Throws std::invalid_argument when the list has no entry for the screen. A
    /// missing linker or screen is raised inside the scene loader's action, which
    /// logs it; no screen is enabled then.
    void EnableMenu(const std::string& name) override;

    /// The quit routing: lets the quit through when `exitState` is set; otherwise
    /// cancels it, sets `exitState` and turns it into the back action of the machine's
    /// state: "LevelMenu" and "LevelInfo" their screen's exit action, "StateInGame"
    /// the pause ("OnPauseBtn", as the level's own pause), "StateInLevelEdit" its
    /// screen's exit action; any other state only arms the flag.
    void OnQuitRequested(QuitRequest& request) override;

    static void Describe(Schema<TMUIManager>& schema);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Resolve(const std::string& menuName, const std::string& sceneName);
};

}  // namespace nk
