/*
 * Brings the game's managers up when the start-up object is created, then swaps levels in and out
 * beside it. Init takes the level table from the balance workbook, InitLevel looks currentLevel up
 * in it and requests the scenes, and RemoveCurrentLevel undoes that. The static currentScene links
 * the two: loading sets it, removal clears it, and NelkaInitManager compares its parent's name
 * with it.
 */
#include "framework/startup/TMInitManager.h"

#include "actors/characters/Character.h"
#include "engine/base/Log.h"
#include "engine/scene/Guard.h"
#include "engine/scene/World.h"
#include "framework/language/LangManager.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/sound/SoundManager.h"
#include "framework/utils/Utils.h"
#include "level/core/TMLevel.h"
#include "profile/AchievementManager.h"
#include "profile/PlayerProfile.h"
#include "profile/TMPlayerData.h"
#include "ui/effects/AnimationManager.h"
#include "ui/menus/BaseUIManager.h"

#include <memory>

namespace nk {
namespace {

/// Objects of a level that go with it, when they exist.
constexpr const char* kLevelObjects[] = {"BugManager", "TMLevel", "ActionManager", "IconManager"};
constexpr const char* kLevelController = "TMLevel";
constexpr const char* kBonusScene = "CEUI";
constexpr const char* kGameUiScene = "GameUI";

}  // namespace

void TMInitManager::OnCreate() {
    // The factory is set before the next step calls PlayerProfile::Instance(), so that it is in
    // place when the profile is first used here.
    Guarded("TMInitManager: profile data factory", [] {
        PlayerProfile::SetPlayerProfileDataFactory(std::make_shared<TMPlayerData::TMPlayerDataFactory>());
    });
    Guarded("TMInitManager: sound manager", [this] {
        SoundManager* sound = SoundManager::Instance();
        PlayerProfile* profiles = PlayerProfile::Instance();
        if (!sound || !profiles)
            return;
        sound->Init();
        sound->GetObject().SetParent(&GetObject());
        sound->soundVolume = profiles->VolumeSound();
        sound->musicVolume = profiles->VolumeMusic();
    });
    Guarded("TMInitManager: language manager", [] {
        if (LangManager* language = LangManager::Instance())
            language->Init();
    });
    Guarded("TMInitManager: achievement manager", [] {
        if (AchievementManager* achievements = AchievementManager::Instance()) {
            achievements->Init();
            achievements->Initialize();
        }
    });
    Guarded("TMInitManager: balance workbook", [this] { Init(); });
    // The sound manager is looked up again after the delay with InstanceIfAny, so the music is
    // skipped if none exists by then.
    Utils::DelayedCall(this, kMenuMusicDelay, [] {
        if (SoundManager* sound = SoundManager::InstanceIfAny())
            sound->PlayMusic(kMenuMusic);
    });
}

void TMInitManager::Init() {
    BaseSheetManager::Init();
    BalanceSheet* balance = BalanceSheet::Instance();
    if (!balance)
        return;
    balance->Init();
    sceneSheet = balance->sceneSheet;
}

// The early return looks at the old currentScene, not at currentLevel. Choosing another level
// therefore has no effect while that scene's object exists; RemoveCurrentLevel has to run first.
void TMInitManager::InitLevel() {
    World& world = GetWorld();
    if (!currentScene.empty() && world.FindByName(currentScene))
        return;
    if (!sceneSheet) {
        Log::Error("SCENE SHEET!");
        return;
    }
    Sheet::Row row = sceneSheet.Get(currentLevel);
    if (!row || row["#scene"].empty()) {
        Log::Error("Level '{}' has no scene in the Scene table; nothing is loaded", currentLevel);
        return;
    }
    // Set before LoadLevel, because NelkaInitManager::OnCreate in the new scene compares its
    // parent's name with it to decide whether to wake the level's managers.
    currentScene = row["#scene"];
    codeRev = Utils::ToInt(row["#coderev"]);
    BaseSceneManager* scenes = BaseSceneManager::Instance();
    if (!scenes)
        return;
    scenes->LoadLevel(currentScene, true);
    scenes->LoadHUD();
    scenes->UnloadLevel(GUI_SCENE_NAME);
    scenes->UnloadLevel(kBonusScene);
}

void TMInitManager::RemoveCurrentLevel() {
    World& world = GetWorld();
    if (!world.FindByName(kLevelController) || currentScene.empty())
        return;
    BaseSceneManager* scenes = BaseSceneManager::Instance();
    if (!scenes)
        return;
    for (Character* character : world.FindAll<Character>())
        world.DestroyNow(character->GetObject());
    // The location names are held by the TMLevel, so they are read before the loop below destroys
    // its object.
    if (TMLevel* level = TMLevel::InstanceIfAny()) {
        for (const auto& [name, location] : level->locations)
            scenes->UnloadLevel(name);
    }
    scenes->UnloadLevel(currentScene);
    scenes->UnloadHUD();
    scenes->UnloadLevel(kGameUiScene);
    for (const char* name : kLevelObjects) {
        if (Object* object = world.FindByName(name))
            world.DestroyNow(*object);
    }
    if (AnimationManager* animations = AnimationManager::InstanceIfAny())
        animations->UnloadAnimations();
    // Cleared last, since the unloading above needs the name. The empty name also makes a second
    // call return at the top.
    currentScene.clear();
}

}  // namespace nk
