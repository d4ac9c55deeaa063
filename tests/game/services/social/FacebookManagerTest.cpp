/*
 * Pins down a manager that reports a signed-in player, refuses Login, accepts Logout without
 * changing that state, and raises neither of its two events.
 */
#include "services/social/FacebookManager.h"
#include "services/social/RegisterSocial.h"

#include "ui/menus/RegisterMenus.h"

#include <gtest/gtest.h>

namespace nk {
namespace {

TEST(FacebookManagerTest, ReportsASignedInPlayerAndRefusesToSignIn) {
    World world;
    World::SetCurrent(&world);
    RegisterMenus();
    RegisterSocial();
    FacebookManager& facebook = *FacebookManager::Instance();
    int raised = 0;
    facebook.LoggedInStateChanged.Subscribe(&facebook, [&] { ++raised; });
    FacebookManager::LoggedIn.Subscribe(&facebook, [&] { ++raised; });
    // The second round runs after Logout and Init, so any state those calls changed would show up
    // here.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(facebook.IsLoggedIn());
        EXPECT_FALSE(facebook.Login());
        facebook.Share();
        EXPECT_TRUE(facebook.Logout());
        EXPECT_TRUE(facebook.IsLoggedIn());
        facebook.Init();
    }
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(world.FindAll<FacebookManager>().size(), 1u);
    world.Shutdown();
    World::SetCurrent(nullptr);
}

}  // namespace
}  // namespace nk
