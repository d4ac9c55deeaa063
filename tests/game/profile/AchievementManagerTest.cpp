/*
 * Exercises the achievement and trophy rules against a small workbook, then checks the achievement
 * data of the build itself. The fixture writes the workbook to a temporary folder, selects a
 * profile and lets the manager seed it, so a test starts with every record at zero. Progress then
 * goes through the manager into the shared in-memory profile, while a second path parses the
 * stored text again to show whether a save really happened. Unlocks are observed through a static
 * event, which outlives a fixture and so has to be cleared after it. The last test leaves the
 * fixture aside and builds its own world on the build's data folder.
 */
#include "profile/AchievementManager.h"

#include "framework/core/BaseSheetManager.h"
#include "framework/core/RegisterFrameworkCore.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/utils/Utils.h"
#include "game/core/SheetFixture.h"
#include "game/profile/ProfileTestSupport.h"
#include "ui/popups/PopupFrame.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <stdexcept>

namespace nk {
namespace {

using testing::MakeTable;

/// A profile "Anna", selected and seeded from a small achievement workbook.
class AchievementManagerTest : public ::testing::Test {
protected:
    // The order matters: the workbook is on disk and the asset folder registered before the
    // manager initialises, and the profile is selected before its data is handed over for seeding.
    // The listener comes last, so the two lists hold unlocks made by the test body and nothing
    // from the setup.
    AchievementManagerTest() {
        RegisterFrameworkCore();
        auto bytes = WriteWorkbook({{MakeTable("Achievements", {{"#id", "#title", "#description", "#valueCE"},
                                                                {"achi_ten", "Ten", "", "10"},
                                                                {"achi_free", "", "", ""},
                                                                {"achi_never", "", "", "-1"},
                                                                {"achi_big", "", "", "2147483647"},
                                                                {"achi_unlock_CE", "", "", "1"},
                                                                {"achi_challenges_complete", "", "", "3"},
                                                                {"achi_all_diamonds", "", "", "5"},
                                                                {"achi_all_stars", "", "", "5"},
                                                                {"achi_all_mice", "", "", "5"},
                                                                {"achi_all_trophies", "", "", "1"}}),
                                     MakeTable("Trophies", {{"#id", "#title", "#description", "#costCE"},
                                                            {"t_free", "", "", "0"},
                                                            {"t_fifty", "", "", "50"},
                                                            {"t_thirty", "", "", "30"}})}});
        // The workbook bytes are binary, so the string is built from the whole range; a zero byte
        // inside does not end it.
        testing::WriteFile(folder / "Sheets/AchievementsSheet.nkc", std::string(bytes.begin(), bytes.end()));
        game.world->SetService<const AssetFolder>(&assets);
        game.Store().CreateProfile("Anna");
        game.Store().SelectProfile("Anna");
        manager = AchievementManager::Instance();
        manager->Initialize();
        manager->UpdateProfileAchievementData(PlayerProfile::Data());
        profile = PlayerProfile::Data();
        _listener = AchievementManager::OnAchiUnlockedEv.Subscribe(
            nullptr, [this](const std::string& id, const AchievementData& data) {
                unlocked.push_back(id);
                unlockedValues.push_back(data.Value());
            });
    }
    // The listener captures this fixture, and the event is static. Without the clearing, the next
    // test's unlocks would call into a destroyed object, and a throwing listener added by one test
    // would stay for the others.
    ~AchievementManagerTest() override { AchievementManager::OnAchiUnlockedEv.Clear(); }

    /// The profile as last saved.
    std::shared_ptr<PlayerProfileData> Stored() const {
        // Parses the saved text into a fresh object at each call, so changes made only in memory
        // never show here.
        return PlayerProfileData::FromString(game.prefs->GetText("PlayerProfile_Anna")).data;
    }
    /// Marks the profile in memory so that a later save shows in the stored document.
    void MarkUnsaved() { profile->money = ++_mark; }
    // Each mark is a new number, starting at 4201, so an equal stored value proves a save after
    // the latest MarkUnsaved and not an earlier one.
    bool SavedSinceMark() const { return Stored()->money == _mark; }

    // Returns a pointer into the given data, or null for an id without a record. It is valid only
    // while that data lives and its list is not changed.
    const PlayerProfileNS::Achievement* Record(const PlayerProfileData& data, std::string_view id) const {
        for (const auto& record : data.Achievements) {
            if (record.id == id)
                return &record;
        }
        return nullptr;
    }

