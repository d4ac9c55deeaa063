/*
 * Gathers the registration calls of the engine and the game's modules, and handles the scene the
 * game starts in. StartSceneProblem tests a scene name against the data folder and reports in
 * words what is wrong; StartGame loads a scene without making that test itself, so a caller with a
 * name from outside has to ask first.
 */
#include "framework/GameStart.h"

#include "actors/actions/RegisterActions.h"
#include "actors/characters/RegisterCharacters.h"
#include "actors/movieset/RegisterMovieSet.h"
#include "actors/movieset/actions/RegisterMovieSetActions.h"
#include "actors/rig/RegisterRig.h"
#include "actors/service/RegisterService.h"
#include "actors/stations/RegisterStations.h"
#include "actors/story/RegisterStory.h"
#include "actors/story/presentation/RegisterPresentation.h"
#include "actors/story/tutorial/RegisterTutorial.h"
#include "actors/venues/RegisterVenues.h"
#include "engine/app/Engine.h"
#include "engine/app/RegisterEngine.h"
#include "framework/core/RegisterFrameworkCore.h"
#include "framework/language/RegisterLanguage.h"
#include "framework/sound/SoundManager.h"
#include "framework/sound/legacy/RegisterLegacyAudio.h"
#include "framework/startup/RegisterStartup.h"
#include "level/RegisterLevel.h"
#include "level/collectibles/RegisterCollectibles.h"
#include "level/hints/RegisterHints.h"
#include "level/objectives/RegisterObjectives.h"
#include "level/products/RegisterProducts.h"
#include "level/upgrades/RegisterUpgrades.h"
#include "profile/RegisterProfile.h"
#include "profile/rooms/RegisterRooms.h"
#include "services/attribution/RegisterAttribution.h"
#include "services/bundles/RegisterBundles.h"
#include "services/gameservices/RegisterGameServices.h"
#include "services/links/RegisterLinks.h"
#include "services/sdk/RegisterSdk.h"
#include "services/social/RegisterSocial.h"
#include "services/statistics/RegisterStatistics.h"
#include "ui/effects/RegisterUiEffects.h"
#include "ui/galleries/art/RegisterArtGalleries.h"
#include "ui/galleries/bonus/RegisterBonusContent.h"
#include "ui/galleries/pages/RegisterPagers.h"
#include "ui/galleries/promo/RegisterPromo.h"
#include "ui/galleries/scrolling/RegisterScrollingMenus.h"
#include "ui/hud/RegisterHud.h"
#include "ui/maps/RegisterMaps.h"
#include "ui/menus/RegisterMenus.h"
#include "ui/menus/intro/RegisterIntro.h"
#include "ui/menus/pause/RegisterPause.h"
#include "ui/menus/results/RegisterResults.h"
#include "ui/popups/RegisterPopups.h"

namespace nk {

// Registers nothing directly: each module lists its classes in its own function. A new module
// needs both its header included above and its call added here. The engine's classes come first,
// ahead of the framework's and the game's.
void RegisterGameClasses() {
    RegisterEngineClasses();
    RegisterFrameworkCore();
    RegisterSound();
    RegisterLanguage();
    RegisterProfile();
    RegisterStartup();
    RegisterMenus();
    RegisterActions();
    RegisterCharacters();
    RegisterRig();
    RegisterStations();
    RegisterService();
    RegisterMovieSet();
    RegisterMovieSetActions();
    RegisterVenues();
    RegisterStory();
    RegisterPresentation();
    RegisterTutorial();
    RegisterLevel();
    RegisterObjectives();
    RegisterCollectibles();
    RegisterProducts();
    RegisterUpgrades();
    RegisterHints();
    RegisterHud();
    RegisterUiEffects();
    RegisterPause();
    RegisterResults();
    RegisterPopups();
    RegisterMaps();
    RegisterIntro();
    RegisterScrollingMenus();
    RegisterPagers();
    RegisterBonusContent();
    RegisterArtGalleries();
    RegisterRooms();
    RegisterLinks();
    RegisterLegacyAudio();
    RegisterSdk();
    RegisterAttribution();
    RegisterGameServices();
    RegisterBundles();
    RegisterSocial();
    RegisterStatistics();
    RegisterPromo();
}

// An empty scene name means kFirstScene. The load uses Replace mode. Both branches build a
// std::string, which gives the conditional a single type and copies the characters the view only
// borrows.
void StartGame(Engine& engine, std::string_view scene) {
    engine.Scenes().LoadNow(scene.empty() ? std::string(kFirstScene) : std::string(scene), LoadMode::Replace);
}

// Returns nothing when the scene can be used, else a message for the user. An empty name counts as
// a problem here although StartGame accepts it, so a caller that wants the default scene must skip
// this check.
std::optional<std::string> StartSceneProblem(const std::filesystem::path& data, std::string_view name) {
    // The emptiness test has to come first, because front() on an empty view is undefined. Names
    // such as "a/b", ".." or "-x" are refused before any path is built, so the lookup below stays
    // directly inside the scenes folder.
    const bool plain = !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." &&
                       name != ".." && name.front() != '-';
    if (!plain)
        return "'" + std::string(name) + "' is not a scene name";
    // The name "intro" is looked up as scenes/intro.xml under the data folder. A directory of that
    // name does not count, while a symbolic link to a regular file does. This overload throws
    // filesystem_error when the status cannot be determined; a file that is merely absent gives
    // false.
    if (!std::filesystem::is_regular_file(data / "scenes" / (std::string(name) + ".xml")))
        return "no scene '" + std::string(name) + "' in " + (data / "scenes").string();
    return std::nullopt;
}

}  // namespace nk
