/*
 * Checks that a folder's lock admits one holder at a time, within a process and across processes,
 * and that failing to make a lock is reported differently from finding it held. An Outcome carries
 * either a lock, the heldElsewhere flag or a problem text.
 */
#include "platform/InstanceLock.h"

#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nk {
namespace {

TEST(InstanceLockTest, OneCopyAtATimeOnOneFolderAndTheLockGoesWithItsHolder) {
    testing::TempFolder folder;
    const std::filesystem::path saves = folder.Path() / "saves", otherSaves = folder.Path() / "other";
    std::filesystem::create_directories(saves);
    std::filesystem::create_directories(otherSaves);
    {
        // Holds the lock until the enclosing block ends; the last check of the test relies on that
        // release.
        InstanceLock::Outcome first = InstanceLock::Take(saves);
        ASSERT_TRUE(first.lock);
        InstanceLock::Outcome second = InstanceLock::Take(saves);
        EXPECT_FALSE(second.lock);
        EXPECT_TRUE(second.heldElsewhere);
        EXPECT_EQ(second.problem, "");
        EXPECT_TRUE(InstanceLock::Take(otherSaves).lock) << "another folder is another game";

        // A copy in another process is refused too.
        pid_t child = fork();
        // The child leaves through _exit, so it runs none of the test program's exit handlers, and
        // reports by status: 0 means it was refused.
        if (child == 0)
            _exit(InstanceLock::Take(saves).heldElsewhere ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_TRUE(InstanceLock::Take(saves).lock) << "released with its holder";
}

TEST(InstanceLockTest, AFolderWhereNoLockCanBeMadeIsAProblemNotAnotherCopy) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    testing::TempFolder saves;
    // Mode 0500 removes write permission, so no lock file can be created inside.
    chmod(saves.Path().c_str(), 0500);
    InstanceLock::Outcome outcome = InstanceLock::Take(saves.Path());
    chmod(saves.Path().c_str(), 0700);
    EXPECT_FALSE(outcome.lock);
    EXPECT_FALSE(outcome.heldElsewhere);
    EXPECT_NE(outcome.problem.find("nelka.lock"), std::string::npos) << outcome.problem;
}

}  // namespace
}  // namespace nk