    // The folder is declared first because the asset folder and the world are built from it;
    // members are destroyed in reverse, so both are gone before it is.
    testing::TempFolder folder;
    AssetFolder assets{folder.Path()};
    testing::ProfileWorld game{folder};
    AchievementManager* manager = nullptr;
    // The same object the manager was given, so tests can set fields directly and read results
    // without asking the manager.
    std::shared_ptr<PlayerProfileData> profile;
    std::vector<std::string> unlocked;
    std::vector<int> unlockedValues;
    // Built before the constructor body runs, so it also captures what the setup logs.
    testing::LogCapture log;

private:
    SubscriptionId _listener = 0;
    int _mark = 4200;
};

TEST_F(AchievementManagerTest, SeedsEachTableIdOnceInTableOrder) {
    std::vector<std::string> ids;
    // Held in a variable because the loop runs over a list inside it; looping over a member of the
    // temporary would leave the list dangling.
    const auto stored = Stored();
    for (const auto& record : stored->Achievements) {
        EXPECT_EQ(record.progress, 0);
        EXPECT_FALSE(record.completed);
        ids.push_back(record.id);
    }
    // Ten rows below the heading of the Achievements table; the three trophy rows get no record
    // here.
    ASSERT_EQ(ids.size(), 10u);
    EXPECT_EQ(ids.front(), "achi_ten");
    EXPECT_EQ(ids.back(), "achi_all_trophies");

    // Seeding the same profile again must be harmless: it logs a line, adds no second set of
    // records and does not write the profile.
    MarkUnsaved();
    manager->UpdateProfileAchievementData(profile);
    EXPECT_TRUE(log.Has({"ACHI DATA FOR: Anna IS ALREADY INITIALIZED"}));
    EXPECT_FALSE(SavedSinceMark());
    EXPECT_EQ(profile->Achievements.size(), 10u);
}

TEST_F(AchievementManagerTest, ProgressIsCappedCompletesAndSavesAsAsked) {
    struct Case {
        const char* id;
        int start;
        int amount;
        bool saveFlag;
        int progress;
        bool completed;
        bool saved;
    };
    // In the first row 8 + 5 would be 13 and is held at the target 10. A target of -1 blocks
    // progress altogether, so even a set save flag writes nothing. The last row shows the lower
    // end: INT_MIN + 1 - 5 stops at INT_MIN instead of wrapping to a large positive number.
    const Case cases[] = {
        {"achi_ten", 8, 5, false, 10, true, true},  // capped, and a completion always saves
        {"achi_ten", 2, 3, false, 5, false, false},
        {"achi_ten", 2, 3, true, 5, false, true},
        {"achi_free", 0, 0, false, 0, true, true},  // an empty target completes on the first advance
        {"achi_never", 0, 5, true, 0, false, false},
        {"achi_big", INT_MAX - 1, 5, false, INT_MAX, true, true},  // no wrap past the largest int
        {"achi_ten", INT_MIN + 1, -5, true, INT_MIN, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " " << c.start << " + " << c.amount);
        // Resets progress and the completed mark, which lets achi_ten be used again after the
        // first row has completed it.
        profile->UpdateAchievement(c.id, c.start, false);
        unlocked.clear();
        // A fresh mark for each row; with an old one, a save made by an earlier row would count
        // for this one.
        MarkUnsaved();
        manager->UpdateAchievementProgress(c.id, c.amount, c.saveFlag);
        const auto* record = Record(*profile, c.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->progress, c.progress);
        EXPECT_EQ(record->completed, c.completed);
        EXPECT_EQ(unlocked.size(), c.completed ? 1u : 0u);
        EXPECT_EQ(SavedSinceMark(), c.saved);
        if (c.saved) {
            // The temporary profile lives until the comparison has finished, so the pointer into
            // it is still valid here.
            EXPECT_EQ(*Record(*Stored(), c.id), *record);
        }
    }
}

TEST_F(AchievementManagerTest, UnlocksOnceWithItsDefinitionAndIgnoresUnknownIds) {
    manager->UpdateAchievementProgress("achi_ten", 10, false);
    EXPECT_EQ(unlocked, (std::vector<std::string>{"achi_ten"}));
    EXPECT_EQ(unlockedValues, (std::vector<int>{10}));

    // A completed achievement and an unknown id are both left alone although the save flag is set.
    // The unknown id must not gain a record either.
    for (const char* id : {"achi_ten", "achi_nobody_has"}) {
        MarkUnsaved();
        manager->UpdateAchievementProgress(id, 3, true);
        EXPECT_FALSE(SavedSinceMark()) << id;
    }
    EXPECT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(Record(*profile, "achi_ten")->progress, 10);
    EXPECT_EQ(Record(*profile, "achi_nobody_has"), nullptr);
}

TEST_F(AchievementManagerTest, EachCompletionIsAnnouncedOnTheFrame) {
    PopupFrame* frame = game.world->CreateObject("Frame").AddComponent<PopupFrame>();
    manager->UpdateAchievementProgress("achi_ten", 4, false);
    EXPECT_FALSE(frame->isBusy);
    // 4 + 6 reaches the target 10 and shows the popup. The same call again meets a completed
    // record and announces nothing, so the queue holds just achi_free, which had to wait for the
    // busy frame.
    manager->UpdateAchievementProgress("achi_ten", 6, false);
    manager->UpdateAchievementProgress("achi_ten", 6, false);
    manager->UpdateAchievementProgress("achi_free", 1, false);
    EXPECT_TRUE(frame->isBusy);  // showing achi_ten
    EXPECT_EQ(frame->popupQueue, (std::vector<std::string>{"achi_free"}));
}

TEST_F(AchievementManagerTest, AFailingListenerDoesNotStopTheSave) {
    AchievementManager::OnAchiUnlockedEv.Subscribe(nullptr, [](const std::string&, const AchievementData&) {
        throw std::runtime_error("listener broke");
    });
    // The save flag is off, so the stored record can only come from the save that completion
    // makes. The exception must not leave this call, or the test would fail here.
    manager->UpdateAchievementProgress("achi_ten", 10, false);
    EXPECT_TRUE(Record(*Stored(), "achi_ten")->completed);
    EXPECT_EQ(unlocked.size(), 1u);  // listeners after the failing one still hear it
}

TEST_F(AchievementManagerTest, WithoutAProfileBadgesAreEmptyAndProgressIsRefused) {
    game.Store().DeleteProfile("Anna");
    // The manager fetches the current profile again here and finds none after the deletion. The
    // fixture's own pointer still keeps the old data alive.
    manager->UpdateProfileData();
    ASSERT_EQ(manager->ProfileData(), nullptr);
    EXPECT_FALSE(manager->GetTrohpyNotification());
    EXPECT_EQ(manager->GetUnseenAchievementsCount(), 0);
    manager->UpdateAchievementProgress("achi_ten", 10, true);
    // A price of 0 rules out lack of diamonds as the reason for the refusal.
    EXPECT_FALSE(manager->BuyTrophy("t_fifty", 0));
    EXPECT_TRUE(unlocked.empty());
    EXPECT_TRUE(log.Has({"no profile", "achi_ten"}));
}

TEST_F(AchievementManagerTest, TrophyBadgeNeedsAnAffordableUnownedTrophyForSale) {
    struct Case {
        int premium;
        std::vector<std::string> owned;
        bool badge;
    };
    // With t_thirty owned, 40 does not reach the 50 for t_fifty, while exactly 50 or exactly 30 is
    // enough. The rows with 29 and 1000 also show that t_free, which costs 0 and is unowned in
    // every row, never raises the badge.
    const Case cases[] = {{40, {"t_thirty"}, false},
                          {50, {"t_thirty"}, true},
                          {30, {}, true},
                          {29, {}, false},
                          {1000, {"t_fifty", "t_thirty"}, false}};
    for (const Case& c : cases) {
        profile->premium = c.premium;
        profile->Trophies = c.owned;
        EXPECT_EQ(manager->GetTrohpyNotification(), c.badge) << c.premium;
    }
}

TEST_F(AchievementManagerTest, BuyingATrophyTakesTheDiamondsOnceAndSaves) {
    // One diamond short: the purchase fails and changes neither the diamonds nor the trophy list.
    profile->premium = 49;
    EXPECT_FALSE(manager->BuyTrophy("t_fifty", 50));
    EXPECT_EQ(profile->premium, 49);
    EXPECT_TRUE(profile->Trophies.empty());

    // Enough for both purchases and no more: 80 - 50 leaves 30, and 30 - 30 leaves 0. The first
    // one already completes achi_all_trophies, whose target in this workbook is 1.
    profile->premium = 80;
    ASSERT_TRUE(manager->BuyTrophy("t_fifty", 50));
    EXPECT_TRUE(Record(*profile, "achi_all_trophies")->completed);
    MarkUnsaved();
    ASSERT_TRUE(manager->BuyTrophy("t_thirty", 30));  // saved although the achievement is done
    EXPECT_TRUE(SavedSinceMark());
    EXPECT_EQ(Stored()->premium, 0);
    EXPECT_EQ(Stored()->Trophies, (std::vector<std::string>{"t_fifty", "t_thirty"}));

    // An owned trophy is refused however many diamonds there are, and none are taken.
    profile->premium = 100;
    EXPECT_FALSE(manager->BuyTrophy("t_thirty", 30));
    EXPECT_EQ(profile->premium, 100);
    EXPECT_EQ(unlocked, (std::vector<std::string>{"achi_all_trophies"}));
}

TEST_F(AchievementManagerTest, UnseenCountSkipsOpenedAndBonusUnlockAndValidatesChallenges) {
    for (const char* id : {"achi_ten", "achi_free", "achi_unlock_CE"})
        manager->UpdateAchievementProgress(id, 10, false);
    // An achievement counts as opened once its id is among the seen hints. Of the three completed
    // ones, achi_free drops out this way and achi_unlock_CE is never counted, which leaves
    // achi_ten.
    profile->SetHintSeen("achi_free");
    EXPECT_EQ(manager->GetUnseenAchievementsCount(), 1);

    auto& chapter = (*std::dynamic_pointer_cast<TMPlayerData>(profile))[2];
    // The values are number, score, done and level count, so two of the three challenges are done.
    chapter.ChallengeLevels = {{11, 900, true, 1}, {12, 0, false, 1}, {13, 700, true, 1}};
    MarkUnsaved();
    // Counting is more than a read: it brings the challenge progress up to date from the chapters
    // and saves it, here as 2 of 3.
    EXPECT_EQ(manager->GetUnseenAchievementsCount(), 1);
    EXPECT_EQ(Record(*Stored(), "achi_challenges_complete")->progress, 2);
    // A further done record raises the progress to 3 even though number 11 is already listed. The
    // achievement completes inside the count and is included in the result at once.
    chapter.ChallengeLevels.push_back({11, 900, true, 1});
    EXPECT_EQ(manager->GetUnseenAchievementsCount(), 2);  // it completes at 3

    // Every table id should have a record in the profile; with one taken out, Validate has to
    // report it.
    std::erase_if(profile->Achievements, [](const auto& record) { return record.id == "achi_all_mice"; });
    manager->Validate();
    EXPECT_TRUE(log.Has({"AchievmentManager: Validation failed"}));
}

/// Loads one workbook of the build's data folder by name.
class ShippedBook : public BaseSheetManager<ShippedBook> {};

TEST(ShippedAchievementsTest, EveryIdTheGameNamesHasADefinitionAndTexts) {
    RegisterFrameworkCore();
    World world;
    World::SetCurrent(&world);
    AssetFolder assets(NELKA_BUILD_DATA);
    world.SetService<const AssetFolder>(&assets);
    std::vector<std::string> named = {"achi_over_500",
                                      "achi_total_score",
                                      "achi_unlock_CE",
                                      "achi_all_diamonds",
                                      "achi_all_stars",
                                      "achi_challenges_complete",
                                      "achi_all_mice",
                                      "achi_movie_scenes",
                                      "achi_movie_screenings",
                                      "achi_serve_customer",
                                      "achi_cash_three",
                                      "achi_hot_products",
                                      "achi_all_products_unlocked",
                                      "achi_quick_order",
                                      "achi_mind_reader",
                                      "achi_all_upgrades",
                                      "achi_watch_credits",
                                      "achi_all_trophies",
                                      "achi_cover_distance"};
    // Adds achi_ch1_complete to achi_ch7_complete, which makes 26 names with the 19 above.
    for (int chapter = 1; chapter <= 7; ++chapter)
        named.push_back("achi_ch" + std::to_string(chapter) + "_complete");

    AchievementsSheet* sheet = AchievementsSheet::Instance();
    sheet->Initialize();
    // As the progress test shows, an empty target completes on the first advance and -1 never
    // moves, so an id the game advances needs a target of at least 1.
    for (const std::string& id : named)
        EXPECT_GE(Utils::ToInt(sheet->achievements.Get(id)["#valueCE"]), 1) << id;
    EXPECT_GE(sheet->trophyIdList.size(), 8u);

    // Each culture name doubles as the file name of its text workbook.
    for (const char* culture : {"Lang_en-US", "Lang_de-DE", "Lang_ja-JP"}) {
        ShippedBook* book = world.CreateObject(culture).AddComponent<ShippedBook>();
        book->fileName = culture;
        Sheet texts = book->LoadSheet("Achievements");
        // Runs over the ids of the table rather than the names above, so a row that is added to
        // the table needs its texts in all three languages too.
        for (const std::string& id : sheet->achiIdList) {
            for (const char* suffix : {"_title", "_description"})
                EXPECT_NE(texts.Get(id + suffix)["#text"], "") << culture << " " << id << suffix;
        }
        for (const std::string& id : sheet->trophyIdList) {
            for (const char* suffix : {"_title", "_description", "_descriptionUnlocked"})
                EXPECT_NE(texts.Get(id + suffix)["#text"], "") << culture << " " << id << suffix;
        }
    }
    // The world stays current while its objects are shut down; the global pointer is cleared
    // before the local world goes out of scope.
    world.Shutdown();
    World::SetCurrent(nullptr);
}

}  // namespace
}  // namespace nk
