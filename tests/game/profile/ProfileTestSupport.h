#pragma once

#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/TestFolders.h"
#include "profile/PlayerProfile.h"
#include "profile/RegisterProfile.h"
#include "profile/TMPlayerData.h"

#include <gtest/gtest.h>

#include <memory>

namespace nk::testing {

/// The origin every test profile gets, so documents are the same on every machine.
inline TMPlayerData::Origin FixedOrigin() {
    return {"-dev42", 1614877500};  // 2021-03-04 17:05 UTC
}

inline void InstallGameFactory() {
    PlayerProfile::SetPlayerProfileDataFactory(
        std::make_shared<TMPlayerData::TMPlayerDataFactory>(FixedOrigin));
}

/// A profile with something in every field and list, including the awkward cases:
/// empty first items, blanks-only and markup texts, an empty menu content, and a
/// chapter with nothing in it.
inline TMPlayerData FullProfile(std::string name = "Anna", int seed = 7) {
    TMPlayerData data(std::move(name), FixedOrigin());
    data.difficulty = 2;
    data.money = 1200 + seed;
    data.premium = -3;
    data.introWatched = true;
    data.tutorial = false;
    data.wasLastLevelAnimated = false;
    data.lastLevel = "2_7";
    data.playCount = 41 + seed;
    data.Hints = {"", "Tutorial_Shop", "  ", "a<b>&\"c'"};
    data.Trophies = {"", "trophy_oscar"};
    data.UpdateAchievement("achi_over_500", 3, false);
    data.UpdateAchievement("", 0, true);
    data.UpdateAchievement("achi_total_score", 123456, true);
    PlayerProfileNS::Location& first = data[1];
    first.Upgrades = {"", "CoffeeMachine"};
    first.SetMenuContent("slot1", "donut");
    first.SetMenuContent("slot2", "");
    first.SetServeCount("drinks", 17 + seed);
    first[1] = {1, 950, 3, 2, 1, 0, 6, true, true, 4};
    first[2] = {2, 10, 1, 0, 0, 0, 0, false, false, 1};
    first.ChallengeLevels = {{11, 500, true, 2}, {12, 0, false, 0}};
    first.UnlockedProducts = {"", "popcorn"};
    first.UnlockedSlots = {"", "Slot_3"};
    data[4];  // a chapter looked at once and never played
    data[7][13].score = seed;
    return data;
}

/// The text with the first `from` replaced by `to`; a test failure when there is none.
inline std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

/// A world with preferences in a temporary folder, as the engine gives them to the game.
/// Close and Open again act as quitting and starting the game.
class ProfileWorld {
public:
    explicit ProfileWorld(const TempFolder& folder) : ProfileWorld(folder / Preferences::kFileName) {}
    explicit ProfileWorld(std::filesystem::path file) : _file(std::move(file)) {
        RegisterProfile();
        InstallGameFactory();
        Open();
    }
    ~ProfileWorld() { Close(); }

    void Open() {
        prefs = std::make_unique<Preferences>(_file);
        world = std::make_unique<World>();
        world->SetService<Preferences>(prefs.get());
        World::SetCurrent(world.get());
    }
    /// Tears the world down (destroy hooks run), then writes the file, as the engine does at exit.
    void Close() {
        if (!world) {
            return;
        }
        world->Shutdown();
        prefs->Flush();
        World::SetCurrent(nullptr);
        world.reset();
        prefs.reset();
    }
    void Restart() {
        Close();
        Open();
    }
    /// One frame.
    void Step() { world->Step(1.0 / 60); }

    PlayerProfile& Store() { return *PlayerProfile::Instance(); }
    const std::filesystem::path& File() const { return _file; }

    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<World> world;

private:
    std::filesystem::path _file;
};

}  // namespace nk::testing
