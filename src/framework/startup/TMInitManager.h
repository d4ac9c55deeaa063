#pragma once

#include "framework/core/BaseSheetManager.h"
#include "framework/core/Sheet.h"
#include "framework/startup/TMStatics.h"

#include <string>

namespace nk {

/// The start-up manager of the scene "Init". When it is created it brings the game's
/// managers up in a fixed order and starts the menu music a second later; afterwards
/// it loads the chosen level beside the start-up scene and removes it again. Its static
/// fields hold what must outlive scene changes: the level and chapter scene to play,
/// the timeline to start with, shop or play mode and the menu scene's name.
///
/// It reads no workbook of its own; the level list comes from the balance workbook.
/// Unlike other managers its object is not kept across scene loads: it lives as long
/// as the scene "Init", which stays loaded for the whole run.
class TMInitManager : public BaseSheetManager<TMInitManager> {
public:
    /// Scaled seconds between start-up and the menu music.
    static constexpr double kMenuMusicDelay = 1;
    static constexpr const char* kMenuMusic = "Menu";

    /// Id of the level to play, such as "1_3".
    static inline std::string currentLevel;
    /// The current level's chapter scene, such as "01_louisiana_studio"; "" when none is loaded.
    static inline std::string currentScene;
    static inline TimelineType choosenTimeline = TimelineType::Intro;
    /// The current level's rule revision; levels treat values above 1 as the newer rules.
    static inline int codeRev = 0;
    /// The next level opens in the pre-level shop rather than on its timeline.
    static inline bool isShopModeActivated = false;
    /// The shop belongs to the level information step of the menus.
    static inline bool isShopInMenuMode = true;
    /// The HUD shows its shop controls.
    static inline bool showShopHUD = false;
    static inline bool isCutsceneActive = false;
    /// The menu scene unloaded when a level loads.
    static inline std::string GUI_SCENE_NAME = "GUI";

    /// The balance workbook's "Scene" table: level id to chapter scene and rule revision.
    Sheet sceneSheet;

    /// Names the (unused) workbook, initialises the balance workbook and takes its
    /// "Scene" table. Running it again reloads nothing.
    void Init() override;

    /// Loads the level `currentLevel` names: its chapter scene beside the loaded ones,
    /// then the HUD, and unloads the menu scenes. Does nothing while that scene's root
    /// object exists. Logs an error and loads nothing when the level list is missing or
    /// does not know the level.
    virtual void InitLevel();
    /// Destroys the level's characters, unloads its locations, the level, its HUD and the
    /// scene "GameUI", destroys the level's managers and clears `currentScene`. Does nothing without a level
    /// controller object or a current scene.
    virtual void RemoveCurrentLevel();

    static void ActivateShopMode() { isShopModeActivated = true; }
    static void ActivatePlayMode() { isShopModeActivated = false; }

protected:
    /// The start-up: each step that fails is logged and the next one still runs.
    void OnCreate() override;
};

}  // namespace nk
